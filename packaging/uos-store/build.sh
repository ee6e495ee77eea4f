#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The payclause developers
# SPDX-License-Identifier: MIT
# The build for the 信创 desks (统信 UOS V20, deepin 20, 银河麒麟 Kylin V10), whose bases are older
# than any Debian release the Debian packages serve: a package in the UOS/deepin app store's
# layout that carries its own Qt 5.15 and runs where glibc is 2.28 and the system's Qt is 5.11
# or absent. Qt and every library it carries are built from the sources of Debian's current
# stable release in a brand-new Debian 11 root (packaging/uos-store/toolkit.sh, cached), so
# that they need no newer glibc; in that root (packaging/roots.sh), for each processor it builds:
#   dist/org.payclause.payclause_VERSION.0_ARCH.deb
# with its whole test suite run there, and checks it (the layout, every ELF file's version
# references and the libraries it leaves to the system, lintian with the tags of the store's
# layout explained in packaging/uos-store/lintian.tags); and the menu package for other desktops,
#   dist/org.payclause.payclause-menu_VERSION.0_all.deb
# each with its bill of materials (FILE.cdx.json, packaging/sbom): payclause, every library it
# ships by the Debian source package and version it was built from, and what the build linked
# in, by the packages, versions and copyright files of the root that built it. This machine's processor's package and the menu
# package are made a second time, in another folder, a day later, in another time zone, locale
# and umask, and must come out the same to the byte (the other processor's is made by the same
# recipe, once, for CI's time).
#
#   build.sh                     all of it, for the processors packaging/releases gives the
#                                store-built release (amd64 and arm64; needs root, for the
#                                roots): each built in a brand-new Debian 11 root, checked, and
#                                tried: this machine's one installed with apt on brand-new roots
#                                of the store-installed releases, with the typical run and Chinese
#                                typed through each input method; another processor's in a
#                                Debian 11 root through multiarch, its program under qemu, with
#                                the typical run
#   build.sh --tools             install what it needs on this machine, and stop
#   build.sh --inside build ARCH in the Debian 11 root: build, lay out, make the package, and
#                                the whole test suite, under qemu for another processor
#   build.sh --inside again ARCH in the Debian 11 root: build, lay out and make the package
#                                again, in build-uos-store-again-ARCH, into dist-again
#   build.sh --check DEB         the checks of one package, on this machine
#   build.sh --menu DIR          only the menu package, into DIR, dated by SOURCE_DATE_EPOCH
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

# The parts, one job each.
source packaging/uos-store/toolkit.sh
source packaging/uos-store/build-in-root.sh
source packaging/uos-store/layout.sh
source packaging/uos-store/control.sh
source packaging/uos-store/menu-package.sh
source packaging/uos-store/check.sh
source packaging/uos-store/try.sh
source packaging/sbom/parts.sh

case "${1:-}" in
  --tools)
    # What the checks and the roots need on this machine, installed before anything else runs
    # (CI runs this script beside others, and apt runs one at a time).
    install_missing mmdebstrap debian-archive-keyring "${check_tools[@]}"
    bill_tools
    exit 0 ;;
  --inside)
    [ $# -eq 3 ] || fail "usage: packaging/uos-store/build.sh --inside build ARCH | again ARCH | try DEB"
    case $2 in
      build)
        inside "$3"
        suite_inside "$3" ;;
      again) inside "$3" "$top/build-uos-store-again-$3" dist-again ;;
      try)
        if [ "$(dpkg-deb -f "$3" Architecture)" = "$(dpkg --print-architecture)" ]; then
          tried "$3"
        else
          tried_foreign "$3"
        fi ;;
      *) fail "usage: packaging/uos-store/build.sh --inside build ARCH | again ARCH | try DEB" ;;
    esac
    exit 0 ;;
  --check)
    [ $# -eq 2 ] || fail "usage: packaging/uos-store/build.sh --check DEB"
    check "$2"
    exit 0 ;;
  --menu)
    [ $# -eq 2 ] && [ -n "${SOURCE_DATE_EPOCH:-}" ] ||
      fail "usage: SOURCE_DATE_EPOCH=TIME packaging/uos-store/build.sh --menu DIR"
    menu_package "$2/stage" "$2/${id}-menu_${store_version}_all.deb"
    exit 0 ;;
  "") ;;
  *) fail "unknown arguments: $* (packaging/uos-store/build.sh, --tools, --inside build ARCH, --inside again ARCH, --inside try DEB, --check DEB, --menu DIR)" ;;
esac

# --- All of it ------------------------------------------------------------------------------

need_root "the package is made and tried in brand-new roots"
bill_tools
source packaging/roots.sh
roots_init
trap roots_cleanup EXIT
[ -z "$(git status --porcelain --untracked-files=no)" ] ||
  echo "$prefix: uncommitted changes are not in the package: the roots take HEAD"
build_release=$(releases_with store-built)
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
# Every time the packages write is the commit's.
epoch=$(git log -1 --format=%ct)
stage "a brand-new $build_release root builds it for ${arches[*]}"
new_root build "$build_release"
built=$roots_work/build/work/payclause
for arch in "${arches[@]}"; do
  store_toolkit_tools build "$arch"
  store_toolkit build "$arch"
  logged "$roots_work/build-$arch.log" "the $arch build" \
    in_root build "SOURCE_DATE_EPOCH=$epoch bash packaging/uos-store/build.sh --inside build $arch"
  grep -E '^/.*->|^uos-store: made|tests ran|^  skipped in|^summary: ' "$roots_work/build-$arch.log" |
    sed 's|^/.*/files/||'
  cp "$built/dist/${id}_${store_version}_$arch.deb" dist/
  cp -r "$built/build-uos-store-$arch/parts" "$roots_work/parts-$arch"
done
stage "the $native package again: another folder, a day later, another time zone, locale and umask"
logged "$roots_work/again-$native.log" "the $native build, again" in_root build \
  "bash -c 'source scripts/lib.sh && install_missing faketime' && umask 077 &&
   SOURCE_DATE_EPOCH=$epoch ${later_elsewhere[*]} bash packaging/uos-store/build.sh --inside again $native"
same_bytes "dist/${id}_${store_version}_$native.deb" "$built/dist-again/${id}_${store_version}_$native.deb"
rm -rf --one-file-system "${roots_work:?}/build"
for arch in "${arches[@]}"; do
  check "dist/${id}_${store_version}_$arch.deb"
  mapfile -t components < <(part_components "$roots_work/parts-$arch")
  bill "dist/${id}_${store_version}_$arch.deb" "${components[@]}"
done
menu=dist/${id}-menu_${store_version}_all.deb
SOURCE_DATE_EPOCH=$epoch menu_package "$roots_work/menu" "$menu"
lintian --fail-on error,warning --info "$menu" || fail "lintian on $menu"
mkdir "$roots_work/menu-again"
(umask 077 && SOURCE_DATE_EPOCH=$epoch "${later_elsewhere[@]}" \
  bash packaging/uos-store/build.sh --menu "$roots_work/menu-again") || fail "the menu package, again"
same_bytes "$menu" "$roots_work/menu-again/$(basename "$menu")"
bill "$menu"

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
  cp "$roots_work/$name/work/typical.png" "dist/uos-store-typical-$name.png"
  rm -rf --one-file-system "${roots_work:?}/$name"
}
# This machine's processor's package on every store-installed release, another's (through
# multiarch and qemu) on the release that builds it.
install_suites=$(releases_with store-installed)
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
