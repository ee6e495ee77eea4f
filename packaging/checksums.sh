#!/usr/bin/env bash
# The checksums of every file a user can download from dist/ (the packages, the zips, the
# installer: every file directly in dist/ but the pictures the checks take there, and not the
# page's unpacked folder), made last, as
# dist/SHA256SUMS, and checked at once as a user checks a download: sha256sum -c. A dist/
# with no file to list fails.
# Then every bill of materials there (FILE.cdx.json) validated again.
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
# Each bill of materials there, against CycloneDX 1.5's schema.
bills=("$dist"/*.cdx.json)
[ -e "${bills[0]}" ] || fail "$dist holds no bill of materials"
node packaging/sbom/bom.mjs --validate "${bills[@]}"
