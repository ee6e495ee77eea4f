# SPDX-FileCopyrightText: 2026 The payclause developers
# SPDX-License-Identifier: MIT
# The build of the store package's toolkit for one processor, inside the Debian 11 root, from
# the sources that packaging/uos-store/toolkit.sh names (store_toolkit_sources, at the
# versions store_source_version finds): each library, Qt, the input-method plugins, their run
# paths and libraries.tsv. Sourced by toolkit.sh, whose key covers these commands too.
#   store_inside_build ARCH   the toolkit in its prefix (store_toolkit_prefix ARCH)

store_inside_build() {
  local arch=$1 prefix native t work log start=$SECONDS cross=() meson_cross=() cmake_cross=()
  prefix=$(store_toolkit_prefix "$arch")
  native=$(dpkg --print-architecture)
  t=$(store_triplet "$arch") || return 1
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
