#!/usr/bin/env bash
# Lays out the page from a browser build: bundle.sh BUILD TOOLKIT DEST
#   BUILD    the build folder (payclause.js, payclause.wasm, qtloader.js, font/, built-from.txt)
#   TOOLKIT  the toolkit's prefix (its notices)
#   DEST     the page's folder, made anew; dist/payclause-VERSION-web.zip beside it
# The page (packaging/web/page) with the .wasm's size, the service worker with this release's
# name and files, the icons, the licences with a page naming them and the exact sources, the
# project's own source as a tarball, and beside each big file its .br and .gz.
set -euo pipefail
cd "$(dirname "$0")/../.."
prefix=web-bundle
source scripts/lib.sh
[ $# -eq 3 ] || fail "bundle.sh BUILD TOOLKIT DEST"
build=$1 toolkit=$2 dest=$3
page=packaging/web/page
version=$(project_version)
for f in "$build/src/payclause.js" "$build/src/payclause.wasm" "$build/built-from.txt" \
  "$build/font/copyright" "$toolkit/plugins/platforms/qtloader.js"; do
  [ -s "$f" ] || fail "the build has no $f"
done

rm -rf "$dest"
mkdir -p "$dest/icons" "$dest/licences" "$dest/source"
cp "$build/src/payclause.js" "$build/src/payclause.wasm" "$toolkit/plugins/platforms/qtloader.js" "$dest/"
sed "s/@WASM_SIZE@/$(stat -c %s "$dest/payclause.wasm")/" "$page/index.html" > "$dest/index.html"
cp "$page/page.js" "$page/manifest.webmanifest" "$dest/"
cp data/icons/32.png data/icons/128.png data/icons/256.png data/payclause.svg "$dest/icons/"

# The licences of everything in the bundle, and the page that names them.
cp LICENSE "$dest/licences/payclause-MIT.txt"
cp "$toolkit/notices/GPL-3.0-only.txt" "$dest/licences/GPL-3.0.txt"
cp "$toolkit/notices/LGPL-3.0-only.txt" "$dest/licences/LGPL-3.0.txt"
cp "$toolkit/notices/qt6-base-copyright" "$dest/licences/qt6-base-copyright.txt"
cp "$toolkit/notices/intelrdfpmath-copyright" "$dest/licences/intelrdfpmath-copyright.txt"
cp "$toolkit/notices/emscripten-copyright" "$dest/licences/emscripten-copyright.txt"
cp "$build/font/copyright" "$dest/licences/fonts-wqy-microhei-copyright.txt"
(cd "$toolkit/notices" && find src -name qt_attribution.json -print0 | tar --null -T - -cf -) |
  tar -C "$dest/licences" -xf -
mv "$dest/licences/src" "$dest/licences/qt-third-party"
source_tar=payclause-$version.tar.gz
git archive --format=tar.gz --prefix="payclause-$version/" HEAD > "$dest/source/$source_tar"
version_of() { awk -v p="$1" '$1 == p { print $2 }' "$build/built-from.txt"; }
qt=$(version_of qt6-base) bid=$(version_of intelrdfpmath) font=$(version_of fonts-wqy-microhei)
emscripten=$(version_of emscripten)
[ -n "$qt" ] && [ -n "$bid" ] && [ -n "$font" ] && [ -n "$emscripten" ] ||
  fail "$build/built-from.txt lacks a version: $(tr '\n' ' ' < "$build/built-from.txt")"
sed -e "s/@VERSION@/$version/g" -e "s/@QT@/$qt/g" -e "s/@BID@/$bid/g" -e "s/@FONT@/$font/g" \
  -e "s/@EMSCRIPTEN@/$emscripten/g" -e "s/@SOURCE@/$source_tar/g" "$page/licence.html" > "$dest/licence.html"

# The service worker last: its cache is named after the release and what the files hold, so a
# new build replaces the old cache even under the same version.
files=(./ index.html page.js qtloader.js payclause.js payclause.wasm manifest.webmanifest
  icons/32.png icons/128.png icons/256.png icons/payclause.svg licence.html)
release=$version-$(cd "$dest" && cat "${files[@]:1}" | sha256sum | cut -c1-12)
list=$(printf '"%s", ' "${files[@]}")
sed -e "s/@RELEASE@/$release/" -e "s|@FILES@|[${list%, }]|" "$page/sw.js" > "$dest/sw.js"

bash packaging/web/compress.sh "$dest"

zip_file=$(dirname "$dest")/payclause-$version-web.zip
rm -f "$zip_file"
(cd "$(dirname "$dest")" && zip -q -r -X "$(basename "$zip_file")" "$(basename "$dest")")
echo "$prefix: $dest ($(du -sh "$dest" | cut -f1)), payclause.wasm $(stat -c %s "$dest/payclause.wasm") bytes" \
  "($(stat -c %s "$dest/payclause.wasm.br") as .br), $zip_file"
