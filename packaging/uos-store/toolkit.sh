#!/usr/bin/env bash
# The Qt the package for the 信创 desks carries, and the libraries it needs that the desks do not
# give, built from the source packages of Debian's current stable release (with its updates and
# security suites, which patch them) inside the Debian 11 root, so that what comes out needs no
# more of a system than glibc 2.28 and Debian 10's libstdc++ (after the version references the
# package lowers, packaging/uos-store/build-in-root.sh): qtbase (shared, no GLib, no ICU, no
# zstd, no Markdown: nothing that would bring a library the program does not need), zlib,
# libpng, PCRE2, HarfBuzz, double-conversion and xkbcommon, and the input-method plugins of
# fcitx 4 (fcitx-qt5) and fcitx5 (fcitx5-qt). One prefix a processor, /opt/payclause-store-ARCH
# in the root, a fixed name, so that no built file names the folder it was built in; every
# compile maps its build folder to a fixed name too (-ffile-prefix-map). Kept in the cache
# folder (PAYCLAUSE_CACHE, default ~/.cache/payclause) as store-toolkit-ARCH-KEY, where KEY
# names everything it depends on: each source's version, the compilers' and build tools'
# packages as installed, and this script's commands (the part run inside the root).
#   toolkit.sh [ARCH...]        build them, or find them in the cache (needs root: the Debian 11
#                               root); ARCH defaults to the store package's processors
#   toolkit.sh --key ARCH       print one processor's key only
# Sourced by packaging/uos-store/build.sh, which builds the package in the same kind of root:
#   store_toolkit_tools NAME ARCH   the tools of ARCH's toolkit installed in root NAME
#   store_toolkit NAME ARCH         ARCH's toolkit (cached or built) copied into root NAME at
#                                   its prefix; says "store toolkit ARCH: cached (key KEY)" or
#                                   "store toolkit ARCH: built in N s (key KEY)"
# Inside the root it runs itself with --inside tools ARCH | key ARCH | build ARCH. Each
# prefix holds libraries.tsv: one line per part (name, Debian source, version, the source's
# copyright file in notices/, the files of lib/ and plugins/ it gave), for the package's
# licences and bill of materials.
set -euo pipefail

store_toolkit_release=trixie # Debian's current stable release, as packaging/releases says
store_toolkit_prefix() { echo "/opt/payclause-store-$1"; }
# The sources, each taken at its newest in the release with its updates and security suites;
# the decimal library's from Debian 12 (still supported): the archive copy reached here serves
# Debian 13's intelrdfpmath tarball but not its .dsc.
store_toolkit_sources=(qtbase-opensource-src zlib libpng1.6 pcre2 harfbuzz double-conversion
  libxkbcommon fcitx-qt5 fcitx5-qt intelrdfpmath)
store_toolkit_bid_release=bookworm
store_release_of() {
  if [ "$1" = intelrdfpmath ]; then echo "$store_toolkit_bid_release"; else echo "$store_toolkit_release"; fi
}

# --- Inside the Debian 11 root ---------------------------------------------------------------

# The development files of what the desks give (X11 and xcb, GL, fontconfig, freetype, D-Bus):
# those are built against as Debian 11 has them, and the package leaves them to the system;
# and AT-SPI's, whose header alone the screen reader's bridge takes (its constants; it speaks
# to AT-SPI over D-Bus, and links no library of it).
store_toolkit_system_dev=(libxcb1-dev libx11-dev libx11-xcb-dev libxcb-icccm4-dev
  libxcb-image0-dev libxcb-keysyms1-dev libxcb-randr0-dev libxcb-render0-dev
  libxcb-render-util0-dev libxcb-shape0-dev libxcb-shm0-dev libxcb-sync-dev libxcb-xfixes0-dev
  libxcb-xinerama0-dev libxcb-xkb-dev libxcb-xinput-dev libxcb-glx0-dev libxrender-dev
  libxi-dev libxext-dev libsm-dev libice-dev libfontconfig1-dev libfreetype6-dev libgl-dev
  libegl-dev libdbus-1-dev libatspi2.0-dev)

store_inside_tools() {
  local arch=$1 native mirror security t dev=()
  native=$(dpkg --print-architecture)
  mirror=$(awk '$1 == "deb" { print $2; exit }' /etc/apt/sources.list)
  [ -n "$mirror" ] || { echo "store toolkit: the root's sources.list names no archive" >&2; return 1; }
  security=${PAYCLAUSE_SECURITY_ARCHIVE:?names no security archive}
  local r
  for r in "$store_toolkit_release" "$store_toolkit_bid_release"; do
    printf 'deb-src %s %s main\ndeb-src %s %s-updates main\ndeb-src %s %s-security main\n' \
      "$mirror" "$r" "$mirror" "$r" "$security" "$r"
  done > /etc/apt/sources.list.d/payclause-supported-sources.list
  local d
  for d in "${store_toolkit_system_dev[@]}"; do dev+=("$d:$arch"); done
  if [ "$arch" != "$native" ]; then
    dpkg --add-architecture "$arch"
    t=$(dpkg-architecture -a "$arch" -qDEB_HOST_MULTIARCH 2> /dev/null || true)
    dev+=("g++-${t:-aarch64-linux-gnu}")
  fi
  apt-get update -q
  apt-get install -y -q --no-install-recommends build-essential dpkg-dev cmake ninja-build meson \
    pkg-config bison python3 perl extra-cmake-modules xz-utils patchelf binutils "${dev[@]}"
}

# The newest version of a source package in the release and its updates and security suites.
store_source_versions() {
  apt-cache madison "$1" | awk -F' [|] ' -v s="^$(store_release_of "$1")(-updates|-security)?\$" '
    $3 ~ / Sources$/ { split($3, w, " "); split(w[2], r, "/"); if (r[1] ~ s) print $2 }'
}
store_source_version() {
  local version newest='' versions
  versions=$(store_source_versions "$1")
  for version in $versions; do
    if [ -z "$newest" ] || dpkg --compare-versions "$version" gt "$newest"; then newest=$version; fi
  done
  [ -n "$newest" ] || { echo "store toolkit: apt knows no source of $1 in $(store_release_of "$1")" >&2; return 1; }
  echo "$newest"
}

store_inside_key() {
  local arch=$1 s t
  for s in "${store_toolkit_sources[@]}"; do echo "$s $(store_source_version "$s")"; done
  t=$(dpkg-architecture -a "$arch" -qDEB_HOST_MULTIARCH)
  echo "$arch $t"
  dpkg-query -W -f='${db:Status-Abbrev} ${Package} ${Version} ${Architecture}\n' |
    awk '$1 == "ii" && $2 ~ /^(gcc|g\+\+|cpp|binutils|libc6-dev|libstdc\+\+|linux-libc-dev|cmake|meson|ninja-build|pkg-config|bison|perl|extra-cmake-modules)/'
  printf '%s\n' "${store_toolkit_system_dev[@]}" | sed "s/\$/:$arch/" |
    xargs dpkg-query -W -f='${Package} ${Version} ${Architecture}\n'
}

store_inside_build() {
  local arch=$1 prefix native t work log start=$SECONDS cross=() meson_cross=() cmake_cross=()
  prefix=$(store_toolkit_prefix "$arch")
  native=$(dpkg --print-architecture)
  t=$(dpkg-architecture -a "$arch" -qDEB_HOST_MULTIARCH)
  work=/work/store-toolkit-$arch
  log=$work/build.log
  rm -rf "$work" "$prefix"
  mkdir -p "$work/bin" "$prefix/lib" "$prefix/notices"
  step() { printf 'store toolkit %s: %s (%s s so far)\n' "$arch" "$1" "$((SECONDS - start))"; }
  failed() { echo "store toolkit $arch: $1 failed; the end of $log:" >&2; tail -n 40 "$log" >&2; return 1; }

  # The compilers every step calls, native and the cross one alike, each mapping the build
  # folder to a fixed name in what it writes (assertions' paths, debug names).
  local tool real
  for tool in gcc g++ "$t-gcc" "$t-g++"; do
    real=$(command -v "$tool") || continue
    printf '#!/bin/sh\nexec %s -ffile-prefix-map=%s=/usr/src/payclause-store "$@"\n' \
      "$(readlink -f "$real")" "$work" > "$work/bin/$tool"
    chmod +x "$work/bin/$tool"
  done
  export PATH=$work/bin:$PATH
  export PKG_CONFIG_PATH=$prefix/lib/pkgconfig
  if [ "$arch" != "$native" ]; then
    # The other processor's libraries are this root's own, through multiarch: its sysroot is /.
    export PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig:/usr/lib/$t/pkgconfig:/usr/share/pkgconfig
    export PKG_CONFIG_SYSROOT_DIR=/
    cross=(--host="$t")
    printf "[binaries]\nc = '%s-gcc'\ncpp = '%s-g++'\nar = '%s-ar'\nstrip = '%s-strip'\npkgconfig = 'pkg-config'\n[host_machine]\nsystem = 'linux'\ncpu_family = '%s'\ncpu = '%s'\nendian = 'little'\n" \
      "$t" "$t" "$t" "$t" "${t%%-*}" "${t%%-*}" > "$work/meson-cross.ini"
    meson_cross=(--cross-file "$work/meson-cross.ini")
    cmake_cross=(-DCMAKE_SYSTEM_NAME=Linux -DCMAKE_SYSTEM_PROCESSOR="${t%%-*}"
      -DCMAKE_C_COMPILER="$t-gcc" -DCMAKE_CXX_COMPILER="$t-g++" -DCMAKE_LIBRARY_ARCHITECTURE="$t"
      -DCMAKE_FIND_ROOT_PATH="$prefix")
  fi
  local cc=gcc
  [ ${#cross[@]} -eq 0 ] || cc=$t-gcc

  declare -A version
  local s
  for s in "${store_toolkit_sources[@]}"; do version[$s]=$(store_source_version "$s"); done
  local specs=()
  for s in "${store_toolkit_sources[@]}"; do specs+=("$s=${version[$s]}"); done
  step "sources: ${specs[*]}"
  (cd "$work" && apt-get source -q "${specs[@]}") >> "$log" 2>&1 || failed "apt-get source"
  src() { find "$work" -maxdepth 1 -type d -name "$1-*" | head -n 1; }
  for s in "${store_toolkit_sources[@]}"; do
    [ -n "$(src "$s")" ] || failed "unpacking $s"
    cp "$(src "$s")/debian/copyright" "$prefix/notices/$s-copyright"
  done

  local flags="-O2 -fstack-protector-strong"
  local auto=(--prefix="$prefix" --libdir="$prefix/lib" "${cross[@]}" --disable-static)
  step "zlib ${version[zlib]}"
  (cd "$(src zlib)" && CHOST=${cross:+$t} CC=$cc CFLAGS="$flags" ./configure --prefix="$prefix" &&
    make -j "$(nproc)" && make install) >> "$log" 2>&1 || failed "building zlib"
  rm -f "$prefix/lib/libz.a"
  step "libpng ${version[libpng1.6]}"
  (cd "$(src libpng1.6)" && ./configure "${auto[@]}" --disable-tools CFLAGS="$flags" \
    CPPFLAGS="-I$prefix/include" LDFLAGS="-L$prefix/lib" && make -j "$(nproc)" && make install) \
    >> "$log" 2>&1 || failed "building libpng"
  step "PCRE2 ${version[pcre2]}"
  (cd "$(src pcre2)" && ./configure "${auto[@]}" --disable-pcre2-8 --enable-pcre2-16 --enable-jit \
    CFLAGS="$flags" && make -j "$(nproc)" && make install) >> "$log" 2>&1 || failed "building PCRE2"
  local meson_common=(--prefix="$prefix" --libdir=lib --buildtype=release -Ddefault_library=shared
    "${meson_cross[@]}")
  step "HarfBuzz ${version[harfbuzz]}"
  (cd "$(src harfbuzz)" && meson setup build "${meson_common[@]}" -Dglib=disabled -Dgobject=disabled \
    -Dcairo=disabled -Dchafa=disabled -Dicu=disabled -Dgraphite2=disabled -Dfreetype=disabled \
    -Dtests=disabled -Dintrospection=disabled -Ddocs=disabled -Dutilities=disabled \
    -Dbenchmark=disabled && ninja -C build && ninja -C build install) >> "$log" 2>&1 ||
    failed "building HarfBuzz"
  step "xkbcommon ${version[libxkbcommon]}"
  (cd "$(src libxkbcommon)" && meson setup build "${meson_common[@]}" -Denable-x11=true \
    -Denable-wayland=false -Denable-docs=false -Denable-tools=false -Denable-xkbregistry=false \
    -Denable-bash-completion=false -Dxkb-config-root=/usr/share/X11/xkb \
    -Dx-locale-root=/usr/share/X11/locale && ninja -C build && ninja -C build install) \
    >> "$log" 2>&1 || failed "building xkbcommon"
  step "double-conversion ${version[double-conversion]}"
  (cd "$(src double-conversion)" && cmake -S . -B build "${cmake_cross[@]}" -DCMAKE_BUILD_TYPE=Release \
    -DBUILD_SHARED_LIBS=ON -DBUILD_TESTING=OFF -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_INSTALL_LIBDIR=lib && cmake --build build -j "$(nproc)" && cmake --install build) \
    >> "$log" 2>&1 || failed "building double-conversion"

  step "the decimal library (intelrdfpmath ${version[intelrdfpmath]})"
  # The by-value variant with explicit rounding and flags (libbidgcc000), built as Debian builds
  # it (position-independent, -O1).
  mkdir -p "$prefix/include"
  make -C "$(src intelrdfpmath)/LIBRARY" -j "$(nproc)" CC=$cc CC_NAME_INDEX=3 CC_INDEX=3 \
    _HOST_ARCH="${t%%-*}" CALL_BY_REF=0 GLOBAL_RND=0 GLOBAL_FLAGS=0 UNCHANGED_BINARY_FLAGS=0 \
    CFLAGS="-O1 -fPIC -fstack-protector-strong" >> "$log" 2>&1 || failed "building the decimal library"
  cp "$(src intelrdfpmath)/LIBRARY/libbid.a" "$prefix/lib/libbidgcc000.a"
  cp "$(src intelrdfpmath)"/LIBRARY/src/bid_conf.h "$(src intelrdfpmath)"/LIBRARY/src/bid_functions.h \
    "$prefix/include/"

  step "Qt's configure (qtbase ${version[qtbase-opensource-src]})"
  local qt=(-prefix "$prefix" -opensource -confirm-license -release -shared -nomake examples
    -nomake tests -no-glib -no-icu -no-zstd -no-libmd4c -no-libjpeg -no-openssl
    -no-feature-sql -no-sql-sqlite -no-mimetype-database -system-zlib -system-libpng -system-pcre
    -system-harfbuzz -system-doubleconversion -system-freetype -fontconfig -qpa xcb -xcb
    -xcb-xlib -dbus-linked -accessibility -opengl desktop -no-eglfs -no-linuxfb -no-kms
    -no-directfb -no-use-gold-linker -pkg-config -I "$prefix/include" -L "$prefix/lib")
  [ ${#cross[@]} -eq 0 ] ||
    qt+=(-xplatform "linux-${t%%-*}-gnu-g++" -device-option "CROSS_COMPILE=$t-")
  mkdir -p "$work/qt-build"
  (cd "$work/qt-build" && MAKEFLAGS=-j$(nproc) "$(src qtbase-opensource-src)/configure" "${qt[@]}" \
    QMAKE_CFLAGS="$flags" QMAKE_CXXFLAGS="$flags" QMAKE_LFLAGS="-Wl,--as-needed -Wl,-rpath-link,$prefix/lib") >> "$log" 2>&1 || failed "Qt's configure"
  local used
  for used in 'Using system zlib' 'Using system libpng' 'Using system PCRE2' \
    'Using system HarfBuzz' 'Using system DoubleConversion' 'Using system FreeType' \
    'Qt D-Bus directly linked to libdbus' 'Accessibility' 'Fontconfig' 'xkbcommon-x11' \
    'GLX Plugin' 'EGL-X11 Plugin'; do
    grep -q "^ *$used \.* yes\$" "$work/qt-build/config.summary" || failed "Qt's configure, with $used"
  done
  for used in GLib ICU; do
    grep -q "^ *$used \.* no\$" "$work/qt-build/config.summary" || failed "Qt's configure, without $used"
  done
  ! grep -q 'Disabling X11 Accessibility Bridge' "$work/qt-build/config.summary" ||
    failed "Qt's configure, with the screen reader's bridge"
  cp "$work/qt-build/config.summary" "$prefix/qt-config.summary"
  printf '%s\n' "${qt[*]}" | sed "s|$prefix|PREFIX|g" > "$prefix/qt-configure-line.txt"
  step "Qt's build"
  # Qt's own tools that run during its build find the libraries above (Qt gives its own
  # libraries no run path).
  LD_LIBRARY_PATH=$prefix/lib make -C "$work/qt-build" -j "$(nproc)" >> "$log" 2>&1 || failed "building Qt"
  make -C "$work/qt-build" install >> "$log" 2>&1 || failed "installing Qt"
  cp "$(src qtbase-opensource-src)"/LICENSE.LGPL3 "$(src qtbase-opensource-src)"/LICENSE.GPL3 \
    "$prefix/notices/"

  # The input-method plugins, against this Qt, into its plugin folder (Qt's D-Bus tools, which
  # their builds run, find its libraries).
  local qt_cmake=(-DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_BUILD_TYPE=Release
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" "${cmake_cross[@]}")
  step "fcitx 4's Qt plugin (fcitx-qt5 ${version[fcitx-qt5]})"
  (cd "$(src fcitx-qt5)" && export LD_LIBRARY_PATH=$prefix/lib && cmake -S . -B build "${qt_cmake[@]}" -DENABLE_QT5=ON -DENABLE_QT6=OFF \
    -DENABLE_LIBRARY=OFF && cmake --build build -j "$(nproc)") >> "$log" 2>&1 ||
    failed "building fcitx-qt5's plugin"
  install -D -m 644 "$(src fcitx-qt5)/build/qt5/platforminputcontext/libfcitxplatforminputcontextplugin.so" \
    "$prefix/plugins/platforminputcontexts/libfcitxplatforminputcontextplugin.so"
  step "fcitx5's Qt plugin (fcitx5-qt ${version[fcitx5-qt]})"
  (cd "$(src fcitx5-qt)" && export LD_LIBRARY_PATH=$prefix/lib && cmake -S . -B build "${qt_cmake[@]}" -DENABLE_QT4=OFF -DENABLE_QT5=ON \
    -DENABLE_QT6=OFF -DENABLE_X11=ON -DBUILD_ONLY_PLUGIN=ON && cmake --build build -j "$(nproc)") \
    >> "$log" 2>&1 || failed "building fcitx5-qt's plugin"
  install -D -m 644 "$(find "$(src fcitx5-qt)/build" -name libfcitx5platforminputcontextplugin.so | head -n 1)" \
    "$prefix/plugins/platforminputcontexts/libfcitx5platforminputcontextplugin.so"

  # Each library, plugin and tool finds the toolkit's libraries beside it, wherever the prefix
  # is copied (a program linked against it, whose run path reaches only the libraries it
  # names itself, runs; the package sets its own run paths again).
  step "run paths"
  local f
  for f in "$prefix"/lib/*.so.*; do
    [ -L "$f" ] || patchelf --force-rpath --set-rpath '$ORIGIN' "$f"
  done
  for f in "$prefix"/plugins/*/*.so; do patchelf --force-rpath --set-rpath '$ORIGIN/../../lib' "$f"; done
  for f in "$prefix"/bin/*; do
    if readelf -d "$f" 2> /dev/null | grep -q 'NEEDED.*libQt5'; then
      patchelf --force-rpath --set-rpath '$ORIGIN/../lib' "$f"
    fi
  done

  # What each source gave to what a package may ship (lib/ and plugins/), for its licences and
  # bill: name, Debian source, version, copyright file, the files.
  {
    printf 'Qt\tqtbase-opensource-src\t%s\tqtbase-opensource-src-copyright\tlibQt5* plugins/platforms/* plugins/xcbglintegrations/* plugins/platforminputcontexts/libibus* plugins/platforminputcontexts/libcompose*\n' "${version[qtbase-opensource-src]}"
    printf 'zlib\tzlib\t%s\tzlib-copyright\tlibz.so*\n' "${version[zlib]}"
    printf 'libpng\tlibpng1.6\t%s\tlibpng1.6-copyright\tlibpng16.so*\n' "${version[libpng1.6]}"
    printf 'PCRE2\tpcre2\t%s\tpcre2-copyright\tlibpcre2-16.so*\n' "${version[pcre2]}"
    printf 'HarfBuzz\tharfbuzz\t%s\tharfbuzz-copyright\tlibharfbuzz.so*\n' "${version[harfbuzz]}"
    printf 'double-conversion\tdouble-conversion\t%s\tdouble-conversion-copyright\tlibdouble-conversion.so*\n' "${version[double-conversion]}"
    printf 'xkbcommon\tlibxkbcommon\t%s\tlibxkbcommon-copyright\tlibxkbcommon.so* libxkbcommon-x11.so*\n' "${version[libxkbcommon]}"
    printf "fcitx 4's Qt plugin\tfcitx-qt5\t%s\tfcitx-qt5-copyright\tplugins/platforminputcontexts/libfcitxplatforminputcontextplugin.so\n" "${version[fcitx-qt5]}"
    printf "fcitx5's Qt plugin\tfcitx5-qt\t%s\tfcitx5-qt-copyright\tplugins/platforminputcontexts/libfcitx5platforminputcontextplugin.so\n" "${version[fcitx5-qt]}"
    printf "the decimal library\tintelrdfpmath\t%s\tintelrdfpmath-copyright\t-\n" "${version[intelrdfpmath]}"
  } > "$prefix/libraries.tsv"
  rm -rf "$work"
  step "done"
  echo "store toolkit $arch: built inside the root in $((SECONDS - start)) s"
}

# --- On the host --------------------------------------------------------------------------------

# Only a prefix with every file that the package's build, its licences and its bill take from
# it is complete.
store_toolkit_files=(lib/libQt5Core.so.5 lib/libQt5Gui.so.5 lib/libQt5Widgets.so.5
  lib/libQt5DBus.so.5 lib/libQt5XcbQpa.so.5 lib/libQt5Test.so.5 lib/cmake/Qt5/Qt5Config.cmake
  bin/moc plugins/platforms/libqxcb.so
  plugins/platforminputcontexts/libfcitxplatforminputcontextplugin.so
  plugins/platforminputcontexts/libfcitx5platforminputcontextplugin.so
  plugins/platforminputcontexts/libibusplatforminputcontextplugin.so
  lib/libbidgcc000.a include/bid_functions.h libraries.tsv notices/LICENSE.LGPL3
  notices/LICENSE.GPL3 qt-configure-line.txt)

store_toolkit_tools() {
  logged "$roots_work/$1-toolkit-tools-$2.log" "the $2 toolkit's tools in the root" \
    in_root "$1" "PAYCLAUSE_SECURITY_ARCHIVE=$roots_security bash packaging/uos-store/toolkit.sh --inside tools $2"
}

store_toolkit_key() {
  local inputs clone=$roots_work/$1/work/payclause/packaging/uos-store
  inputs=$(in_root "$1" "bash packaging/uos-store/toolkit.sh --inside key $2") ||
    fail "the store toolkit's key for $2"
  # The recipe is what runs inside the root (above the host's part), as committed: its
  # commands, not its comments.
  { echo "$inputs"; sed '/^# --- On the host/,$d' "$clone/toolkit.sh" | grep -v '^ *#'; } |
    sha256sum | cut -c1-16
}

store_toolkit() {
  local name=$1 arch=$2 key
  key=$(store_toolkit_key "$name" "$arch") || exit 1
  roots_cached_build "$name" "store toolkit $arch" "$key" \
    "${PAYCLAUSE_CACHE:-$HOME/.cache/payclause}/store-toolkit-$arch-$key" \
    "$(store_toolkit_prefix "$arch")" "bash packaging/uos-store/toolkit.sh --inside build $arch" \
    "${store_toolkit_files[@]}"
  rm -f "$roots_work/$name$(store_toolkit_prefix "$arch")/.complete"
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  cd "$(dirname "$0")/../.."
  case "${1:-}" in
    --inside)
      [ $# -eq 3 ] || { echo "store toolkit: --inside tools | key | build ARCH" >&2; exit 2; }
      case $2 in
        tools) store_inside_tools "$3" ;;
        key) store_inside_key "$3" ;;
        build) store_inside_build "$3" ;;
        *) echo "store toolkit: --inside tools | key | build ARCH, not $2" >&2; exit 2 ;;
      esac
      exit ;;
  esac
  prefix=store-toolkit
  source scripts/lib.sh
  source packaging/roots.sh
  key_only=
  if [ "${1:-}" = --key ]; then
    [ $# -eq 2 ] || fail "usage: packaging/uos-store/toolkit.sh --key ARCH"
    key_only=1
    shift
  fi
  arches=("$@")
  [ ${#arches[@]} -gt 0 ] || read -ra arches <<< "$(store_processors)"
  roots_init
  trap roots_cleanup EXIT
  new_root toolkit "$(releases_with store-built)"
  for arch in "${arches[@]}"; do
    store_toolkit_tools toolkit "$arch"
    if [ -n "$key_only" ]; then
      store_toolkit_key toolkit "$arch"
    else
      store_toolkit toolkit "$arch"
    fi
  done
fi
