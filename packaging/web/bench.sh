#!/usr/bin/env bash
# The page's figures against a bare Qt window with one Chinese label, built with the same
# toolkit, font and link options (bench/bare_page.cpp), in one headless Chromium run: time
# from navigation to the window's first frame and bytes sent for a cold load, as served
# (compressed), as medians and their ratio; then one 计算 with 400 rows, after the first,
# and the longest frame while it runs. Needs dist/web and build-web/bench from
# packaging/web/build.sh --bench. A benchmark, not a test: it prints figures and passes.
#   bench.sh [LOADS]   (default 7 cold loads of each)
set -euo pipefail
cd "$(dirname "$0")/../.."
prefix=web-bench
source scripts/lib.sh
for f in dist/web/index.html build-web/bench/bare_page.js build-web/bench/bare_page.wasm; do
  [ -s "$f" ] || fail "no $f: run packaging/web/build.sh --bench first"
done
work=build-web/bench/pages
rm -rf "$work"
# The bare page: the same page and loader, in the same release folder, naming the bare program.
release=$(sed -n 's/.*data-release="\([^"]*\)".*/\1/p' dist/web/index.html)
[ -n "$release" ] && [ -d "dist/web/$release" ] || fail "dist/web/index.html names no release folder"
mkdir -p "$work/bare/icons" "$work/bare/$release"
cp build-web/bench/bare_page.js build-web/bench/bare_page.wasm "dist/web/$release/qtloader.js" \
  "$work/bare/$release/"
cp dist/web/icons/* "$work/bare/icons/"
cp dist/web/manifest.webmanifest "$work/bare/"
sed -e 's/payclause\.wasm/bare_page.wasm/g' -e 's/payclause_entry/bare_page_entry/g' \
  "dist/web/$release/page.js" > "$work/bare/$release/page.js"
sed -e "s|$release/payclause\.js|$release/bare_page.js|" \
  -e "s/data-wasm-size=\"[0-9]*\"/data-wasm-size=\"$(stat -c %s "$work/bare/$release/bare_page.wasm")\"/" \
  dist/web/index.html > "$work/bare/index.html"
bash packaging/web/compress.sh "$work/bare"
node packaging/web/tests/bench.mjs dist/web "$work/bare" "${1:-7}"
