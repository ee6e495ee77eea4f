#!/usr/bin/env bash
# Installs what payclause needs, only what is missing: to build and show its window, and with
# --test also what its tests need (an X server, a keyboard driver for it, the xcb headers),
# with --bench what the benchmarks need, with --package what building the Debian packages needs.
# Debian or Ubuntu; runs apt-get directly as root, through sudo otherwise.
set -euo pipefail

packages=(
  build-essential cmake
  qtbase5-dev qtbase5-dev-tools
  libintelrdfpmath-dev
  fonts-wqy-microhei
)
case "${1:-}" in
  --test) packages+=(xvfb xdotool libxcb1-dev clang libclang-rt-14-dev at-spi2-core dbus-daemon
    python3-pyatspi) ;;
  --bench) packages+=(libbenchmark-dev libxcb1-dev xvfb xauth) ;;
  --package)
    # Building and checking the Debian packages, the arm64 one included: the packaging tools,
    # the cross compiler, the emulator, and the checks' tools (the build dependencies
    # themselves come from debian/control through apt-get build-dep).
    packages+=(dpkg-dev debhelper lintian crossbuild-essential-arm64 qemu-user-static
      desktop-file-utils appstream man-db file) ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)

echo "payclause: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -q
"${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
