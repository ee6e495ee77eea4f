#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The payclause developers
# SPDX-License-Identifier: MIT
"""The symbol version references of ELF files (64-bit, little-endian: amd64 and arm64), read
from their .gnu.version_r and .dynsym sections, and the one change the build for older systems
makes to them.

  elf-versions.py scan [--limit NAME=VERSION ...] FILE...
      For each file: its NEEDED libraries, and the highest version it asks of each version
      family (GLIBC, GLIBCXX, CXXABI). With --limit, every reference above a limit is listed
      with the symbols that ask for it, and the exit status is 1.
  elf-versions.py lower --to NAME=VERSION --only SYMBOL[,SYMBOL...] --from VERSION[,...] FILE...
      Rewrites, in place, each reference to one of the --from versions as a reference to
      NAME's version VERSION of the same library, provided that every symbol bound to it is
      one of the --only symbols; otherwise it changes nothing and fails.
  elf-versions.py needed FILE...
      The NEEDED libraries of the files, one a line.

Only the version a symbol is bound to changes: the symbol, the library it comes from and the
code that calls it stay as they are. The two rewrites the build makes, and why each keeps what
every function computes, stand in packaging/uos-store/build.sh.
"""
import struct
import sys

SHT_DYNSYM, SHT_DYNAMIC = 11, 6
SHT_VERNEED, SHT_VERSYM = 0x6FFFFFFE, 0x6FFFFFFF
DT_NEEDED = 1


def elf_hash(name: bytes) -> int:
    h = 0
    for c in name:
        h = ((h << 4) + c) & 0xFFFFFFFF
        g = h & 0xF0000000
        if g:
            h ^= g >> 24
        h &= ~g & 0xFFFFFFFF
    return h


class Elf:
    def __init__(self, path):
        self.path = path
        with open(path, "rb") as f:
            self.data = bytearray(f.read())
        d = self.data
        if d[:4] != b"\x7fELF":
            raise ValueError(f"{path}: not an ELF file")
        if d[4] != 2 or d[5] != 1:
            raise ValueError(f"{path}: not a 64-bit little-endian ELF file")
        shoff, = struct.unpack_from("<Q", d, 0x28)
        shentsize, shnum = struct.unpack_from("<HH", d, 0x3A)
        self.sections = []
        for i in range(shnum):
            name, kind, _flags, _addr, offset, size, link, info, _align, entsize = \
                struct.unpack_from("<IIQQQQIIQQ", d, shoff + i * shentsize)
            self.sections.append(dict(kind=kind, offset=offset, size=size, link=link,
                                      info=info, entsize=entsize))
        self.verneed = self._section(SHT_VERNEED)
        self.dynsym = self._section(SHT_DYNSYM)
        self.versym = self._section(SHT_VERSYM)
        self.dynamic = self._section(SHT_DYNAMIC)
        strtab = self.dynsym or self.verneed or self.dynamic
        self.dynstr = self.sections[strtab["link"]] if strtab else None

    def _section(self, kind):
        return next((s for s in self.sections if s["kind"] == kind), None)

    def string(self, offset):
        start = self.dynstr["offset"] + offset
        end = self.data.index(b"\0", start)
        return bytes(self.data[start:end])

    def find_string(self, text: bytes):
        """An offset in .dynstr where TEXT stands, NUL-terminated, or None."""
        base, size = self.dynstr["offset"], self.dynstr["size"]
        table = bytes(self.data[base:base + size])
        at = table.find(text + b"\0")
        return None if at < 0 else at

    def needed(self):
        if not self.dynamic:
            return []
        out = []
        for off in range(self.dynamic["offset"], self.dynamic["offset"] + self.dynamic["size"], 16):
            tag, value = struct.unpack_from("<qQ", self.data, off)
            if tag == 0:
                break
            if tag == DT_NEEDED:
                out.append(self.string(value).decode())
        return out

    def references(self):
        """The version references: (file, version name, index, offset of the Vernaux entry)."""
        out = []
        if not self.verneed:
            return out
        off = self.verneed["offset"]
        for _ in range(self.verneed["info"]):
            _version, count, file, aux, nxt = struct.unpack_from("<HHIII", self.data, off)
            a = off + aux
            for _ in range(count):
                _hash, _flags, other, name, anext = struct.unpack_from("<IHHII", self.data, a)
                out.append((self.string(file).decode(), self.string(name).decode(), other, a))
                a += anext
            if not nxt:
                break
            off += nxt
        return out

    def symbols_of(self, index):
        """The names of the dynamic symbols bound to version index INDEX."""
        if not self.dynsym or not self.versym:
            return []
        count = self.dynsym["size"] // 24
        names = []
        for i in range(count):
            ver, = struct.unpack_from("<H", self.data, self.versym["offset"] + 2 * i)
            if ver & 0x7FFF == index:
                name, = struct.unpack_from("<I", self.data, self.dynsym["offset"] + 24 * i)
                names.append(self.string(name).decode())
        return names

    def write(self):
        with open(self.path, "r+b") as f:
            f.write(self.data)


def version_key(version):
    """GLIBCXX_3.4.25 -> ("GLIBCXX", (3, 4, 25)); None for a name of no known family."""
    family, _, number = version.rpartition("_")
    if family not in ("GLIBC", "GLIBCXX", "CXXABI") or not number:
        return None
    try:
        return family, tuple(int(p) for p in number.split("."))
    except ValueError:
        return None


def parse_pair(text):
    family, _, number = text.partition("=")
    return family, tuple(int(p) for p in number.split("."))


def scan(args):
    limits = {}
    files = []
    it = iter(args)
    for a in it:
        if a == "--limit":
            family, number = parse_pair(next(it))
            limits[family] = number
        else:
            files.append(a)
    over = 0
    for path in files:
        elf = Elf(path)
        highest = {}
        for _file, version, index, _at in elf.references():
            key = version_key(version)
            if not key:
                continue
            family, number = key
            if number > highest.get(family, ()):
                highest[family] = number
            if family in limits and number > limits[family]:
                over += 1
                print(f"{path}: {version} above {family}_{'.'.join(map(str, limits[family]))}, "
                      f"for {', '.join(elf.symbols_of(index)) or '(no symbol)'}")
        found = " ".join(f"{f}_{'.'.join(map(str, n))}" for f, n in sorted(highest.items()))
        print(f"{path}: highest {found or '(none)'}; needs {' '.join(elf.needed()) or '(nothing)'}")
    return 1 if over else 0


def lower(args):
    target = only = drop = None
    files = []
    it = iter(args)
    for a in it:
        if a == "--to":
            target = next(it)
        elif a == "--only":
            only = set(next(it).split(","))
        elif a == "--from":
            drop = set(next(it).split(","))
        else:
            files.append(a)
    if not (target and only and drop and files):
        print(__doc__, file=sys.stderr)
        return 2
    name = target.replace("=", "_").encode()
    for path in files:
        elf = Elf(path)
        changes = []
        for file, version, index, at in elf.references():
            if version not in drop:
                continue
            bound = elf.symbols_of(index)
            stray = [s for s in bound if s.split("@")[0] not in only]
            if stray:
                print(f"{path}: {version} is asked for {', '.join(stray)}, which may not be "
                      f"moved to {name.decode()}", file=sys.stderr)
                return 1
            at_name = elf.find_string(name)
            if at_name is None:
                print(f"{path}: no string {name.decode()} to point {version} at", file=sys.stderr)
                return 1
            changes.append((at, at_name, file, version, bound))
        for at, at_name, file, version, bound in changes:
            struct.pack_into("<I", elf.data, at, elf_hash(name))
            struct.pack_into("<I", elf.data, at + 8, at_name)
            print(f"{path}: {file} {version} -> {name.decode()} for {', '.join(bound)}")
        if changes:
            elf.write()
    return 0


def needed(args):
    for path in args:
        for lib in Elf(path).needed():
            print(lib)
    return 0


def main(argv):
    commands = {"scan": scan, "lower": lower, "needed": needed}
    if len(argv) < 2 or argv[1] not in commands:
        print(__doc__, file=sys.stderr)
        return 2
    try:
        return commands[argv[1]](argv[2:])
    except (ValueError, OSError) as e:
        print(e, file=sys.stderr)
        return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
