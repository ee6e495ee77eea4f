#!/usr/bin/env bash
# The toolkit for the browser: Qt 6 for WebAssembly (qtbase from Debian 13's qt6-base source
# package: static, single-threaded, only Core, Gui, Widgets and Test) and Intel's decimal
# floating-point library (the intelrdfpmath source package), both compiled with Debian 13's
# own emscripten, in a brand-new Debian 13 root; Debian 13's host Qt 6 of the same version
# gives the host tools (moc, rcc, uic). The result is one prefix, /opt/qt-wasm in the root,
# kept in the cache folder (PAYCLAUSE_CACHE, default ~/.cache/payclause) as
# wasm-toolkit-KEY, where KEY names everything it depends on: the emscripten, clang, LLVM,
# lld, binaryen, Node.js and host Qt packages as installed, both source versions, the
# configure options and the commands of this script's recipe (the part run inside the root).
#   toolkit.sh          build it, or find it in the cache (needs root: the Debian 13 root)
#   toolkit.sh --key    print the key only
# Sourced by packaging/web/build.sh, which builds the program in the same kind of root:
#   web_root NAME      a brand-new Debian 13 root with the tools of the build in it
#   web_toolkit NAME   the toolkit (cached or built) copied into root NAME at /opt/qt-wasm;
#                      says "web toolkit: cached (key KEY)" or "web toolkit: built in N s (key KEY)"
# Inside the root it runs itself with --inside tools | key | build.
set -euo pipefail

web_release=trixie
# The decimal library's source comes from Debian 12 (the version the desktop build on Debian
# 12 links): the archive copy reached here serves Debian 13's intelrdfpmath tarball but not its
# .dsc, and 2.0u2's makefile is the one whose compiler indexes are known (as for Windows).
web_bid_release=bookworm
web_prefix=/opt/qt-wasm
# Only what the program and its tests use: no SQL (the +dfsg source has no SQLite), network,
# XML, D-Bus, concurrency or printing; the third-party libraries Qt bundles, since Debian's
# emscripten has no ports to fetch them from. Static and without threads is what the wasm
# platform builds anyway; said here so the key names it.
# The toolkit's features the program and its tests do not use: widgets, dialogs and views it
# has none of, image formats other than PNG, document formats other than plain and HTML text,
# style sheets, MIME types, date parsing, undo stacks and shared memory. Turned off, they are
# not downloaded with the page.
web_unused_features=(
  calendarwidget colordialog columnview commandlinkbutton datawidgetmapper datetimeedit dial
  dockwidget errormessage filedialog fontcombobox fontdialog fscompleter graphicsview inputdialog
  keysequenceedit lcdnumber mdiarea progressdialog splashscreen style-stylesheet
  syntaxhighlighter tablewidget tableview toolbox treewidget treeview undoview wizard
  filesystemmodel gif ico jpeg movie pdf sessionmanager textmarkdownreader textmarkdownwriter
  textodfwriter undocommand undogroup undostack
  datetimeparser mimetype sharedmemory systemsemaphore
)
# Optimised for size (-Oz): every byte is downloaded by every visitor.
web_qt_options=(
  -platform wasm-emscripten -qt-host-path /usr -static -release -optimize-size -opensource
  -confirm-license -nomake examples -nomake tests -no-feature-thread -qt-zlib -qt-libpng
  -no-libjpeg -qt-freetype -qt-harfbuzz -qt-pcre -qt-doubleconversion -no-feature-sql
  -no-feature-network -no-feature-xml -no-dbus -no-feature-concurrent -no-feature-printsupport
  "${web_unused_features[@]/#/-no-feature-}"
)
# The tools of the toolkit's build and of the program's (the same root serves both).
web_tools=(emscripten qt6-base-dev qt6-base-dev-tools cmake ninja-build make perl python3
  dpkg-dev xz-utils nodejs ca-certificates patch)

# --- Inside the Debian 13 root ----------------------------------------------------------------

web_inside_tools() {
  local mirror
  mirror=$(awk '$1 == "deb" { print $2; exit }' /etc/apt/sources.list)
  [ -n "$mirror" ] || { echo "web toolkit: the root's sources.list names no archive" >&2; return 1; }
  printf 'deb-src %s %s main\ndeb-src %s %s main\n' "$mirror" "$web_release" "$mirror" \
    "$web_bid_release" > /etc/apt/sources.list.d/sources.list
  apt-get update -q
  apt-get install -y -q --no-install-recommends "${web_tools[@]}"
}

# The version of a source package in a suite, as the suite's Sources list has it.
web_source_version() {
  apt-cache madison "$1" | awk -F '|' -v suite="$2" '
    $3 ~ (" " suite "/") && $3 ~ / Sources *$/ { gsub(/ /, "", $2); print $2 }' | sort -V | tail -n 1
}

web_inside_key() {
  local qt bid
  qt=$(web_source_version qt6-base "$web_release")
  bid=$(web_source_version intelrdfpmath "$web_bid_release")
  [ -n "$qt" ] && [ -n "$bid" ] ||
    { echo "web toolkit: apt knows no source of qt6-base or intelrdfpmath" >&2; return 1; }
  echo "qt6-base $qt"
  echo "intelrdfpmath $bid"
  echo "${web_qt_options[*]}"
  dpkg-query -W -f='${db:Status-Abbrev} ${Package} ${Version} ${Architecture}\n' |
    awk '$1 == "ii" && $2 ~ /^(emscripten|binaryen|nodejs|qt6-base-dev|qt6-base-dev-tools|clang|llvm|lld|libclang|libllvm)/'
  emcc --version | head -n 1
}

web_inside_build() {
  local work=/work/toolkit-build qt bid qt_src bid_src start=$SECONDS
  qt=$(web_inside_key | awk '$1 == "qt6-base" { print $2 }')
  bid=$(web_inside_key | awk '$1 == "intelrdfpmath" { print $2 }')
  rm -rf "$work" "$web_prefix"
  mkdir -p "$work" "$web_prefix"
  echo "web toolkit: sources qt6-base $qt, intelrdfpmath $bid"
  (cd "$work" && apt-get source -q qt6-base="$qt" intelrdfpmath="$bid")
  qt_src=$(find "$work" -maxdepth 1 -type d -name 'qt6-base-*' | head -n 1)
  bid_src=$(find "$work" -maxdepth 1 -type d -name 'intelrdfpmath-*' | head -n 1)
  [ -n "$qt_src" ] && [ -n "$bid_src" ] || { echo "web toolkit: a source is missing" >&2; return 1; }

  # This project's patches to the toolkit (packaging/web/patches, each saying why in its header).
  local patch
  for patch in packaging/web/patches/*.patch; do
    patch -d "$qt_src" -p1 --forward --quiet < "$patch" ||
      { echo "web toolkit: $patch does not apply" >&2; return 1; }
  done

  # What the bundle must tell its users: the exact sources, the configure line, the licences
  # (first: a source without them fails before the long build).
  printf '%s\n' "${web_qt_options[*]}" > "$web_prefix/qt-configure-line.txt"
  printf 'qt6-base %s\nintelrdfpmath %s\n' "$qt" "$bid" > "$web_prefix/source-versions.txt"
  mkdir -p "$web_prefix/notices"
  cp "$qt_src"/LICENSES/GPL-3.0-only.txt "$qt_src"/LICENSES/LGPL-3.0-only.txt "$web_prefix/notices/"
  cp "$qt_src/debian/copyright" "$web_prefix/notices/qt6-base-copyright"
  cp "$bid_src/debian/copyright" "$web_prefix/notices/intelrdfpmath-copyright"
  # (not the wasm plugin's fonts, which the patch above leaves out)
  (cd "$qt_src" && find src -name 'qt_attribution.json' -not -path 'src/3rdparty/wasm/*' -print0 |
    tar --null -T - -cf -) |
    tar -C "$web_prefix/notices" -xf -
  cp /usr/share/doc/emscripten/copyright "$web_prefix/notices/emscripten-copyright"

  # Debian's emscripten reads its settings from /usr/share/emscripten; Qt's configure finds
  # emcc and emscripten's CMake platform file through EMSDK.
  export EMSDK=/usr/share/emscripten

  echo "web toolkit: Intel's decimal library ($((SECONDS - start)) s)"
  # The by-value variant with explicit rounding and flags (libbidgcc000), as everywhere else;
  # x86 is the 32-bit setting, whose 4-byte long matches wasm32's.
  # The makefile gives no optimisation of its own for this compiler.
  make -C "$bid_src/LIBRARY" -j "$(nproc)" CC=emcc AR_CMD="emar rv" CC_NAME_INDEX=3 CC_INDEX=3 \
    _HOST_OS=Linux _HOST_ARCH=x86 CALL_BY_REF=0 GLOBAL_RND=0 GLOBAL_FLAGS=0 \
    UNCHANGED_BINARY_FLAGS=0 CFLAGS_OPT=-O2 > "$work/bid.log" 2>&1 ||
    { tail -n 40 "$work/bid.log"; echo "web toolkit: the decimal library failed" >&2; return 1; }
  mkdir -p "$web_prefix/lib" "$web_prefix/include"
  cp "$bid_src/LIBRARY/libbid.a" "$web_prefix/lib/libbidgcc000.a"
  cp "$bid_src"/LIBRARY/src/bid_conf.h "$bid_src"/LIBRARY/src/bid_functions.h "$web_prefix/include/"

  echo "web toolkit: Qt configure ($((SECONDS - start)) s)"
  mkdir -p "$work/qt-build"
  # Debian keeps the host Qt's CMake files in the multiarch folder, where -qt-host-path alone
  # does not look.
  (cd "$work/qt-build" && "$qt_src/configure" -prefix "$web_prefix" "${web_qt_options[@]}" -- \
    -DQT_HOST_PATH_CMAKE_DIR="/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/cmake") \
    > "$work/configure.log" 2>&1 ||
    { tail -n 60 "$work/configure.log"; echo "web toolkit: Qt's configure failed" >&2; return 1; }
  cp "$work/qt-build/config.summary" "$web_prefix/qt-config.summary"
  echo "web toolkit: Qt build ($((SECONDS - start)) s)"
  cmake --build "$work/qt-build" --parallel "$(nproc)" > "$work/build.log" 2>&1 ||
    { tail -n 60 "$work/build.log"; echo "web toolkit: building Qt failed" >&2; return 1; }
  cmake --install "$work/qt-build" > "$work/install.log" 2>&1 ||
    { tail -n 30 "$work/install.log"; echo "web toolkit: installing Qt failed" >&2; return 1; }

  rm -rf "$work"
  echo "web toolkit: built inside the root in $((SECONDS - start)) s"
}

# --- On the host --------------------------------------------------------------------------------

# Only a prefix with every file the program's build and the bundle take from it is complete.
web_complete_files=(lib/libbidgcc000.a include/bid_functions.h lib/cmake/Qt6/Qt6Config.cmake
  lib/cmake/Qt6Widgets/Qt6WidgetsConfig.cmake lib/cmake/Qt6Test/Qt6TestConfig.cmake
  qt-configure-line.txt source-versions.txt
  notices/GPL-3.0-only.txt notices/LGPL-3.0-only.txt notices/qt6-base-copyright
  notices/intelrdfpmath-copyright notices/emscripten-copyright)

web_root() {
  new_root "$1" "$web_release"
  logged "$roots_work/$1-tools.log" "the tools in the $web_release root" \
    in_root "$1" 'bash packaging/web/toolkit.sh --inside tools'
}

web_key() {
  local inputs clone=$roots_work/$1/work/payclause/packaging/web
  inputs=$(in_root "$1" 'bash packaging/web/toolkit.sh --inside key') || fail "the web toolkit's key"
  # The recipe is what runs inside the root (above the host's part): its commands, not its
  # comments, nor how the host finds and keeps the result. Read from the root's copy of the
  # project, which is what the build there runs and patches with (the commit, not the host's
  # work tree with its changes not yet committed).
  { echo "$inputs"; sed '/^# --- On the host/,$d' "$clone/toolkit.sh" | grep -v '^ *#'
    cat "$clone"/patches/*.patch; } |
    sha256sum | cut -c1-16
}

web_toolkit() {
  local name=$1 key cache dir f start=$SECONDS
  key=$(web_key "$name") || exit 1
  cache=${PAYCLAUSE_CACHE:-$HOME/.cache/payclause}
  dir=$cache/wasm-toolkit-$key
  mkdir -p "$cache"
  # One build of a key at a time: a second caller waits for the first and takes its result.
  exec 8> "$dir.lock"
  flock 8
  if [ -f "$dir/.complete" ]; then
    echo "web toolkit: cached (key $key) in $dir"
  else
    logged "$roots_work/$name-toolkit.log" "the web toolkit's build" \
      in_root "$name" 'bash packaging/web/toolkit.sh --inside build'
    grep '^web toolkit:' "$roots_work/$name-toolkit.log"
    for f in "${web_complete_files[@]}"; do
      [ -s "$roots_work/$name$web_prefix/$f" ] || fail "the web toolkit lacks $f"
    done
    rm -rf "$dir" "$dir.part"
    cp -a "$roots_work/$name$web_prefix" "$dir.part"
    touch "$dir.part/.complete"
    mv "$dir.part" "$dir"
    echo "web toolkit: built in $((SECONDS - start)) s (key $key) in $dir"
  fi
  exec 8>&-
  rm -rf "$roots_work/$name$web_prefix"
  cp -a "$dir" "$roots_work/$name$web_prefix"
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  cd "$(dirname "$0")/../.."
  case "${1:-}" in
    --inside)
      case "${2:-}" in
        tools) web_inside_tools ;;
        key) web_inside_key ;;
        build) web_inside_build ;;
        *) echo "web toolkit: --inside tools | key | build, not ${2:-nothing}" >&2; exit 2 ;;
      esac
      exit ;;
    "" | --key) ;;
    *) echo "web toolkit: unknown option $1 (toolkit.sh [--key])" >&2; exit 2 ;;
  esac
  prefix=web-toolkit
  source scripts/lib.sh
  source packaging/roots.sh
  roots_init
  trap roots_cleanup EXIT
  web_root toolkit
  if [ "${1:-}" = --key ]; then
    web_key toolkit
  else
    web_toolkit toolkit
  fi
fi
