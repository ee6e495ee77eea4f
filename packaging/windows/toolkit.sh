#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The payclause developers
# SPDX-License-Identifier: MIT
# Builds what the Windows build links against, from Debian's own source packages, with the
# mingw-w64 cross compiler (posix thread model): Qt 5 (qtbase-opensource-src) static and
# release, and Intel's decimal floating-point library (intelrdfpmath), from this machine's
# release; the libraries Qt uses (zlib, libpng1.6, pcre2, harfbuzz, double-conversion), static,
# from Debian's current stable release with its updates and security suites, which patch
# them, in place of Qt's own copies, which nobody patches. All land in one
# prefix in the cache folder (PAYCLAUSE_CACHE, default ~/.cache/payclause), named by a key of
# the source versions, the options, this script and the compilers (below), so a later run on
# the same machine reuses it; without it, everything is built from source. Prints the prefix on its last line.
# Expects the cross compiler and a deb-src line for the archive (packaging/windows/build.sh sees to
# both).
# Its state is said on standard error: "cached (key KEY)" or "built in N s (key KEY)".
#   windows-toolkit.sh                  build, or find in the cache; prints the prefix
#   windows-toolkit.sh --key            print the cache key only
#   windows-toolkit.sh --complete DIR   mark DIR complete if it holds all that is taken from it
# The toolkit is built for the fixed prefix /opt/payclause-win64-qt and installed into the
# cache folder (Qt's -extprefix), and every compile maps its build and install folders to fixed
# names (-ffile-prefix-map): no file built from it names the folder it was built in.
set -euo pipefail
cd "$(dirname "$0")/../.."
top=$PWD
source scripts/lib.sh

# Only a prefix with every file the Windows build takes from it is marked complete, so a
# build that lost one is made again rather than failing every later run with that key.
mark_complete() {
  local f
  for f in notices/LICENSE.LGPL3 notices/LICENSE.GPL3 notices/intelrdfpmath-copyright \
    qt-configure-line.txt qt-source-version.txt bid-source-version.txt libraries.tsv \
    lib/libbidgcc000.a lib/libz.a \
    lib/libpng16.a lib/libpcre2-16.a lib/libharfbuzz.a lib/libdouble-conversion.a \
    lib/cmake/Qt5/Qt5Config.cmake; do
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
# PrintSupport, the JPEG, FreeType and Markdown code and the Direct2D platform are left out,
# as are network and SQL (each a separate part of Qt that nothing here calls; the Windows
# platform draws text with its own engines, not FreeType). That is a good part of the build's
# time. zlib, libpng, PCRE2, HarfBuzz and double-conversion are the system's (below), linked
# statically (PCRE2_STATIC: no DLL import).
qt_prefix=/opt/payclause-win64-qt
qt_options=(
  -xplatform win32-g++ -device-option CROSS_COMPILE=$cross- -static -static-runtime -release
  -opensource -confirm-license -nomake examples -nomake tests -no-opengl
  -no-feature-tabletevent -no-sql-sqlite -no-sql-odbc -no-dbus -no-icu -system-zlib
  -system-libpng -no-libjpeg -system-pcre -system-harfbuzz -system-doubleconversion -no-libmd4c
  -no-freetype -no-feature-network -no-feature-sql -no-feature-concurrent -no-feature-xml
  -no-feature-printer -no-direct2d -D PCRE2_STATIC
)
# The newest version of a source package in the suites whose names match a pattern, as apt's
# deb-src lines offer it.
source_version() {
  local version newest=
  for version in $(apt-cache madison "$1" |
    awk -F' [|] ' -v s="$2" '$3 ~ / Sources$/ { split($3, w, " "); split(w[2], r, "/"); if (r[1] ~ s) print $2 }'); do
    if [ -z "$newest" ] || dpkg --compare-versions "$version" gt "$newest"; then newest=$version; fi
  done
  echo "$newest"
}
host=$(apt-get indextargets --format '$(RELEASE) $(COMPONENT) $(CREATED_BY)' |
  awk '$2 == "main" && $3 == "Packages" && $1 !~ /[-\/]/ { print $1; exit }')
stable=$(stable_release)
qt_version=$(source_version qtbase-opensource-src "^$host(-updates|-security)?\$")
bid_version=$(source_version intelrdfpmath "^$host(-updates|-security)?\$")
[ -n "$qt_version" ] && [ -n "$bid_version" ] ||
  { echo "windows-toolkit: apt knows no source of qtbase-opensource-src or intelrdfpmath" >&2; exit 1; }
libraries=(zlib libpng1.6 pcre2 harfbuzz double-conversion)
declare -A lib_version
for library in "${libraries[@]}"; do
  lib_version[$library]=$(source_version "$library" "^$stable(-updates|-security)?\$")
  [ -n "${lib_version[$library]}" ] ||
    { echo "windows-toolkit: apt knows no source of $library in $stable (packaging/windows/build.sh --tools adds it)" >&2; exit 1; }
done

# Qt's configure calls the plain $cross-gcc and $cross-g++, which Debian's alternatives may
# point at the win32 or the posix compilers: a folder of its own, first on PATH, points them
# at the posix ones for the whole build.
compilers=$(mktemp -d)
trap 'rm -rf "$compilers"' EXIT
declare -A real_compiler
for tool in gcc g++; do
  real=$(command -v "$cross-$tool-posix") || { echo "windows-toolkit: no $cross-$tool-posix" >&2; exit 1; }
  real_compiler[$tool]=$(readlink -f "$real")
done

# The key names everything the result depends on: the sources, the options, this script, the
# compiler actually run and the Debian packages of the compilers, the mingw-w64 headers and
# runtime and the binutils.
toolchain_packages=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix-runtime
  gcc-mingw-w64-base mingw-w64-x86-64-dev mingw-w64-common binutils-mingw-w64-x86-64)
key=$( {
  echo "qtbase $qt_version" "intelrdfpmath $bid_version" "${qt_options[*]}"
  for library in "${libraries[@]}"; do echo "$library ${lib_version[$library]}"; done
  echo "${real_compiler[g++]}"
  "${real_compiler[g++]}" --version | head -n 1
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
# The compilers every step calls by their plain names, each mapping the build folder and the
# install folder to fixed names in what it writes (assertions' source paths, debug names).
for tool in gcc g++; do
  printf '#!/bin/sh\nexec %s -ffile-prefix-map=%s=/usr/src/payclause-win64 -ffile-prefix-map=%s=%s "$@"\n' \
    "${real_compiler[$tool]}" "$work" "$prefix" "$qt_prefix" > "$compilers/$cross-$tool"
  chmod +x "$compilers/$cross-$tool"
done
export PATH=$compilers:$PATH

sources=(qtbase-opensource-src="$qt_version" intelrdfpmath="$bid_version")
for library in "${libraries[@]}"; do sources+=("$library=${lib_version[$library]}"); done
stage "sources: ${sources[*]}"
(cd "$work" && apt-get source -q "${sources[@]}") >> "$log" 2>&1 || fail "apt-get source"
source_dir() { find "$work" -maxdepth 1 -type d -name "$1-*" | head -n 1; }
qt_src=$(source_dir qtbase-opensource-src)
bid_src=$(source_dir intelrdfpmath)

# The libraries, static, into the prefix; each one's licence (its Debian copyright file) and
# version for the Windows package's licences and bill (libraries.tsv: name, Debian source,
# version, licence file, SPDX licence).
mkdir -p "$prefix/lib" "$prefix/include" "$prefix/notices"
host_options=(--host=$cross --prefix="$prefix" --disable-shared --enable-static)
stage "zlib ${lib_version[zlib]}"
(cd "$(source_dir zlib)" && CHOST=$cross CC=$cross-gcc AR=$cross-ar RANLIB=$cross-ranlib \
  ./configure --static --prefix="$prefix" && make -j "$(nproc)" libz.a && make install) \
  >> "$log" 2>&1 || fail "building zlib"
stage "libpng ${lib_version[libpng1.6]}"
(cd "$(source_dir libpng1.6)" && ./configure "${host_options[@]}" --disable-tests --disable-tools \
  CPPFLAGS="-I$prefix/include" LDFLAGS="-L$prefix/lib" && make -j "$(nproc)" && make install) \
  >> "$log" 2>&1 || fail "building libpng"
stage "PCRE2 ${lib_version[pcre2]}"
(cd "$(source_dir pcre2)" && ./configure "${host_options[@]}" --disable-pcre2-8 --enable-pcre2-16 \
  --enable-jit && make -j "$(nproc)" && make install) >> "$log" 2>&1 || fail "building PCRE2"
stage "HarfBuzz ${lib_version[harfbuzz]}"
printf "[binaries]\nc = '%s-gcc'\ncpp = '%s-g++'\nar = '%s-ar'\nstrip = '%s-strip'\npkg-config = 'false'\n[host_machine]\nsystem = 'windows'\ncpu_family = 'x86_64'\ncpu = 'x86_64'\nendian = 'little'\n" \
  "$cross" "$cross" "$cross" "$cross" > "$work/meson-cross.ini"
(cd "$(source_dir harfbuzz)" && meson setup build --cross-file "$work/meson-cross.ini" \
  --prefix="$prefix" --libdir=lib --buildtype=release -Ddefault_library=static -Dglib=disabled \
  -Dgobject=disabled -Dcairo=disabled -Dchafa=disabled -Dicu=disabled -Dgraphite2=disabled \
  -Dfreetype=disabled -Dgdi=disabled -Ddirectwrite=disabled -Dtests=disabled \
  -Dintrospection=disabled -Ddocs=disabled -Dutilities=disabled -Dbenchmark=disabled &&
  ninja -C build && ninja -C build install) >> "$log" 2>&1 || fail "building HarfBuzz"
stage "double-conversion ${lib_version[double-conversion]}"
(cd "$(source_dir double-conversion)" && cmake -S . -B build -DCMAKE_SYSTEM_NAME=Windows \
  -DCMAKE_C_COMPILER=$cross-gcc -DCMAKE_CXX_COMPILER=$cross-g++ -DCMAKE_BUILD_TYPE=Release \
  -DBUILD_SHARED_LIBS=OFF -DBUILD_TESTING=OFF -DCMAKE_INSTALL_PREFIX="$prefix" &&
  cmake --build build -j "$(nproc)" && cmake --install build) >> "$log" 2>&1 ||
  fail "building double-conversion"
{
  printf 'zlib\tzlib\t%s\tzlib-copyright\tZlib\n' "${lib_version[zlib]}"
  printf 'libpng\tlibpng1.6\t%s\tlibpng1.6-copyright\tlibpng-2.0\n' "${lib_version[libpng1.6]}"
  printf 'PCRE2\tpcre2\t%s\tpcre2-copyright\tBSD-3-Clause\n' "${lib_version[pcre2]}"
  printf 'HarfBuzz\tharfbuzz\t%s\tharfbuzz-copyright\tMIT\n' "${lib_version[harfbuzz]}"
  printf 'double-conversion\tdouble-conversion\t%s\tdouble-conversion-copyright\tBSD-3-Clause\n' \
    "${lib_version[double-conversion]}"
} > "$prefix/libraries.tsv"
for library in "${libraries[@]}"; do
  cp "$(source_dir "$library")/debian/copyright" "$prefix/notices/$library-copyright"
done

stage "Intel's decimal library"
# The by-value variant with explicit rounding and flags (libbidgcc000), as on Linux; the
# makefile's Windows settings name the Microsoft tools, so the archiver is given here.
make -C "$bid_src/LIBRARY" -j "$(nproc)" CC=$cross-gcc AR_CMD="$cross-ar rv" AR_OUT= \
  CC_NAME_INDEX=3 CC_INDEX=3 _HOST_OS=Windows_NT _HOST_ARCH=x86_64 \
  CALL_BY_REF=0 GLOBAL_RND=0 GLOBAL_FLAGS=0 UNCHANGED_BINARY_FLAGS=0 >> "$log" 2>&1 ||
  fail "building the decimal library"
cp "$bid_src/LIBRARY/libbid.lib" "$prefix/lib/libbidgcc000.a"
cp "$bid_src"/LIBRARY/src/bid_conf.h "$bid_src"/LIBRARY/src/bid_functions.h \
  "$prefix/include/"

stage "Qt configure"
mkdir -p "$work/qt-build"
# configure builds qmake with a plain make: on every core, as the rest.
(cd "$work/qt-build" && MAKEFLAGS=-j$(nproc) "$qt_src/configure" -prefix "$qt_prefix" \
  -extprefix "$prefix" "${qt_options[@]}" -I "$prefix/include" -L "$prefix/lib") \
  >> "$log" 2>&1 || fail "Qt's configure"
for library in 'system zlib' 'system libpng' 'system PCRE2' 'system HarfBuzz' 'system DoubleConversion'; do
  grep -q "Using $library \.* yes" "$work/qt-build/config.summary" || fail "Qt's configure, using the $library"
done
cp "$work/qt-build/config.summary" "$prefix/qt-config.summary"

stage "Qt build"
make -C "$work/qt-build" -j "$(nproc)" >> "$log" 2>&1 || fail "building Qt"
make -C "$work/qt-build" install >> "$log" 2>&1 || fail "installing Qt"

# What the Windows package needs to tell its users: the configure line, the licenses and the
# notices of the third-party code compiled into Qt.
printf '%s -I PREFIX/include -L PREFIX/lib (PREFIX: where the libraries above are installed)\n' \
  "${qt_options[*]}" > "$prefix/qt-configure-line.txt"
echo "qtbase-opensource-src $qt_version" > "$prefix/qt-source-version.txt"
echo "intelrdfpmath $bid_version" > "$prefix/bid-source-version.txt"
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
