#!/usr/bin/env bash
# Lays out the page from a browser build: bundle.sh BUILD TOOLKIT DEST
#   BUILD    the build folder (payclause.js, payclause.wasm, qtloader.js, font/, built-from.txt)
#   TOOLKIT  the toolkit's prefix (its notices)
#   DEST     the page's folder, made anew; dist/payclause-VERSION-web.zip beside it
# The page (packaging/web/page) with the .wasm's size and the release's name, the program's
# files in a folder named after the release, the service worker with the release's files, the icons, the licences with a page naming them and the exact sources, the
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
mkdir -p "$dest/program" "$dest/icons" "$dest/licences" "$dest/source"
# The program's files, in a folder that is named after the release below.
cp "$build/src/payclause.js" "$build/src/payclause.wasm" "$toolkit/plugins/platforms/qtloader.js" \
  "$page/page.js" "$dest/program/"
cp "$page/manifest.webmanifest" "$dest/"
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

# The release: the version and what the files hold, so that a new build is a new release even
# under the same version. It names the program's folder, the page's references to it and the
# service worker's cache.
release=$version-$({ find "$dest" -type f -print0 | LC_ALL=C sort -z | xargs -0 cat
  cat "$page/index.html" "$page/sw.js"; } | sha256sum | cut -c1-12)
mv "$dest/program" "$dest/$release"
sed -e "s/@RELEASE@/$release/g" -e "s/@WASM_SIZE@/$(stat -c %s "$dest/$release/payclause.wasm")/" \
  "$page/index.html" > "$dest/index.html"
# The service worker last, with the release's files.
files=(./ index.html "$release/page.js" "$release/qtloader.js" "$release/payclause.js"
  "$release/payclause.wasm" manifest.webmanifest icons/32.png icons/128.png icons/256.png
  icons/payclause.svg licence.html)
list=$(printf '"%s", ' "${files[@]}")
sed -e "s/@RELEASE@/$release/" -e "s|@FILES@|[${list%, }]|" "$page/sw.js" > "$dest/sw.js"

bash packaging/web/compress.sh "$dest"

zip_file=$(dirname "$dest")/payclause-$version-web.zip
rm -f "$zip_file"
(cd "$(dirname "$dest")" && zip -q -r -X "$(basename "$zip_file")" "$(basename "$dest")")
echo "$prefix: $dest ($(du -sh "$dest" | cut -f1)), release $release," \
  "payclause.wasm $(stat -c %s "$dest/$release/payclause.wasm") bytes" \
  "($(stat -c %s "$dest/$release/payclause.wasm.br") as .br), $zip_file"
