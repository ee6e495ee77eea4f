#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The payclause developers
# SPDX-License-Identifier: MIT
# Builds payclause as a web page and proves it in real browsers, leaving
#   dist/web/                       the page: static files any web server serves (index.html)
#   dist/payclause-VERSION-web.zip  the same folder, zipped
# Steps: a brand-new Debian 13 root with emscripten and the toolkit (packaging/web/toolkit.sh:
# the decimal library, cached); in it the core compiled to WebAssembly, and its suite run under
# Node.js (the desktop's tables of cases, tests/cases); then on this machine the bundle (the
# page, its service worker, manifest, icons, licences and the project's source), each big file
# compressed beside itself (.br, .gz); all of it again from the same commit in another folder, a
# day later, in another time zone, locale and umask, which must give the same bytes (diffoscope
# tells any difference); the zip's bill of materials (packaging/sbom); and the page tried in
# Debian's Chromium and Firefox,
# headless, by tests/page/browser.mjs, and in WebKit by tests/page/webkit.mjs.
# Needs root (the Debian 13 root).
#   build.sh           all of it
#   build.sh --tools   only install what this machine needs for it (the browsers, Node.js)
set -euo pipefail
cd "$(dirname "$0")/../.."
prefix=web
source scripts/lib.sh
source packaging/sbom/parts.sh

# The browsers (WebKit, Safari's engine, as WebKitGTK's MiniBrowser with its WebDriver on a
# virtual display), the compressors and zip of the bundle; Node.js and npm for the browser
# tests, and faketime and diffoscope for the second build, come with bill_tools.
host_tools=(chromium firefox-esr webkit2gtk-driver xvfb xauth dbus-daemon brotli gzip zip git)

inside() {
  local build=${1:-build-web}
  logged "$build.configure.log" "configuring the browser build" \
    emcmake cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel \
    -DIntelRDFPMath_INCLUDE_DIR=/opt/bid-wasm/include \
    -DIntelRDFPMath_LIBRARY=/opt/bid-wasm/lib/libbidgcc000.a
  cmake --build "$build" --parallel "$(nproc)" > "$build.build.log" 2>&1 ||
    { grep -B2 -A12 -m3 'error' "$build.build.log" || tail -n 40 "$build.build.log"; fail "building for the browser"; }
  # The core's suite under Node.js, and what was left out.
  local status=0
  ctest --test-dir "$build" --output-on-failure --no-tests=error || status=$?
  test_skips "$build/Testing/Temporary/LastTest.log" "browser build (under Node.js)"
  [ "$status" -eq 0 ] || fail "the core's suite under Node.js"
  # What the licence page names.
  {
    cat /opt/bid-wasm/source-versions.txt
    dpkg-query -W -f='emscripten ${Version}\n' emscripten
  } > "$build/built-from.txt"
}

case "${1:-}" in
  --tools)
    install_missing "${host_tools[@]}"
    bill_tools
    (cd tests/page && npm ci --no-audit --no-fund > /dev/null)
    exit 0 ;;
  --inside)
    inside "${2:-}"
    exit 0 ;;
  "") ;;
  *) fail "unknown option $1 (build.sh [--tools])" ;;
esac

need_root "the page is built in a brand-new Debian 13 root"
install_missing "${host_tools[@]}"
bill_tools
[ -d tests/page/node_modules/puppeteer-core ] &&
  [ -d tests/page/node_modules/selenium-webdriver ] ||
  (cd tests/page && npm ci --no-audit --no-fund > /dev/null)
source packaging/roots.sh
source packaging/web/toolkit.sh
roots_init
trap roots_cleanup EXIT
[ -z "$(git status --porcelain --untracked-files=no)" ] ||
  echo "$prefix: uncommitted changes are not in the page: the root takes HEAD"

stage "a brand-new Debian 13 root with emscripten and the toolkit"
web_root web
web_toolkit web
stage "the core, built with emscripten; its suite under Node.js"
logged "$roots_work/web-build.log" "the browser build" in_root web "bash packaging/web/build.sh --inside"
grep -E 'tests ran|^  skipped in|^summary: |Test +#|passed, ' "$roots_work/web-build.log"
built=$roots_work/web/work/payclause/build-web

stage "the bundle"
bash packaging/web/bundle.sh "$built" "$roots_work/web/opt/bid-wasm" dist/web

# The same commit built again must give the same bytes: in another build folder, a day later,
# in another time zone and locale, with another umask; the bundle likewise, into another
# folder. A difference fails, with diffoscope's account of it.
stage "the same commit again: another folder, a day later, another time zone, locale and umask"
logged "$roots_work/web-again.log" "the browser build, again" in_root web \
  "umask 077; ${later_elsewhere[*]} bash packaging/web/build.sh --inside build-web-again"
rm -rf build-web-again
(umask 077 && "${later_elsewhere[@]}" bash packaging/web/bundle.sh \
  "$roots_work/web/work/payclause/build-web-again" "$roots_work/web/opt/bid-wasm" build-web-again/web > /dev/null)
zip_name=payclause-$(project_version)-web.zip
same_bytes "dist/$zip_name" "build-web-again/$zip_name"

stage "the bill of materials"
# payclause, and what its build linked into core.wasm and core.js: the decimal library and
# emscripten's runtime, at the versions the build recorded, with the licences of their
# Debian copyright files.
root_opt=$roots_work/web/opt/bid-wasm
version_of() { awk -v p="$1" '$1 == p { print $2 }' "$built/built-from.txt"; }
bill "dist/$zip_name" \
  "name=intelrdfpmath;version=$(version_of intelrdfpmath);source=deb:intelrdfpmath;licence-file=$root_opt/notices/intelrdfpmath-copyright" \
  "name=emscripten;version=$(version_of emscripten);source=deb:emscripten;licence-file=$root_opt/notices/emscripten-copyright"
rm -rf --one-file-system "${roots_work:?}/web"

# Each on a session bus of its own, which ends with it, and with the bus whatever it started
# for the browsers (on a desktop, its portals and their mounts): nothing outlives the stage.
stage "the page in Chromium and Firefox"
status=0
dbus-run-session -- node tests/page/browser.mjs dist/web build-web-tests || status=$?
stage "the page in WebKit"
dbus-run-session -- node tests/page/webkit.mjs dist/web build-web-tests || status=$?
[ "$status" -eq 0 ] || fail "the page in a browser"
stage "done"
ls -l dist/web dist/payclause-*-web.zip
