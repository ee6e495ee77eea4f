#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The payclause developers
# SPDX-License-Identifier: MIT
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
# The GNU triplet of a processor of the store package, known before the root has dpkg-dev.
store_triplet() {
  case $1 in
    amd64) echo x86_64-linux-gnu ;;
    arm64) echo aarch64-linux-gnu ;;
    *) echo "store toolkit: no triplet known for processor $1" >&2; return 1 ;;
  esac
}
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
    t=$(store_triplet "$arch") || return 1
    dev+=("g++-$t")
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
  t=$(store_triplet "$arch") || return 1
  echo "$arch $t"
  dpkg-query -W -f='${db:Status-Abbrev} ${Package} ${Version} ${Architecture}\n' |
    awk '$1 == "ii" && $2 ~ /^(gcc|g\+\+|cpp|binutils|libc6-dev|libstdc\+\+|linux-libc-dev|cmake|meson|ninja-build|pkg-config|bison|perl|extra-cmake-modules)/'
  printf '%s\n' "${store_toolkit_system_dev[@]}" | sed "s/\$/:$arch/" |
    xargs dpkg-query -W -f='${Package} ${Version} ${Architecture}\n'
}

# The build itself (store_inside_build ARCH).
source "$(dirname "${BASH_SOURCE[0]}")/toolkit-build.sh"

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
  # The recipe is what runs inside the root (above the host's part, and the build it sources),
  # as committed: its commands, not its comments.
  { echo "$inputs"
    { sed '/^# --- On the host/,$d' "$clone/toolkit.sh"; cat "$clone/toolkit-build.sh"; } | grep -v '^ *#'
  } | sha256sum | cut -c1-16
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
