# SPDX-FileCopyrightText: 2026 The payclause developers
# SPDX-License-Identifier: MIT
# Whether what ships is built from sources that a supported Debian release still patches: for
# every component of every bill of materials (FOLDER/*.cdx.json) that comes from a Debian
# source package (a pkg:deb purl), its version must be at least the newest of that source in
# a supported release (the two newest released ones of packaging/releases: stable and
# oldstable, each with its -updates and -security suites), as the archive served them when
# INDEXES was filled: CI fills it before it builds anything (--fetch), so that an update the
# archive publishes while the run goes on cannot fail it. A component
# taken elsewhere, or kept older on purpose, is listed in packaging/sbom/not-newest.tsv with
# why; a copy of third-party code inside another source (a nested component: Debian builds
# that source against its own patched library instead, and never patches the copy) must be
# listed there too (a part of another component, as the bill's dependencies say). Prints the list, then each component that falls behind with the version
# shipped and the newer ones, and fails if any does, or if no bill was read.
#   fresh.py --fetch INDEXES ARCHIVE SECURITY-ARCHIVE    the source indexes, into INDEXES
#   fresh.py FOLDER INDEXES ARCHIVE SECURITY-ARCHIVE     the check (INDEXES fetched first if empty)
# (the archives' addresses as apt reaches them)
import fnmatch
import glob
import json
import lzma
import os
import subprocess
import sys
from urllib.parse import unquote

HERE = os.path.dirname(os.path.abspath(__file__))


def supported_releases():
    releases = []
    with open(os.path.join(HERE, "..", "releases"), encoding="utf-8") as table:
        for line in table:
            fields = line.split()
            if fields and not line.startswith("#") and fields[2] == "released":
                releases.append((int(fields[1]), fields[0]))
    return [name for _, name in sorted(releases)[-2:]]


def fetched(url, target):
    done = subprocess.run(["/usr/lib/apt/apt-helper", "-q", "-o", "APT::Sandbox::User=root",
                           "download-file", url, target], capture_output=True, text=True)
    if done.returncode != 0:
        raise SystemExit(f"fresh: cannot fetch {url}: {done.stderr.strip()}")


def suites(archive, security):
    for release in supported_releases():
        for base, suite in ((archive, release), (archive, f"{release}-updates"),
                            (security, f"{release}-security")):
            yield release, suite, f"{base}/dists/{suite}/main/source/Sources.xz"


def fetch(indexes, archive, security):
    os.makedirs(indexes, exist_ok=True)
    for _, suite, url in suites(archive, security):
        fetched(url, os.path.join(indexes, f"{suite}.xz"))


def newer(a, b):
    return subprocess.run(["dpkg", "--compare-versions", a, "gt", b]).returncode == 0


def newest_sources(indexes, archive, security):
    """The newest version of each source in each supported release, with its -updates and
    -security suites."""
    newest = {}
    for release, suite, url in suites(archive, security):
        index = os.path.join(indexes, f"{suite}.xz")
        if not os.path.exists(index):
            fetch(indexes, archive, security)
        with lzma.open(index, "rt", encoding="utf-8", errors="replace") as f:
            text = f.read()
        found = newest.setdefault(release, {})
        for stanza in text.split("\n\n"):
            name = version = None
            for line in stanza.splitlines():
                if line.startswith("Package: "):
                    name = line[9:].strip()
                elif line.startswith("Version: "):
                    version = line[9:].strip()
            if name and version and (name not in found or newer(version, found[name])):
                found[name] = version
    return newest


def listed():
    entries = []
    with open(os.path.join(HERE, "not-newest.tsv"), encoding="utf-8") as f:
        for line in f:
            if line.strip() and not line.startswith("#"):
                bill, component, why = line.rstrip("\n").split("\t", 2)
                entries.append((bill, component, why))
    return entries


def components(bill):
    """Each component with the component it is a part of (a copy that source carries), if any."""
    with open(bill, encoding="utf-8") as f:
        data = json.load(f)
    items = data.get("components", [])
    by_ref = {item.get("bom-ref"): item for item in items}
    within = {}
    for dependency in data.get("dependencies", []):
        if dependency.get("ref") in by_ref:
            for part in dependency.get("dependsOn", []):
                within[part] = by_ref[dependency["ref"]]
    for item in items:
        yield item, within.get(item.get("bom-ref"))


def main():
    if sys.argv[1] == "--fetch":
        fetch(*sys.argv[2:5])
        return 0
    folder, indexes, archive, security = sys.argv[1:5]
    bills = sorted(glob.glob(os.path.join(folder, "*.cdx.json")))
    if not bills:
        raise SystemExit(f"fresh: no bill of materials in {folder}")
    entries = listed()
    print("fresh: taken elsewhere or kept older on purpose (packaging/sbom/not-newest.tsv):")
    for bill, component, why in entries:
        print(f"  {bill}: {component}: {why}")
    releases = supported_releases()
    newest = newest_sources(indexes, archive, security)
    behind = []
    checked = 0
    for bill in bills:
        name = os.path.basename(bill)[: -len(".cdx.json")]
        for item, parent in components(bill):
            label = item.get("name", "?") + (f" (in {parent.get('name')})" if parent else "")
            if any(fnmatch.fnmatchcase(name, b) and fnmatch.fnmatchcase(label, c)
                   for b, c, _ in entries):
                continue
            purl = item.get("purl", "")
            if not purl.startswith("pkg:deb/debian/"):
                if purl.startswith("pkg:generic/payclause@"):
                    continue  # this project's own code
                behind.append(f"{name}: {label} {item.get('version')}: not from a Debian source package, and not listed")
                continue
            if parent:
                behind.append(f"{name}: {label} {item.get('version')}: a copy inside {parent.get('name')}, which Debian does not patch, and not listed")
                continue
            source, _, version = purl[len("pkg:deb/debian/"):].split("?")[0].partition("@")
            version = unquote(version)
            checked += 1
            have = {r: newest[r].get(source) for r in releases}
            if any(v and not newer(v, version) for v in have.values()):
                continue
            found = ", ".join(f"{v} in {r}" for r, v in have.items() if v) or f"none in {' or '.join(releases)}"
            behind.append(f"{name}: {label}: source {source} {version} shipped; newest: {found}")
    print(f"fresh: {checked} components from Debian's sources against {', '.join(releases)} "
          "(each with its updates and security suites)")
    for line in behind:
        print(f"fresh: BEHIND: {line}")
    if not checked:
        raise SystemExit("fresh: no component was checked")
    return 1 if behind else 0


sys.exit(main())
