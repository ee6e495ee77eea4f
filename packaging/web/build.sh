#!/usr/bin/env bash
# Builds payclause as a web page and proves it in real browsers, leaving
#   dist/web/                       the page: static files any web server serves (index.html)
#   dist/payclause-VERSION-web.zip  the same folder, zipped
# Steps: a brand-new Debian 13 root with emscripten and the toolkit (packaging/web/toolkit.sh,
# cached); in it the program and the core's test suites, built with emscripten, and the suites
# run under Node.js; the Chinese font cut to what a contract clause may hold; then on this
# machine the bundle (the page, its service worker, manifest, icons, licences and the
# project's source), each big file compressed beside itself (.br, .gz); and the page tried in
# Debian's Chromium and Firefox, headless, by packaging/web/tests/browser.mjs, and in WebKit by
# packaging/web/tests/webkit.mjs. Needs root (the Debian 13 root).
#   build.sh           all of it
#   build.sh --bench   the same, and the bare page that packaging/web/bench.sh measures the page
#                      against (a second program with asyncify: minutes more of linking)
#   build.sh --tools   only install what this machine needs for it (the browsers, Node.js)
set -euo pipefail
cd "$(dirname "$0")/../.."
prefix=web
source scripts/lib.sh

# The browsers (WebKit, Safari's engine, as WebKitGTK's MiniBrowser with its WebDriver on a
# virtual display), Node.js and npm for the browser tests, the compressors and zip of the bundle
# (the font comes from the Debian 13 root).
host_tools=(chromium firefox-esr webkit2gtk-driver xvfb xauth brotli gzip zip git)
command -v node > /dev/null || host_tools+=(nodejs)
command -v npm > /dev/null || host_tools+=(npm)

inside() {
  local build=build-web font_src subset bench=${1:-OFF}
  # What the program's build needs beyond the toolkit's tools: the font and its cutter.
  apt-get install -y -q --no-install-recommends fonts-wqy-microhei python3-fonttools > /dev/null
  mkdir -p "$build/font"
  font_src=/usr/share/fonts/truetype/wqy/wqy-microhei.ttc
  subset=$build/font/payclause-cjk.ttf
  # Every character of GB 2312 (its 6,763 hanzi with its punctuation, letters and symbols),
  # ASCII, the full-width forms, and the traditional forms of the amount words, so that any
  # clause a user may type shows.
  python3 - "$build/font/characters.txt" << 'EOF'
import sys
chars = {chr(c) for c in range(0x20, 0x7F)} | {chr(c) for c in range(0xFF01, 0xFF5F)}
for hi in range(0xA1, 0xF8):
    for lo in range(0xA1, 0xFF):
        try:
            chars.add(bytes([hi, lo]).decode("gb2312"))
        except UnicodeDecodeError:
            pass
chars |= set("零壹貳參叄肆伍陸柒捌玖拾佰仟萬億圓元角分整兩￥¥　")
open(sys.argv[1], "w", encoding="utf-8").write("".join(sorted(chars)))
EOF
  python3 -m fontTools.subset "$font_src" --font-number=0 --text-file="$build/font/characters.txt" \
    --output-file="$subset" --layout-features='*' --no-hinting
  printf 'fonts-wqy-microhei %s\n' "$(dpkg-query -W -f='${Version}' fonts-wqy-microhei)" > "$build/font/version.txt"
  cp /usr/share/doc/fonts-wqy-microhei/copyright "$build/font/copyright"

  # Debian's qt6-base skips the automatic inclusion of static plugins: the page's program
  # needs its wasm platform plugin linked in.
  logged "$build/configure.log" "configuring the browser build" \
    env EMSDK=/usr/share/emscripten /opt/qt-wasm/bin/qt-cmake -S . -B "$build" -G Ninja \
    -DCMAKE_BUILD_TYPE=Release -DPAYCLAUSE_QT=6 -DQT_SKIP_AUTO_PLUGIN_INCLUSION=OFF -DPAYCLAUSE_BENCHMARKS="$bench" \
    -DCMAKE_PREFIX_PATH=/opt/qt-wasm -DPAYCLAUSE_WEB_FONT="$PWD/$subset"
  EMSDK=/usr/share/emscripten cmake --build "$build" --parallel "$(nproc)" > "$build/build.log" 2>&1 ||
    { grep -B2 -A12 -m3 'error' "$build/build.log" || tail -n 40 "$build/build.log"; fail "building for the browser"; }
  # The core's suites under Node.js (CTest's emulator in emscripten's toolchain), and what
  # was left out.
  local status=0
  ctest --test-dir "$build" --output-on-failure --no-tests=error || status=$?
  test_skips "$build/Testing/Temporary/LastTest.log" "browser build (under Node.js)"
  [ "$status" -eq 0 ] || fail "the core's suites under Node.js"
  # What the licence page names.
  {
    cat /opt/qt-wasm/source-versions.txt
    cat "$build/font/version.txt"
    dpkg-query -W -f='emscripten ${Version}\n' emscripten
  } > "$build/built-from.txt"
}

case "${1:-}" in
  --tools)
    install_missing "${host_tools[@]}"
    (cd packaging/web/tests && npm ci --no-audit --no-fund > /dev/null)
    exit 0 ;;
  --inside)
    inside "${2:-OFF}"
    exit 0 ;;
  "" | --bench) ;;
  *) fail "unknown option $1 (build.sh [--bench | --tools])" ;;
esac

need_root "the page is built in a brand-new Debian 13 root"
install_missing "${host_tools[@]}"
[ -d packaging/web/tests/node_modules/puppeteer-core ] &&
  [ -d packaging/web/tests/node_modules/selenium-webdriver ] ||
  (cd packaging/web/tests && npm ci --no-audit --no-fund > /dev/null)
source packaging/roots.sh
source packaging/web/toolkit.sh
roots_init
trap roots_cleanup EXIT
[ -z "$(git status --porcelain --untracked-files=no)" ] ||
  echo "$prefix: uncommitted changes are not in the page: the root takes HEAD"

stage "a brand-new Debian 13 root with emscripten and the toolkit"
web_root web
web_toolkit web
stage "the program and the core's suites, built with emscripten; the suites under Node.js"
bench=OFF
[ "${1:-}" != --bench ] || bench=ON
logged "$roots_work/web-build.log" "the browser build" in_root web "bash packaging/web/build.sh --inside $bench"
grep -E 'tests ran|^  skipped in|^summary: |Test +#' "$roots_work/web-build.log"
built=$roots_work/web/work/payclause/build-web

stage "the bundle"
bash packaging/web/bundle.sh "$built" "$roots_work/web/opt/qt-wasm" dist/web
# The bare page of the benchmark (packaging/web/bench.sh), kept beside the other builds.
rm -rf build-web/bench
if [ "$bench" = ON ]; then
  mkdir -p build-web/bench
  cp "$built/bench/bare_page.js" "$built/bench/bare_page.wasm" build-web/bench/
fi
rm -rf --one-file-system "${roots_work:?}/web"

stage "the page in Chromium and Firefox"
status=0
node packaging/web/tests/browser.mjs dist/web build-web-tests || status=$?
stage "the page in WebKit"
node packaging/web/tests/webkit.mjs dist/web build-web-tests || status=$?
[ "$status" -eq 0 ] || fail "the page in a browser"
stage "done"
ls -l dist/web dist/payclause-*-web.zip
