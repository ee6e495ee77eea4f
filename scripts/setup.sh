#!/usr/bin/env bash
# Installs what payclause needs, only what is missing: to build and show its window, and with
# --test also what its tests need (an X server, a keyboard driver for it, the xcb headers),
# with --bench what the benchmarks need, with --package what building the Debian packages needs.
# Debian or Ubuntu; runs apt-get directly as root, through sudo otherwise. Names that differ
# between releases (the clang runtime carries clang's version) are asked of the release's apt.
set -euo pipefail

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
export DEBIAN_FRONTEND=noninteractive
updated=
apt_update() {
  [ -n "$updated" ] || "${as_root[@]}" apt-get update -q
  updated=yes
}

# The sanitizer and fuzzer runtimes of this release's clang: libclang-rt-N-dev, where the
# release's clang depends on clang-N.
clang_version() {
  apt-cache depends clang 2> /dev/null | sed -n 's/^ *Depends: clang-\([0-9][0-9]*\)$/\1/p' |
    head -n 1
}
clang_runtime() {
  local version
  version=$(clang_version)
  if [ -z "$version" ]; then # a brand-new machine's apt has no package lists yet
    apt_update > /dev/null
    version=$(clang_version)
  fi
  [ -n "$version" ] || { echo "setup: this release's apt knows no clang" >&2; exit 1; }
  echo "libclang-rt-$version-dev"
}

# PAYCLAUSE_QT=6 in the environment: Qt 6 in place of Qt 5.
if [ "${PAYCLAUSE_QT:-5}" = 6 ]; then
  toolkit=(qt6-base-dev qt6-base-dev-tools)
else
  toolkit=(qtbase5-dev qtbase5-dev-tools)
fi
packages=(
  build-essential cmake
  "${toolkit[@]}"
  libintelrdfpmath-dev
  fonts-wqy-microhei
)
case "${1:-}" in
  --test) packages+=(xvfb xdotool x11-xserver-utils libxcb1-dev clang "$(clang_runtime)"
    at-spi2-core dbus-daemon python3-pyatspi) ;;
  --bench) packages+=(libbenchmark-dev libxcb1-dev xvfb xauth) ;;
  --package)
    # Building and checking the Debian packages: the packaging tools and the checks' tools
    # (the build dependencies come from debian/control through apt-get build-dep, the cross
    # compilers and the emulator from scripts/package.sh, by the names of each release).
    packages+=(dpkg-dev debhelper lintian desktop-file-utils appstream man-db file git) ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "payclause: installing ${missing[*]}"
apt_update
"${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
