#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The payclause developers
# SPDX-License-Identifier: MIT
# Lays out the page from a browser build: bundle.sh BUILD TOOLKIT DEST
#   BUILD    the build folder (src/page/core.js and core.wasm, built-from.txt)
#   TOOLKIT  the toolkit's prefix (its notices)
#   DEST     the page's folder, made anew; dist/payclause-VERSION-web.zip beside it
# The page (src/page) with the release's name, the program's files in a folder named
# after the release, the service worker with the release's files, the icons, the licences
# with a page naming them and the exact sources, the project's own source as a tarball, and
# beside each big file its .br and .gz. Every file dated to the commit (SOURCE_DATE_EPOCH, or
# the commit's date), so that the same commit gives the same bytes.
set -euo pipefail
cd "$(dirname "$0")/../.."
prefix=web-bundle
source scripts/lib.sh
[ $# -eq 3 ] || fail "bundle.sh BUILD TOOLKIT DEST"
build=$1 toolkit=$2 dest=$3
page=src/page
version=$(project_version)
for f in "$build/src/page/core.js" "$build/src/page/core.wasm" "$build/built-from.txt" \
  "$toolkit/notices/intelrdfpmath-copyright" "$toolkit/notices/emscripten-copyright"; do
  [ -s "$f" ] || fail "the build has no $f"
done
epoch=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}

rm -rf "$dest"
mkdir -p "$dest/program" "$dest/icons" "$dest/licences" "$dest/source"
# The program's files, in a folder that is named after the release below.
cp "$build/src/page/core.js" "$build/src/page/core.wasm" "$page/core-api.js" "$page/page.js" \
  "$page/markup.js" "$page/unloaded.js" "$dest/program/"
cp "$page/manifest.webmanifest" "$dest/"
cp data/icons/32.png data/icons/128.png data/icons/256.png data/payclause.svg "$dest/icons/"

# The licences of everything in the bundle, and the page that names them.
cp LICENSE "$dest/licences/payclause-MIT.txt"
cp "$toolkit/notices/intelrdfpmath-copyright" "$dest/licences/intelrdfpmath-copyright.txt"
cp "$toolkit/notices/emscripten-copyright" "$dest/licences/emscripten-copyright.txt"
source_tar=payclause-$version.tar.gz
git archive --format=tar --prefix="payclause-$version/" HEAD | gzip -9 -n > "$dest/source/$source_tar"
version_of() { awk -v p="$1" '$1 == p { print $2 }' "$build/built-from.txt"; }
bid=$(version_of intelrdfpmath) emscripten=$(version_of emscripten)
[ -n "$bid" ] && [ -n "$emscripten" ] ||
  fail "$build/built-from.txt lacks a version: $(tr '\n' ' ' < "$build/built-from.txt")"
sed -e "s/@VERSION@/$version/g" -e "s/@BID@/$bid/g" -e "s/@EMSCRIPTEN@/$emscripten/g" \
  -e "s/@SOURCE@/$source_tar/g" "$page/licence.html" > "$dest/licence.html"

# The release: the version and what the files hold, so that a new build is a new release even
# under the same version, and the same build the same release. It names the program's folder,
# the page's references to it and the service worker's cache.
release=$version-$({ find "$dest" -type f -print0 | LC_ALL=C sort -z | xargs -0 cat
  cat "$page/index.html" "$page/sw.js"; } | sha256sum | cut -c1-12)
mv "$dest/program" "$dest/$release"
sed -e "s/@RELEASE@/$release/g" "$page/index.html" > "$dest/index.html"
# The service worker last, with the release's files.
files=(./ index.html "$release/page.js" "$release/markup.js" "$release/unloaded.js" "$release/core-api.js" "$release/core.js"
  "$release/core.wasm" manifest.webmanifest icons/32.png icons/128.png icons/256.png
  icons/payclause.svg licence.html)
list=$(printf '"%s", ' "${files[@]}")
sed -e "s/@RELEASE@/$release/" -e "s|@FILES@|[${list%, }]|" "$page/sw.js" > "$dest/sw.js"

bash packaging/web/compress.sh "$dest"
# The same modes and dates whatever the umask and the time of the build.
chmod -R u=rwX,go=rX "$dest"
find "$dest" -exec touch -h -d "@$epoch" {} +

zip_file=$(dirname "$dest")/payclause-$version-web.zip
rm -f "$zip_file"
# Entries in one order, with the modes and dates above and no extra fields (owner, times).
(cd "$(dirname "$dest")" && find "$(basename "$dest")" -print | LC_ALL=C sort |
  TZ=UTC zip -q -X -D -@ "$(basename "$zip_file")")
echo "$prefix: $dest ($(du -sh "$dest" | cut -f1)), release $release," \
  "core.wasm $(stat -c %s "$dest/$release/core.wasm") bytes" \
  "($(stat -c %s "$dest/$release/core.wasm.br") as .br), $zip_file"
