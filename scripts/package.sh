#!/usr/bin/env bash
# Builds the Debian packages the Debian way and checks them:
#   amd64  dpkg-buildpackage, with the whole test suite run during the build (dh_auto_test);
#   arm64  a cross build with the cross and nocheck build profiles, its build dependencies
#          installed through multiarch; then the whole test suite, built for arm64, run under
#          qemu-user (called explicitly: no binfmt registration is relied on), the tests that
#          start the program driven from the amd64 build's tests.
# Each package gets lintian (no error, no warning) and scripts/check-package.sh. The packages
# are left in dist/ as payclause_VERSION_ARCH.deb. Installs what is missing first.
set -euo pipefail
cd "$(dirname "$0")/.."
top=$PWD

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
export DEBIAN_FRONTEND=noninteractive
export DH_QUIET=1 # the build's commands themselves are not echoed
updated=

stage() { printf '\npackage: %s (%s s so far)\n' "$1" "$SECONDS"; }

stage "tools"
if ! dpkg --print-foreign-architectures | grep -qx arm64; then
  "${as_root[@]}" dpkg --add-architecture arm64
  "${as_root[@]}" apt-get update -q
  updated=yes
fi
bash scripts/setup.sh --package

# Build dependencies for one host architecture and set of profiles, only when some are missing.
build_deps() {
  local arch=$1 profiles=$2
  if ! dpkg-checkbuilddeps -a "$arch" ${profiles:+-P "$profiles"} debian/control 2> /dev/null; then
    [ -n "$updated" ] || { "${as_root[@]}" apt-get update -q; updated=yes; }
    "${as_root[@]}" apt-get build-dep -y -q --no-install-recommends -a "$arch" \
      ${profiles:+-P "$profiles"} ./
  fi
}

version=$(dpkg-parsechangelog -S Version)
work=$top/build-package
rm -rf "$work"
mkdir -p "$work" dist

# The package is built from the tracked files only, each architecture in a tree of its own.
export_source() {
  local dest=$work/$1/payclause-$version
  mkdir -p "$dest"
  git ls-files -z | tar --null -T - -cf - | tar -C "$dest" -xf -
  echo "$dest"
}

check() {
  local arch=$1 emulator=${2:-}
  local deb=$work/$arch/payclause_${version}_$arch.deb
  local changes=$work/$arch/payclause_${version}_$arch.changes
  stage "lintian $arch"
  lintian --fail-on error,warning --info "$deb"
  lintian --fail-on error,warning --info "$changes"
  stage "contents of the $arch package"
  bash scripts/check-package.sh "$deb" $emulator
  cp "$deb" dist/
}

stage "amd64 package, with the test suite"
build_deps amd64 ""
src=$(export_source amd64)
(cd "$src" && dpkg-buildpackage -us -uc -b)
check amd64

stage "arm64 package, cross build"
build_deps arm64 cross,nocheck
src=$(export_source arm64)
(cd "$src" && DEB_BUILD_OPTIONS=nocheck dpkg-buildpackage -us -uc -b -aarm64 -Pcross,nocheck)
qemu=$(command -v qemu-aarch64-static)
check arm64 "$qemu"

stage "arm64 test suite under $qemu"
# The tests that start the built program are driven from the amd64 build's tests (QProcess
# does not work inside qemu-user) and start the arm64 program through the emulator.
host_tests=$work/amd64/payclause-$version/obj-$(dpkg-architecture -qDEB_HOST_GNU_TYPE)/tests
tests=$work/arm64-tests
cmake -S . -B "$tests" -DCMAKE_TOOLCHAIN_FILE="$top/cmake/aarch64-linux-gnu.cmake" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPAYCLAUSE_HOST_TESTS="$host_tests" > "$work/arm64-tests.log"
cmake --build "$tests" -j "$(nproc)" >> "$work/arm64-tests.log" ||
  { tail -n 40 "$work/arm64-tests.log"; exit 1; }
file "$tests/src/payclause" | grep -q 'ARM aarch64' || { echo "not an arm64 build"; exit 1; }
ctest --test-dir "$tests" --output-on-failure

stage "done"
ls -l dist/payclause_"${version}"_*.deb
