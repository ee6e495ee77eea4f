#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The payclause developers
# SPDX-License-Identifier: MIT
# The checksums of every file a user can download from dist/ (the packages, the zips, the
# installer: every file directly in dist/ but the pictures the checks take there, and not the
# page's unpacked folder), made last, as
# dist/SHA256SUMS, and checked at once as a user checks a download: sha256sum -c. A dist/
# with no file to list fails.
# Then every file's bill of materials (FILE.cdx.json) checked: there, naming the file by its
# SHA-256, and valid.
#   packaging/checksums.sh [DIST]
set -euo pipefail
cd "$(dirname "$0")/.."
prefix=checksums
source scripts/lib.sh
dist=${1:-dist}
[ -d "$dist" ] || fail "no $dist folder: nothing was built"
files=()
while IFS= read -r -d '' f; do
  files+=("$(basename "$f")")
done < <(find "$dist" -maxdepth 1 -type f ! -name SHA256SUMS ! -name '*.png' -print0 | LC_ALL=C sort -z)
[ ${#files[@]} -gt 0 ] || fail "$dist holds no file to list"
(cd "$dist" && sha256sum -- "${files[@]}" > SHA256SUMS.part && mv SHA256SUMS.part SHA256SUMS &&
  sha256sum -c --strict SHA256SUMS)
echo "$prefix: $dist/SHA256SUMS lists ${#files[@]} files, each checked"
# A bill of materials beside every file (but the bills), each valid against CycloneDX 1.5's
# schema and naming that file by its SHA-256.
bills=()
for f in "${files[@]}"; do
  case $f in *.cdx.json) continue ;; esac
  [ -f "$dist/$f.cdx.json" ] || fail "$f has no bill of materials ($f.cdx.json)"
  bills+=("$dist/$f.cdx.json")
  [ "$(node -e 'const b = JSON.parse(require("fs").readFileSync(process.argv[1], "utf8"));
    console.log(b.metadata.component.hashes[0].content)' "$dist/$f.cdx.json")" = \
    "$(sha256sum < "$dist/$f" | cut -c1-64)" ] || fail "$f.cdx.json describes another file than $f"
done
node packaging/sbom/bom.mjs --validate "${bills[@]}"
echo "$prefix: each of the ${#bills[@]} files has its bill of materials, valid, naming it by its SHA-256"
