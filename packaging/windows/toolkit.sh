#!/usr/bin/env bash
# Builds what the Windows build links against, from Debian's own source packages, with the
# mingw-w64 cross compiler (posix thread model): Qt 5 (qtbase-opensource-src) static and
# release, and Intel's decimal floating-point library (intelrdfpmath). Both land in one
# prefix in the cache folder (PAYCLAUSE_CACHE, default ~/.cache/payclause), named by a key of
# the source versions, the options, this script and the compilers (below), so a later run on
# the same machine reuses it; without it, everything is built from source. Prints the prefix on its last line.
# Expects the cross compiler and a deb-src line for the archive (packaging/windows/build.sh sees to
# both).
# Its state is said on standard error: "cached (key KEY)" or "built in N s (key KEY)".
#   windows-toolkit.sh                  build, or find in the cache; prints the prefix
#   windows-toolkit.sh --key            print the cache key only
#   windows-toolkit.sh --complete DIR   mark DIR complete if it holds all that is taken from it
set -euo pipefail
cd "$(dirname "$0")/../.."
top=$PWD

# Only a prefix with every file the Windows build takes from it is marked complete, so a
# build that lost one is made again rather than failing every later run with that key.
mark_complete() {
  local f
  for f in notices/LICENSE.LGPL3 notices/LICENSE.GPL3 notices/intelrdfpmath-copyright \
    qt-configure-line.txt qt-source-version.txt lib/libbidgcc000.a lib/cmake/Qt5/Qt5Config.cmake; do
    [ -s "$1/$f" ] || { echo "windows-toolkit: $1/$f is missing" >&2; return 1; }
  done
  touch "$1/.complete"
}
if [ "${1:-}" = --complete ]; then
  mark_complete "$2"
  exit
fi

cross=x86_64-w64-mingw32
# Only what the program and its tests link is built: the modules Qt Concurrent, Xml and
# PrintSupport, the JPEG and FreeType code and the Direct2D platform are left out, as are
# network and SQL (each a separate part of Qt that nothing here calls; the Windows platform
# draws text with its own engines, not FreeType). That is a good part of the build's time.
qt_options=(
  -xplatform win32-g++ -device-option CROSS_COMPILE=$cross- -static -static-runtime -release
  -opensource -confirm-license -nomake examples -nomake tests -no-opengl
  -no-feature-tabletevent -no-sql-sqlite -no-sql-odbc -no-dbus -no-icu -qt-zlib -qt-libpng
  -no-libjpeg -qt-pcre -qt-harfbuzz -no-freetype -no-feature-network -no-feature-sql
  -no-feature-concurrent -no-feature-xml -no-feature-printer -no-direct2d
)
# The version of each source package this Debian release has.
source_version() {
  apt-cache showsrc "$1" | awk '/^Version:/ { print $2 }' | sort -V | tail -n 1
}
qt_version=$(source_version qtbase-opensource-src)
bid_version=$(source_version intelrdfpmath)
[ -n "$qt_version" ] && [ -n "$bid_version" ] ||
  { echo "windows-toolkit: apt knows no source of qtbase-opensource-src or intelrdfpmath" >&2; exit 1; }

# Qt's configure calls the plain $cross-gcc and $cross-g++, which Debian's alternatives may
# point at the win32 or the posix compilers: a folder of its own, first on PATH, points them
# at the posix ones for the whole build.
compilers=$(mktemp -d)
trap 'rm -rf "$compilers"' EXIT
for tool in gcc g++; do
  real=$(command -v "$cross-$tool-posix") || { echo "windows-toolkit: no $cross-$tool-posix" >&2; exit 1; }
  ln -s "$(readlink -f "$real")" "$compilers/$cross-$tool"
done
export PATH=$compilers:$PATH

# The key names everything the result depends on: the sources, the options, this script, the
# compiler actually run and the Debian packages of the compilers, the mingw-w64 headers and
# runtime and the binutils.
toolchain_packages=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix-runtime
  gcc-mingw-w64-base mingw-w64-x86-64-dev mingw-w64-common binutils-mingw-w64-x86-64)
key=$( {
  echo "qtbase $qt_version" "intelrdfpmath $bid_version" "${qt_options[*]}"
  readlink -f "$compilers/$cross-g++"
  $cross-g++ --version | head -n 1
  dpkg-query -W -f='${Package} ${Version} ${Architecture}\n' "${toolchain_packages[@]}"
  grep -v '^ *#' "$0" # the script's commands, not its comments
} | sha256sum | cut -c1-16)
[ "${1:-}" = --key ] && { echo "$key"; exit 0; }
cache=${PAYCLAUSE_CACHE:-$HOME/.cache/payclause}
prefix=$cache/win64-toolkit-$key
mkdir -p "$cache"
# One build of a key at a time: a second caller waits for the first and then takes its result.
exec 9> "$cache/win64-toolkit-$key.lock"
flock 9
if [ -f "$prefix/.complete" ]; then
  echo "windows toolkit: cached (key $key) in $prefix" >&2
  echo "$prefix"
  exit 0
fi

stage() { printf 'windows-toolkit: %s (%s s so far)\n' "$1" "$SECONDS" >&2; }
work=$cache/win64-build-$key
rm -rf "$work" "$prefix"
mkdir -p "$work"
log=$work/build.log
fail() { echo "windows-toolkit: $1 failed; the end of $log:" >&2; tail -n 40 "$log" >&2; exit 1; }

stage "sources: qtbase-opensource-src $qt_version, intelrdfpmath $bid_version"
(cd "$work" && apt-get source -q qtbase-opensource-src="$qt_version" intelrdfpmath="$bid_version") \
  >> "$log" 2>&1 || fail "apt-get source"
qt_src=$(find "$work" -maxdepth 1 -type d -name 'qtbase-opensource-src-*' | head -n 1)
bid_src=$(find "$work" -maxdepth 1 -type d -name 'intelrdfpmath-*' | head -n 1)

stage "Intel's decimal library"
# The by-value variant with explicit rounding and flags (libbidgcc000), as on Linux; the
# makefile's Windows settings name the Microsoft tools, so the archiver is given here.
make -C "$bid_src/LIBRARY" -j "$(nproc)" CC=$cross-gcc AR_CMD="$cross-ar rv" AR_OUT= \
  CC_NAME_INDEX=3 CC_INDEX=3 _HOST_OS=Windows_NT _HOST_ARCH=x86_64 \
  CALL_BY_REF=0 GLOBAL_RND=0 GLOBAL_FLAGS=0 UNCHANGED_BINARY_FLAGS=0 >> "$log" 2>&1 ||
  fail "building the decimal library"
mkdir -p "$prefix/lib" "$prefix/include"
cp "$bid_src/LIBRARY/libbid.lib" "$prefix/lib/libbidgcc000.a"
cp "$bid_src"/LIBRARY/src/bid_conf.h "$bid_src"/LIBRARY/src/bid_functions.h \
  "$prefix/include/"

stage "Qt configure"
mkdir -p "$work/qt-build"
# configure builds qmake with a plain make: on every core, as the rest.
(cd "$work/qt-build" && MAKEFLAGS=-j$(nproc) "$qt_src/configure" -prefix "$prefix" "${qt_options[@]}") \
  >> "$log" 2>&1 || fail "Qt's configure"
cp "$work/qt-build/config.summary" "$prefix/qt-config.summary"

stage "Qt build"
make -C "$work/qt-build" -j "$(nproc)" >> "$log" 2>&1 || fail "building Qt"
make -C "$work/qt-build" install >> "$log" 2>&1 || fail "installing Qt"

# What the Windows package needs to tell its users: the configure line, the licenses and the
# notices of the third-party code compiled into Qt.
printf '%s\n' "${qt_options[*]}" > "$prefix/qt-configure-line.txt"
echo "qtbase-opensource-src $qt_version" > "$prefix/qt-source-version.txt"
mkdir -p "$prefix/notices"
cp "$qt_src"/LICENSE.LGPL3 "$qt_src"/LICENSE.GPL3 "$prefix/notices/"
(cd "$qt_src" && find src -name 'qt_attribution.json' -print0 | tar --null -T - -cf -) |
  tar -C "$prefix/notices" -xf -
(cd "$qt_src" && find src/3rdparty -maxdepth 3 \( -iname 'LICENSE*' -o -iname 'COPYING*' \
  -o -iname 'NOTICE*' -o -iname '*LICENSE.txt' \) -type f -print0 | tar --null -T - -cf -) |
  tar -C "$prefix/notices" -xf -
cp "$bid_src/debian/copyright" "$prefix/notices/intelrdfpmath-copyright"

rm -rf "$work"
mark_complete "$prefix"
echo "windows toolkit: built in $SECONDS s (key $key) in $prefix" >&2
echo "$prefix"
