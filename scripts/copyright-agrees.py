# SPDX-FileCopyrightText: 2026 The payclause developers
# SPDX-License-Identifier: MIT
"""Whether debian/copyright gives every file of the source the licence that the file itself
(or .reuse/dep5) gives it, and whether REUSE's bill names every file git tracks.
  copyright-agrees.py SPDX   (SPDX: what `reuse spdx` printed)"""
import fnmatch
import re
import subprocess
import sys

# Debian's names of the licences used here, in SPDX's.
SPDX_OF = {"Expat": "MIT", "CC0-1.0": "CC0-1.0"}
# What REUSE reads but does not list as a file of its own.
NOT_LISTED = re.compile(r"^(LICENSE|LICENSES/.*|\.reuse/dep5)$")


def reuse_licences(path):
    """Each file's licences, as REUSE found them."""
    files, name = {}, None
    with open(path, encoding="utf-8") as spdx:
        for line in spdx:
            if line.startswith("FileName: "):
                name = line[len("FileName: "):].strip().removeprefix("./")
                files[name] = set()
            elif line.startswith("LicenseInfoInFile: ") and name is not None:
                files[name].add(line[len("LicenseInfoInFile: "):].strip())
    return files


def debian_paragraphs(path):
    """(patterns, SPDX licence) of each Files paragraph, in the file's order."""
    paragraphs = []
    with open(path, encoding="utf-8") as copyright_file:
        for paragraph in copyright_file.read().split("\n\n"):
            fields = dict(re.findall(r"^(Files|License): *(.*)$", paragraph, re.M))
            if "Files" in fields:
                licence = fields["License"]
                if licence not in SPDX_OF:
                    sys.exit(f"debian/copyright: licence {licence} has no SPDX name here")
                paragraphs.append((fields["Files"].split(), SPDX_OF[licence]))
    return paragraphs


def debian_licence(paragraphs, name):
    """The licence of the last paragraph whose patterns match (as the format says: * and ?
    match any character, / included)."""
    found = None
    for patterns, licence in paragraphs:
        if any(fnmatch.fnmatchcase(name, pattern) for pattern in patterns):
            found = licence
    return found


def main():
    reuse = reuse_licences(sys.argv[1])
    paragraphs = debian_paragraphs("debian/copyright")
    tracked = subprocess.run(["git", "ls-files", "-z"], check=True, capture_output=True,
                             text=True).stdout.split("\0")
    tracked = {name for name in tracked if name and not NOT_LISTED.match(name)}
    faults = [f"{name}: in git, not in REUSE's bill" for name in sorted(tracked - reuse.keys())]
    for name in sorted(reuse):
        debian = debian_licence(paragraphs, name)
        if reuse[name] != {debian}:
            faults.append(f"{name}: {' and '.join(sorted(reuse[name])) or 'no licence'} in the "
                          f"file or .reuse/dep5, {debian or 'none'} in debian/copyright")
    for fault in faults:
        print(fault)
    if faults or not reuse:
        sys.exit(f"licences: {len(faults)} of {len(reuse)} files disagree")
    print(f"licences: debian/copyright gives each of the {len(reuse)} files its own licence")


main()
