#!/usr/bin/env bash
# The build for the 信创 desks (统信 UOS V20, deepin 20, 银河麒麟 Kylin V10), whose bases are older
# than any Debian release the Debian packages serve: a package in the UOS/deepin app store's
# layout that carries its own Qt 5.15 (Debian 11's, the oldest the archive serves) and runs
# where glibc is 2.28 and the system's Qt is 5.11 or absent. Made in a brand-new Debian 11 root
# (packaging/roots.sh), for each processor it builds:
#   dist/org.payclause.payclause_VERSION.0_ARCH.deb
# with its whole test suite run there, and checks it (the layout, every ELF file's version
# references and the libraries it leaves to the system, lintian with the tags of the store's
# layout explained in packaging/uos-store/lintian.tags); and the menu package for other desktops,
#   dist/org.payclause.payclause-menu_VERSION.0_all.deb
#
#   build.sh                     all of it, for the processors packaging/releases gives the
#                                optbuild release (amd64 and arm64; needs root, for the
#                                roots): each built in a brand-new Debian 11 root, checked, and
#                                tried: this machine's one installed with apt on brand-new roots
#                                of the optinstall releases, with the typical run and Chinese
#                                typed through each input method; another processor's in a
#                                Debian 11 root through multiarch, its program under qemu, with
#                                the typical run
#   build.sh --tools             install what it needs on this machine, and stop
#   build.sh --inside build ARCH in the Debian 11 root: build, lay out, make the package, and
#                                the whole test suite, under qemu for another processor
#   build.sh --check DEB         the checks of one package, on this machine
#   build.sh --inside try DEB    in a brand-new root: the package installed and used
set -euo pipefail
cd "$(dirname "$0")/../.."
top=$PWD
prefix=uos-store
source scripts/lib.sh
source tests/e2e/xvfb.sh
source tests/e2e/window.sh

id=org.payclause.payclause
opt=/opt/apps/$id

# What a shipped file may leave to the system: libraries that Debian 10 and Ubuntu 20.04 have
# under the same SONAME, and whose packages keep their names from there to Debian 13: glibc, the
# C and C++ runtime of GCC (their version references are checked below), the X11 and xcb client
# libraries, GL, fontconfig, freetype and D-Bus. Everything else is shipped.
system_libraries='^(libc\.so\.6|libm\.so\.6|libdl\.so\.2|libpthread\.so\.0|librt\.so\.1|ld-linux-[a-z0-9_-]+\.so\.[12]|libstdc\+\+\.so\.6|libgcc_s\.so\.1|libX11\.so\.6|libX11-xcb\.so\.1|libXrender\.so\.1|libXext\.so\.6|libSM\.so\.6|libICE\.so\.6|libxcb(-[a-z-]+)?\.so\.[0-9]+|libGL\.so\.1|libEGL\.so\.1|libfontconfig\.so\.1|libfreetype\.so\.6|libdbus-1\.so\.3)$'
# The highest version references Debian 10 (glibc 2.28, GCC 8) meets.
limits=(--limit GLIBC=2.28 --limit GLIBCXX=3.4.25 --limit CXXABI=1.3.11)

# The Qt plugins it carries: the X11 platform and its GL integrations, and the input-method
# plugins of fcitx 4 (UOS V20, Kylin V10, with Sogou), ibus, and Qt's compose-key one, in
# files/plugins; fcitx5's (deepin 23/25) in files/libexec, the program's own folder.
# Both fcitx plugins answer to QT_IM_MODULE=fcitx, the value fcitx 4 desktops set; Qt takes
# the first plugin that has a key, looking in its plugin folder before the program's, so
# fcitx means fcitx 4's plugin, and fcitx5 (QT_IM_MODULE=fcitx5) fcitx5's. In one folder
# fcitx5's would come first by name, and fcitx 4 would get no input at all.
plugins=(platforms/libqxcb.so xcbglintegrations/libqxcb-glx-integration.so
  xcbglintegrations/libqxcb-egl-integration.so
  platforminputcontexts/libfcitxplatforminputcontextplugin.so
  platforminputcontexts/libibusplatforminputcontextplugin.so
  platforminputcontexts/libcomposeplatforminputcontextplugin.so)
app_plugins=(platforminputcontexts/libfcitx5platforminputcontextplugin.so)

version=$(project_version)
store_version=$version.0 # MAJOR.MINOR.PATCH.BUILD, digits only, as the store asks

# --- In the Debian 11 root ----------------------------------------------------------------

# The program's link flags for ARCH, the package's and the test suite's alike: libstdc++'s
# std::pmr object (taken out of libstdc++.a by inside) and the symbols it exports.
link_flags() {
  echo "$top/build-xinchuang-$1/memory_resource.o -Wl,--dynamic-list=$top/packaging/uos-store/exports.list"
}

inside() {
  local arch=$1 native t libdir build stage files qtplugins
  native=$(dpkg --print-architecture)
  install_missing dpkg-dev
  t=$(dpkg-architecture -a "$arch" -qDEB_HOST_MULTIARCH)
  local cross=()
  if [ "$arch" != "$native" ]; then
    dpkg --add-architecture "$arch"
    lib_updated=
    cross=(-DCMAKE_TOOLCHAIN_FILE="$top/cmake/toolchains/linux-cross.cmake" -DPAYCLAUSE_CROSS="$t")
    install_missing "g++-$t" qemu-user-static
  fi
  install_missing build-essential cmake scdoc patchelf python3 file binutils \
    qtbase5-dev-tools "qtbase5-dev:$arch" "libintelrdfpmath-dev:$arch" \
    "fcitx-frontend-qt5:$arch" "fcitx5-frontend-qt5:$arch"
  libdir=/usr/lib/$t
  qtplugins=$libdir/qt5/plugins

  stage "build for $arch"
  build=$top/build-xinchuang-$arch
  rm -rf "$build"
  # Debian 11's Qt 5.15.2 uses std::pmr::monotonic_buffer_resource, whose out-of-line parts
  # came with the libstdc++ of GCC 9 and 10 (GLIBCXX_3.4.26 and 3.4.28), newer than Debian
  # 10's GCC 8. The program carries them itself: libstdc++'s own object for them, linked in
  # statically, its std::pmr symbols exported (packaging/uos-store/exports.list) so that Qt's
  # references bind to the program's copy, on every system alike. lower_references below then
  # asks libstdc++ only for its oldest version for those symbols.
  local cxx=g++ pmr=$build/memory_resource.o # the object link_flags names
  [ ${#cross[@]} -eq 0 ] || cxx=$t-g++
  mkdir -p "$build"
  (cd "$build" && ar x "$($cxx -print-file-name=libstdc++.a)" memory_resource.o)
  [ -s "$pmr" ] || fail "libstdc++.a has no memory_resource.o"
  # Debian 11's CMake (3.18) reads no presets, so the one configuration is written out here.
  cmake -S . -B "$build" "${cross[@]}" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
    -DCMAKE_EXE_LINKER_FLAGS="$(link_flags "$arch")" \
    > "$build/configure.log" 2>&1 || { cat "$build/configure.log"; fail "configure"; }
  logged "$build/build.log" build cmake --build "$build" -j "$(nproc)" --target payclause

  stage "the $opt tree for $arch"
  stage=$build/package
  files=$stage$opt/files
  mkdir -p "$files/bin" "$files/libexec" "$files/lib" "$files/doc/licenses" "$stage/DEBIAN"
  install -m 755 "$build/src/payclause" "$files/libexec/payclause"
  local strip=strip
  [ ${#cross[@]} -eq 0 ] || strip=$t-strip
  "$strip" --strip-unneeded "$files/libexec/payclause"
  local p
  for p in "${plugins[@]}"; do
    install -D -m 644 "$qtplugins/$p" "$files/plugins/$p"
  done
  for p in "${app_plugins[@]}"; do
    install -D -m 644 "$qtplugins/$p" "$files/libexec/$p"
  done
  # Every library these need, found as the loader would, that the system does not give.
  local queue=() seen=" " lib path f needed
  mapfile -t queue < <(find "$files/libexec" "$files/plugins" -type f \( -name payclause -o -name '*.so' \))
  while [ ${#queue[@]} -gt 0 ]; do
    f=${queue[0]}
    queue=("${queue[@]:1}")
    needed=$(python3 packaging/uos-store/elf-versions.py needed "$f") ||
      fail "the libraries that $(basename "$f") needs could not be read"
    for lib in $needed; do
      [[ $seen == *" $lib "* ]] && continue
      seen+="$lib "
      [[ $lib =~ $system_libraries ]] && continue
      path=$libdir/$lib
      [ -e "$path" ] || path=/lib/$t/$lib
      [ -e "$path" ] || fail "$lib, which $(basename "$f") needs, is not in $libdir"
      install -m 644 "$(readlink -f "$path")" "$files/lib/$lib"
      queue+=("$files/lib/$lib")
    done
  done
  lower_references "$arch" "$files"
  # Each file finds the libraries beside it, before any of the system's or LD_LIBRARY_PATH's
  # (DT_RPATH, which the loader takes before LD_LIBRARY_PATH, unlike DT_RUNPATH).
  patchelf --force-rpath --set-rpath '$ORIGIN/../lib' "$files/libexec/payclause"
  for f in "$files"/lib/*; do patchelf --force-rpath --set-rpath '$ORIGIN' "$f"; done
  for f in "$files"/plugins/*/* "$files"/libexec/*/*.so; do
    patchelf --force-rpath --set-rpath '$ORIGIN/../../lib' "$f"
  done
  # Qt's own paths: its plugins are those beside the program, not those of the system's Qt
  # that this Qt was built to look in.
  printf '[Paths]\nPrefix=..\nPlugins=plugins\n' > "$files/libexec/qt.conf"
  # The command the menu starts: the program, with no plugin search of the desktop's own
  # (QT_PLUGIN_PATH, QT_QPA_PLATFORM_PLUGIN_PATH), which would reach plugins of the system's
  # Qt, built for another Qt version; a theme a desktop names (QT_QPA_PLATFORMTHEME) is then
  # looked for among this Qt's own plugins only, and not found, so Qt's own look is used.
  cat > "$files/bin/payclause" << EOF
#!/bin/sh
unset QT_PLUGIN_PATH QT_QPA_PLATFORM_PLUGIN_PATH
exec $opt/files/libexec/payclause "\$@"
EOF
  chmod 755 "$files/bin/payclause"

  entries "$stage$opt"
  docs "$arch" "$files"
  control "$arch" "$stage" "$files"
  mkdir -p dist
  dpkg-deb --root-owner-group -Zxz --build "$stage" "dist/${id}_${store_version}_$arch.deb" > /dev/null
  echo "$prefix: made dist/${id}_${store_version}_$arch.deb"
}

# suite_inside ARCH: (in the Debian 11 root, after the build) the whole test suite, built the
# same way against the same Qt, run natively or, for another processor, under qemu-user, the
# tests that start the program driven from the native suite's drivers (as for the Debian
# packages' foreign suites). Debian 11's CMake reads no presets: the configurations
# are written out here.
suite_inside() {
  local arch=$1 native t build drivers cross=()
  native=$(dpkg --print-architecture)
  t=$(dpkg-architecture -a "$arch" -qDEB_HOST_MULTIARCH)
  # The test suite's own needs (debian/control's <!nocheck> build dependencies, by Debian
  # 11's names: dbus-daemon is in dbus there).
  install_missing xvfb xauth xdotool at-spi2-core dbus python3-pyatspi x11-xserver-utils \
    fonts-wqy-microhei "libxcb1-dev:$arch"
  if [ "$arch" != "$native" ]; then
    # The drivers are those of the native suite, built before in this root (Debian 11's
    # decimal library cannot be installed for two processors at once).
    drivers=$top/build-xinchuang-tests-$native/tests
    [ -x "$drivers/test_process" ] || fail "no native suite's drivers in $drivers (build $native first)"
    cross=(-DCMAKE_TOOLCHAIN_FILE="$top/cmake/toolchains/linux-cross.cmake" -DPAYCLAUSE_CROSS="$t"
      -DPAYCLAUSE_HOST_TESTS="$drivers")
  fi
  stage "the $arch test suite$([ ${#cross[@]} -eq 0 ] || echo ' under qemu'), against Debian 11's Qt"
  build=$top/build-xinchuang-tests-$arch
  cmake -S . -B "$build" "${cross[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$(preset_value tests CMAKE_CXX_FLAGS_RELWITHDEBINFO)" -DCMAKE_EXE_LINKER_FLAGS="$(link_flags "$arch")" > "$build.log" 2>&1 &&
    cmake --build "$build" -j "$(nproc)" >> "$build.log" 2>&1 ||
    { tail -n 40 "$build.log"; fail "the $arch test suite's build"; }
  local status=0
  (cd "$build" && ctest --output-on-failure) || status=$?
  test_skips "$build/Testing/Temporary/LastTest.log" "$arch on Debian 11$([ ${#cross[@]} -eq 0 ] || echo ' under qemu')"
  return "$status"
}

# The one change made to the libraries taken from Debian 11: which version some references
# ask for. Only the version a symbol is bound to changes, never the code that runs.
#  - libm's pow, exp, log (and log2, exp2): Debian 11's libraries ask for their GLIBC_2.29
#    versions. glibc 2.29 gave these new versions only to drop the wrapper that handled the
#    old SVID error conventions (_LIB_VERSION, matherr), which new programs can no longer
#    choose since glibc 2.27; the old versions compute with the same code (glibc 2.28 brought
#    it) and return the same result for every argument. So they are asked for by the oldest
#    version of the library that has them (GLIBC_2.2.5 on amd64, 2.17 on arm64), which every
#    glibc, 2.28 included, has.
#  - libstdc++'s std::pmr symbols (GLIBCXX_3.4.26, 3.4.28): the program defines them itself
#    (the build above), and the loader binds Qt's references to the program first; they are
#    asked of libstdc++ by its oldest version, GLIBCXX_3.4, which every libstdc++ has.
lower_references() {
  local arch=$1 files=$2 base f pmr
  case "$arch" in
    amd64) base=2.2.5 ;;
    arm64) base=2.17 ;;
    *) fail "no glibc base version known for $arch" ;;
  esac
  pmr=$(nm -D --defined-only "$files/libexec/payclause" | awk '$3 ~ /^_Z(TV|TI|TS)?NSt3pmr/ { print $3 }' |
    paste -sd, -)
  [ -n "$pmr" ] || fail "the program exports no std::pmr symbol"
  for f in "$files"/lib/* "$files"/plugins/*/* "$files"/libexec/*/*.so; do
    python3 packaging/uos-store/elf-versions.py lower --to GLIBC=$base --only pow,exp,log,log2,exp2 \
      --from GLIBC_2.29 "$f"
    python3 packaging/uos-store/elf-versions.py lower --to GLIBCXX=3.4 --only "$pmr" \
      --from GLIBCXX_3.4.26,GLIBCXX_3.4.28 "$f"
  done
}

# entries/: the menu entry and its icons, named by the appid.
entries() {
  local dir=$1 sizes size
  sizes=$(icon_sizes)
  mkdir -p "$dir/entries/applications" "$dir/entries/icons/hicolor/scalable/apps"
  sed -e "s|^Exec=.*|Exec=$opt/files/bin/payclause|" -e "s|^Icon=.*|Icon=$id|" \
    "data/$id.desktop" > "$dir/entries/applications/$id.desktop"
  for size in $sizes; do
    install -D -m 644 "data/icons/$size.png" "$dir/entries/icons/hicolor/${size}x$size/apps/$id.png"
  done
  install -m 644 data/payclause.svg "$dir/entries/icons/hicolor/scalable/apps/$id.svg"
}

# The package that has a file of that name in the build's folders ($t: its triplet).
package_of() { dpkg -S "*/$1" 2> /dev/null | grep -E ": (/usr)?/lib/$t/" | head -n 1 | cut -d: -f1 || true; }

# files/doc/: payclause's copyright and changelog, and the copyright and licenses of every
# library shipped, with where Qt's source is.
docs() {
  local arch=$1 files=$2 lib pkg pkgs=()
  install -m 644 debian/copyright "$files/doc/copyright"
  gzip -9n < debian/changelog > "$files/doc/changelog.gz"
  for lib in "$files"/lib/* "$files"/plugins/*/* "$files"/libexec/*/*.so; do
    pkg=$(package_of "$(basename "$lib")")
    [ -n "$pkg" ] || fail "no package has $(basename "$lib")"
    pkgs+=("$pkg")
  done
  local qtsource qtversion
  for pkg in $(printf '%s\n' "${pkgs[@]}" | sort -u); do
    install -m 644 "/usr/share/doc/$pkg/copyright" "$files/doc/licenses/$pkg.copyright"
  done
  install -m 644 /usr/share/common-licenses/LGPL-3 "$files/doc/licenses/LGPL-3"
  install -m 644 /usr/share/common-licenses/GPL-3 "$files/doc/licenses/GPL-3"
  qtsource=$(dpkg-query -W -f='${source:Package}' "libqt5core5a:$arch")
  qtversion=$(dpkg-query -W -f='${source:Version}' "libqt5core5a:$arch")
  cat > "$files/doc/licenses/Qt-source.txt" << EOF
The Qt 5 libraries and plugins in files/lib and files/plugins are Debian 11's, unchanged but
for the version their references to glibc's libm and libstdc++ ask for, and the folder they
look in for the libraries beside them. They are under the GNU Lesser General Public License,
version 3 (LGPL-3, which adds to GPL-3, both here); the copyright of each is in the
.copyright file of its Debian package. Their source is Debian's source package
$qtsource, version $qtversion (apt-get source $qtsource=$qtversion on a Debian 11 system,
or from Debian's snapshot archive), and the input-method plugins' that of the packages named
in fcitx-frontend-qt5.copyright and fcitx5-frontend-qt5.copyright. To use a Qt of your own,
put its libraries of the same names in files/lib.
EOF
}

# DEBIAN/control (and md5sums), with the system libraries the files need as dependencies.
# Written here, not by dpkg-shlibdeps: it names the build root's packages, Debian 11's, where
# the desks' own bases differ (libgcc-s1 alone, where Debian 10, under UOS V20 and deepin 20,
# and Ubuntu 20.04 have libgcc1), and it has no dependency information for the libraries in
# files/lib, which no package has. The floors are those of the oldest desk, which the
# version references were lowered to and checked against (check).
control() {
  local arch=$1 stage=$2 files=$3 lib pkg deps=() size needed
  needed=$(find "$files" -type f \( -name '*.so*' -o -path '*/libexec/payclause' \) \
    -exec python3 packaging/uos-store/elf-versions.py needed {} + | sort -u) ||
    fail "the libraries that the package's files need could not be read"
  [ -n "$needed" ] || fail "the package's files need no library at all: none was read"
  for lib in $needed; do
    [ -e "$files/lib/$lib" ] && continue
    pkg=$(package_of "$lib")
    [ -n "$pkg" ] || fail "no package has $lib"
    case "$pkg" in
      libc6) pkg='libc6 (>= 2.28)' ;;
      libgcc-s1) pkg='libgcc-s1 | libgcc1' ;; # libgcc1 in Debian 10 and Ubuntu 20.04
      libstdc++6) pkg='libstdc++6 (>= 8)' ;;
    esac
    deps+=("$pkg")
  done
  size=$(du -sk --apparent-size "$stage/opt" | cut -f1)
  cat > "$stage/DEBIAN/control" << EOF
Package: $id
Version: $store_version
Architecture: $arch
Maintainer: The payclause developers <payclause@example.org>
Installed-Size: $size
Depends: $(printf '%s\n' "${deps[@]}" | sort -u | paste -sd, - | sed 's/,/, /g')
Recommends: fonts-wqy-microhei | fonts-noto-cjk
Section: utils
Priority: optional
Homepage: https://payclause.example.org/
Description: contract payment clauses with amounts in upper-case words
 payclause is a small desktop tool for the people who write Chinese
 contracts. Given a contract amount, an optional tax rate, the percentage of
 each payment installment and a clause template, it splits the amount into
 installments exact to the fen, writes each amount in financial upper-case
 words, computes the tax-exclusive amount and the tax, and fills the clause
 in once per installment, ready to paste into the contract.
 .
 This package is laid out for the UOS and deepin app store and carries its
 own Qt 5.15, for systems as old as UOS V20, deepin 20 and Kylin V10.
EOF
  cat > "$stage$opt/info" << EOF
{
  "appid": "$id",
  "name": "合同金额大小写转换",
  "version": "$store_version",
  "arch": ["$arch"],
  "permissions": {
    "autostart": false,
    "notification": false,
    "trayicon": false,
    "clipboard": false,
    "account": false,
    "bluetooth": false,
    "camera": false,
    "audio_record": false,
    "installed_apps": false
  }
}
EOF
  (cd "$stage" && find opt -type f -print0 | sort -z | xargs -0 md5sum > DEBIAN/md5sums)
}

# The menu entry for desktops that do not read /opt/apps/*/entries (Kylin's UKUI, GNOME, KDE,
# Xfce...): a second package, not for the store, of symlinks from the places the freedesktop
# menu and icon theme standards name to the store package's own entries/. dpkg's
# triggers of those folders (desktop-file-utils, the icon caches) take them in; the store
# package stays as the store asks. The Debian package payclause has its entry under the same
# desktop file ID (it is the same program), so the two do not go together.
menu_package() {
  local stage=$1 deb=$2 size f files=() sizes
  sizes=$(icon_sizes)
  rm -rf "$stage"
  mkdir -p "$stage/DEBIAN" "$stage/usr/share/doc/$id-menu"
  for size in $sizes; do files+=("icons/hicolor/${size}x$size/apps/$id.png"); done
  for f in "applications/$id.desktop" "${files[@]}" "icons/hicolor/scalable/apps/$id.svg"; do
    mkdir -p "$stage/usr/share/$(dirname "$f")"
    ln -s "$opt/entries/$f" "$stage/usr/share/$f"
  done
  install -m 644 debian/copyright "$stage/usr/share/doc/$id-menu/copyright"
  gzip -9n < debian/changelog > "$stage/usr/share/doc/$id-menu/changelog.gz"
  size=$(du -sk --apparent-size "$stage/usr" | cut -f1)
  cat > "$stage/DEBIAN/control" << EOF
Package: $id-menu
Version: $store_version
Architecture: all
Maintainer: The payclause developers <payclause@example.org>
Installed-Size: $size
Depends: $id (= $store_version)
Conflicts: payclause
Section: utils
Priority: optional
Multi-Arch: foreign
Homepage: https://payclause.example.org/
Description: menu entry of the payclause package laid out for the app store
 payclause is a small desktop tool for the people who write Chinese
 contracts: it splits a contract amount into payment installments and
 writes the payment clause, with every amount in upper-case words.
 .
 The package org.payclause.payclause keeps its menu entry under
 /opt/apps/org.payclause.payclause/entries, where the UOS and deepin desktops
 find it. This package puts it where other desktops look, such as Kylin's.
EOF
  (cd "$stage" && find usr -type f -print0 | sort -z | xargs -0 md5sum > DEBIAN/md5sums)
  dpkg-deb --root-owner-group -Zxz --build "$stage" "$deb" > /dev/null
  echo "$prefix: made $deb"
}

# --- Checks of a package, on any machine --------------------------------------------------

check_tools=(lintian desktop-file-utils python3 binutils)

check() {
  local deb=$1 out arch root dir f said sizes size
  [ -f "$deb" ] || fail "no package $deb"
  sizes=$(icon_sizes)
  install_missing "${check_tools[@]}"
  out=$(mktemp -d)
  trap 'rm -rf "$out"' RETURN
  arch=$(dpkg-deb -f "$deb" Architecture)
  stage "$(basename "$deb"): the store's layout"
  # The version agrees in the control file, info and the file's name.
  [ "$(dpkg-deb -f "$deb" Package)" = "$id" ] || fail "the package is not named $id"
  [ "$(dpkg-deb -f "$deb" Version)" = "$store_version" ] || fail "control's version is not $store_version"
  [ "$(basename "$deb")" = "${id}_${store_version}_$arch.deb" ] || fail "file name $(basename "$deb")"
  # Its dependencies are the system's own libraries (not a cross toolchain's).
  ! dpkg-deb -f "$deb" Depends | grep -q -- -cross || fail "Depends: $(dpkg-deb -f "$deb" Depends)"
  # No maintainer script: the control archive holds the control file and md5sums only.
  dpkg-deb -e "$deb" "$out/control"
  said=$(ls "$out/control" | paste -sd' ' -)
  [ "$said" = "control md5sums" ] || fail "control archive has: $said"
  root=$out/root
  dpkg-deb -x "$deb" "$root"
  dir=$root$opt
  said=$(cd "$root" && find . -mindepth 1 -maxdepth 3 | sort | paste -sd' ' -)
  [ "$said" = "./opt ./opt/apps ./opt/apps/$id" ] || fail "files outside $opt: $said"
  python3 - "$dir/info" "$id" "$store_version" "$arch" << 'PY' || fail "info"
import json, sys
info = json.load(open(sys.argv[1], encoding="utf-8"))
_, _, appid, version, arch = sys.argv
assert info["appid"] == appid, info["appid"]
assert info["version"] == version, info["version"]
assert info["arch"] == [arch], info["arch"]
assert info["name"], "no name"
keys = {"autostart", "notification", "trayicon", "clipboard", "account", "bluetooth",
        "camera", "audio_record", "installed_apps"}
assert set(info["permissions"]) == keys, sorted(info["permissions"])
assert not any(info["permissions"].values()), info["permissions"]
PY
  f=$dir/entries/applications/$id.desktop
  desktop-file-validate "$f" || fail "the desktop entry does not validate"
  grep -qx "Exec=$opt/files/bin/payclause" "$f" || fail "the entry's Exec"
  grep -qx "Icon=$id" "$f" || fail "the entry's Icon"
  for size in $sizes; do
    [ -f "$dir/entries/icons/hicolor/${size}x$size/apps/$id.png" ] || fail "no ${size}x$size icon"
  done
  [ -f "$dir/entries/icons/hicolor/scalable/apps/$id.svg" ] || fail "no scalable icon"
  for f in copyright licenses/LGPL-3 licenses/GPL-3 licenses/Qt-source.txt licenses/libqt5core5a.copyright; do
    [ -s "$dir/files/doc/$f" ] || fail "no files/doc/$f"
  done
  [ -x "$dir/files/bin/payclause" ] || fail "no files/bin/payclause"

  stage "$(basename "$deb"): version references and the libraries left to the system"
  local elves=()
  mapfile -t elves < <(find "$dir" -type f -exec sh -c 'head -c 4 "$1" | grep -q ELF' _ {} \; -print | sort)
  [ ${#elves[@]} -gt 10 ] || fail "only ${#elves[@]} ELF files in the package"
  python3 packaging/uos-store/elf-versions.py scan "${limits[@]}" "${elves[@]}" | sed "s|$dir/||" ||
    fail "a reference above Debian 10's glibc 2.28, GLIBCXX_3.4.25 or CXXABI_1.3.11, or an ELF file the scan could not read"
  local lib left=() needed
  needed=$(python3 packaging/uos-store/elf-versions.py needed "${elves[@]}" | sort -u) ||
    fail "the libraries that the package's ELF files need could not be read"
  [ -n "$needed" ] || fail "the package's ELF files need no library at all: none was read"
  for lib in $needed; do
    [ -e "$dir/files/lib/$lib" ] && continue
    [[ $lib =~ $system_libraries ]] || fail "$lib is neither shipped nor one the system gives"
    left+=("$lib")
  done
  echo "left to the system: ${left[*]}"

  stage "$(basename "$deb"): lintian"
  # Every error and warning must be one that the store's layout causes, where it causes it
  # (packaging/uos-store/lintian.tags, with the reason for each).
  lintian --info --fail-on none "$deb" > "$out/lintian.log" 2>&1 || { cat "$out/lintian.log"; fail "lintian did not run"; }
  awk '
    NR == FNR { if ($0 !~ /^#/ && NF) { tag[++n] = $1; where[n] = (NF > 1 ? $2 : "^$") } next }
    /^[EW]: / {
      # The file a tag names: in brackets, or else what follows the tag.
      name = $3; path = $0
      sub(/^[EW]: [^ ]+ [^ ]+ ?/, "", path)
      if (match(path, /\[[^]]*\]$/)) path = substr(path, RSTART + 1, RLENGTH - 2)
      ok = 0
      for (i = 1; i <= n; i++) if (tag[i] == name && path ~ where[i]) { ok = 1; seen[name]++ }
      if (!ok) { print "not a tag of the store'"'"'s layout: " $0; bad++ }
    }
    END {
      for (t in seen) printf "lintian, of the store'"'"'s layout: %s (%d)\n", t, seen[t]
      exit bad > 0
    }' packaging/uos-store/lintian.tags "$out/lintian.log" || fail "lintian"
  echo "package ok: $(basename "$deb")"
}

# --- The package installed and used, in a brand-new root ----------------------------------

# What the typical run with its result pane needs, installed after the package.
typical_run_tools=(xvfb xauth xdotool imagemagick dbus-daemon at-spi2-core python3-pyatspi
  fonts-wqy-microhei)

# tried DEB: (as root, in a brand-new root) the package installed with apt alone: every
# library of every ELF file found, the no-display line; then with the typical run's tools,
# the typical run by keyboard with the result pane read, with the desktop pointing Qt at the
# system's own Qt plugins, and not one of the system's Qt files loaded.
tried() {
  local deb=$1 f missing said status t
  stage "apt install $(basename "$deb"), alone"
  apt_update > /dev/null
  logged /tmp/install.log "apt could not install it" \
    apt-get install -y -q --no-install-recommends "$(readlink -f "$deb")"
  missing=$(find "$opt/files" -type f \( -name '*.so*' -o -path '*/libexec/payclause' \) \
    -exec ldd {} + 2>&1 | grep 'not found' | sort -u || true)
  [ -z "$missing" ] || fail "libraries not found: $missing"
  echo "every library found"
  sh tests/e2e/no-display.sh "$opt/files/bin/payclause" || fail "the no-display check"

  stage "the typical run, the desktop pointing Qt at the system's plugins"
  install_missing "${typical_run_tools[@]}" libqt5gui5 qt5-gtk-platformtheme
  start_xvfb
  # The system's own Qt plugins (its Qt 5, installed above), where a desktop may point Qt.
  local system_plugins
  system_plugins=$(dirname "$(find /usr/lib -path '*/qt5/plugins/platformthemes' -type d | head -n 1)")
  [ -f "$system_plugins/platformthemes/libqgtk3.so" ] || fail "no system Qt theme plugin to point at"
  export QT_PLUGIN_PATH=$system_plugins QT_QPA_PLATFORMTHEME=gtk3
  bash tests/e2e/typical-run.sh --pane "${PAYCLAUSE_SHOT:-/tmp/xinchuang-typical.png}" \
    "$opt/files/bin/payclause"
  # What the program loaded, while it runs with the same settings.
  "$opt/files/bin/payclause" &
  local program=$!
  # Its plugins are loaded before its window is shown: the window, then the platform plugin
  # in its map, before the map is read.
  find_window
  for _ in $(seq 300); do
    grep -q '/platforms/libqxcb\.so' "/proc/$program/maps" 2> /dev/null && break
    sleep 0.1
  done
  grep -q '/platforms/libqxcb\.so' "/proc/$program/maps" ||
    fail "the program shows its window, but its map has no platform plugin"
  said=$(grep -oE '/[^ ]*(libQt5|/plugins/|/platforminputcontexts/)[^ ]*' "/proc/$program/maps" | sort -u || true)
  kill "$program"
  [ -n "$said" ] || fail "no Qt library in the program's memory map"
  if grep -v "^$opt/" <<< "$said"; then fail "the program loaded the system's Qt files above"; fi
  echo "Qt files loaded, all of them the package's own:"
  sed "s|^$opt/files/||" <<< "$said" | paste -sd' ' - | fold -s -w 100
  unset QT_PLUGIN_PATH QT_QPA_PLATFORMTHEME

  # Chinese typed through each of the three input methods, the same desktop settings.
  local kind module packages ran=()
  for kind in fcitx fcitx5 ibus; do
    case "$kind" in
      fcitx) packages="fcitx-bin fcitx-modules fcitx-module-dbus fcitx-module-x11 fcitx-pinyin" ;;
      fcitx5) packages="fcitx5 fcitx5-chinese-addons" ;;
      ibus) packages="ibus ibus-libpinyin" ;;
    esac
    stage "Chinese typed through $kind ($packages)"
    # Every release the package is tried on has all three: one that cannot be tried is a
    # fault here (a package renamed, a list gone stale), not a thing to skip.
    all_available $packages || fail "$kind cannot be tried: this release has no $packages"
    install_missing $packages
    # With fcitx5 both settings of QT_IM_MODULE: fcitx5, and fcitx, which desktops that moved
    # from fcitx 4 keep (fcitx5 then serves fcitx 4's plugin).
    for module in $kind $([ "$kind" != fcitx5 ] || echo fcitx); do
      QT_PLUGIN_PATH=$system_plugins QT_QPA_PLATFORMTHEME=gtk3 \
        bash tests/e2e/input-method.sh "$kind:$module" "$opt/files/bin/payclause"
      ran+=("$kind (QT_IM_MODULE=$module)")
    done
    # Some releases refuse fcitx 4 and fcitx5's pinyin side by side.
    apt-get purge -y -q --autoremove $packages > /dev/null 2>&1 || fail "apt-get purge $packages"
  done
  echo "input methods tried: $(printf '%s, ' "${ran[@]}" | sed 's/, $//')"

  # The menu entry, where the desktop reads no /opt/apps: the second package, and the entry
  # found by its desktop file ID as GLib (GNOME, Xfce, UKUI's menu) finds it, with its icon.
  local menu=${deb%/*}/${id}-menu_${store_version}_all.deb
  stage "the menu entry, $(basename "$menu")"
  logged /tmp/install.log "apt could not install $(basename "$menu")" \
    apt-get install -y -q --no-install-recommends "$(readlink -f "$menu")"
  /usr/bin/python3 - "$id" "$opt" << 'PY' || fail "the menu does not find the entry"
import sys
import gi
gi.require_version("Gio", "2.0")
from gi.repository import Gio
appid, opt = sys.argv[1], sys.argv[2]
app = Gio.DesktopAppInfo.new(appid + ".desktop")
assert app is not None, "no desktop entry " + appid
assert app.get_commandline() == opt + "/files/bin/payclause", app.get_commandline()
assert app.get_icon().to_string() == appid, app.get_icon().to_string()
print("menu entry: %s, %s (%s)" % (app.get_name(), app.get_commandline(), app.get_icon().to_string()))
PY
  for f in /usr/share/icons/hicolor/48x48/apps/$id.png /usr/share/icons/hicolor/scalable/apps/$id.svg; do
    [ -s "$f" ] || fail "no icon $f"
  done
}

# tried_foreign DEB: (as root, in a brand-new root) the package of another processor
# installed with apt through multiarch, its program started under qemu-user (called
# explicitly): the no-display line, and the typical run by keyboard with the result pane.
tried_foreign() {
  local deb=$1 arch qemu said status
  arch=$(dpkg-deb -f "$deb" Architecture)
  stage "apt install $(basename "$deb"), through multiarch"
  dpkg --add-architecture "$arch"
  apt_update > /dev/null
  logged /tmp/install.log "apt could not install it" \
    apt-get install -y -q --no-install-recommends "$(readlink -f "$deb")"
  install_missing qemu-user-static
  qemu=$(command -v "qemu-$(dpkg-architecture -a "$arch" -qDEB_HOST_GNU_CPU 2> /dev/null || echo aarch64)-static")
  # The command the menu starts runs the program itself; here qemu runs it, as that command
  # would, without the desktop's plugin search.
  echo "under qemu:"
  sh tests/e2e/no-display.sh -u QT_PLUGIN_PATH "$qemu" "$opt/files/libexec/payclause" ||
    fail "the no-display check under qemu"
  stage "the typical run under qemu"
  install_missing "${typical_run_tools[@]}"
  start_xvfb
  bash tests/e2e/typical-run.sh --pane "${PAYCLAUSE_SHOT:-/tmp/xinchuang-typical.png}" \
    "$qemu" "$opt/files/libexec/payclause"
}

# Whether this release's apt has every one of the packages.
all_available() {
  local p
  for p in "$@"; do
    apt-cache show "$p" > /dev/null 2>&1 || return 1
  done
}

case "${1:-}" in
  --tools)
    # What the checks and the roots need on this machine, installed before anything else runs
    # (CI runs this script beside others, and apt runs one at a time).
    install_missing mmdebstrap debian-archive-keyring "${check_tools[@]}"
    exit 0 ;;
  --inside)
    [ $# -eq 3 ] || fail "usage: packaging/uos-store/build.sh --inside build ARCH | try DEB"
    case $2 in
      build)
        inside "$3"
        suite_inside "$3" ;;
      try)
        if [ "$(dpkg-deb -f "$3" Architecture)" = "$(dpkg --print-architecture)" ]; then
          tried "$3"
        else
          tried_foreign "$3"
        fi ;;
      *) fail "usage: packaging/uos-store/build.sh --inside build ARCH | try DEB" ;;
    esac
    exit 0 ;;
  --check)
    [ $# -eq 2 ] || fail "usage: packaging/uos-store/build.sh --check DEB"
    check "$2"
    exit 0 ;;
  "") ;;
  *) fail "unknown arguments: $* (packaging/uos-store/build.sh, --tools, --inside build ARCH, --inside try DEB, --check DEB)" ;;
esac

# --- All of it ------------------------------------------------------------------------------

need_root "the package is made and tried in brand-new roots"
source packaging/roots.sh
roots_init
trap roots_cleanup EXIT
[ -z "$(git status --porcelain --untracked-files=no)" ] ||
  echo "$prefix: uncommitted changes are not in the package: the roots take HEAD"
build_release=$(releases_with optbuild)
processors=$(store_processors)
native=$(dpkg --print-architecture)
# This machine's processor first: another processor's suite takes its drivers from that build.
[[ " $processors " == *" $native "* ]] ||
  fail "the store package's processors ($processors) leave out this machine's ($native)"
arches=("$native")
for arch in $processors; do
  [ "$arch" = "$native" ] || arches+=("$arch")
done
mkdir -p dist
stage "a brand-new $build_release root builds it for ${arches[*]}"
new_root build "$build_release"
for arch in "${arches[@]}"; do
  logged "$roots_work/build-$arch.log" "the $arch build" \
    in_root build "bash packaging/uos-store/build.sh --inside build $arch"
  grep -E '^/.*->|^uos-store: made|tests ran|^  skipped in|^summary: ' "$roots_work/build-$arch.log" |
    sed 's|^/.*/files/||'
  cp "$roots_work/build/work/payclause/dist/${id}_${store_version}_$arch.deb" dist/
done
rm -rf --one-file-system "${roots_work:?}/build"
for arch in "${arches[@]}"; do
  check "dist/${id}_${store_version}_$arch.deb"
done
menu=dist/${id}-menu_${store_version}_all.deb
menu_package "$roots_work/menu" "$menu"
lintian --fail-on error,warning --info "$menu" || fail "lintian on $menu"

# try NAME SUITE DEB: the package installed and used on a brand-new root of SUITE.
try() {
  local name=$1 suite=$2 deb=$3
  stage "$(basename "$deb") on a brand-new $suite root"
  new_root "$name" "$suite"
  mkdir -p "$roots_work/$name/work/payclause/dist"
  cp "$deb" "$menu" "$roots_work/$name/work/payclause/dist/"
  logged "$roots_work/$name.log" "$(basename "$deb") on $suite" \
    in_root "$name" "PAYCLAUSE_SHOT=/work/typical.png bash packaging/uos-store/build.sh --inside try $deb"
  grep -E '^(every library|without a display|result pane|付款比例|[0-9]+ [0-9.]+$|typical run|Qt files|platforms|xcbgl|lib|rule editor|input method|skipped|menu entry)' \
    "$roots_work/$name.log" || true
  cp "$roots_work/$name/work/typical.png" "dist/xinchuang-typical-$name.png"
  rm -rf --one-file-system "${roots_work:?}/$name"
}
# This machine's processor's package on every optinstall release, another's (through
# multiarch and qemu) on the release that builds it.
install_suites=$(releases_with optinstall)
for arch in "${arches[@]}"; do
  deb=dist/${id}_${store_version}_$arch.deb
  if [ "$arch" = "$native" ]; then
    for suite in $install_suites; do
      try "$arch-$suite" "$suite" "$deb"
    done
  else
    try "$arch-$build_release" "$build_release" "$deb"
  fi
done
stage "done"
ls -l dist/"${id}"_*
