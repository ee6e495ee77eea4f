#!/usr/bin/env bash
# Builds the Debian packages the Debian way and checks them, for four processors:
#   amd64    here, dpkg-buildpackage with the whole test suite run during the build;
#   arm64    here, a cross build (the cross and nocheck build profiles, build dependencies
#            through multiarch);
#   riscv64  the same in a brand-new Debian 13 root (Debian 12 has no riscv64);
#   loong64  the same in a brand-new Debian 14 root (only Debian 14 has loong64).
# Each foreign build is followed by the whole test suite built for that processor and run
# under qemu-user (called explicitly: no binfmt registration is relied on), the tests that
# start the program driven from a native build of their drivers. Each package gets lintian (no
# error, no warning) and scripts/check-package.sh. The packages are left in dist/ as
# payclause_VERSION_ARCH.deb. Installs what is missing first.
#
#   package.sh                 all four (the roots need root)
#   package.sh --here ARCH...  only these, on this machine (what runs inside the roots)
set -euo pipefail
cd "$(dirname "$0")/.."
top=$PWD

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
export DEBIAN_FRONTEND=noninteractive
export DH_QUIET=1 # the build's commands themselves are not echoed
updated=

stage() { printf '\npackage: %s (%s s so far)\n' "$1" "$SECONDS"; }
apt_update() {
  [ -n "$updated" ] || "${as_root[@]}" apt-get update -q
  updated=yes
}

native=$(dpkg --print-architecture)
here_only=
if [ "${1:-}" = --here ]; then
  shift
  here_only=yes
  arches=("$@")
else
  arches=("$native" arm64)
fi

# The GNU triplet of a Debian architecture, and the emulator that runs its programs.
triplet() { dpkg-architecture -a "$1" -qDEB_HOST_MULTIARCH 2> /dev/null; }
emulator_for() {
  local cpu=${1%%-*}
  command -v "qemu-$cpu-static" || command -v "qemu-$cpu"
}

stage "tools"
bash scripts/setup.sh --package
cross_tools=()
for arch in "${arches[@]}"; do
  [ "$arch" = "$native" ] && continue
  if ! dpkg --print-foreign-architectures | grep -qx "$arch"; then
    "${as_root[@]}" dpkg --add-architecture "$arch"
    updated=
  fi
  t=$(triplet "$arch")
  # crossbuild-essential-ARCH where the release has it; the cross compilers themselves where
  # it has not (Debian 14 for loong64).
  if apt-cache show "crossbuild-essential-$arch" > /dev/null 2>&1; then
    cross_tools+=("crossbuild-essential-$arch")
  else
    cross_tools+=("gcc-$t" "g++-$t")
  fi
done
# The emulator: qemu-user-static in Debian 12, qemu-user (static since Debian 13) after.
if apt-cache show qemu-user-static 2> /dev/null | grep -q '^Filename:.*qemu-user-static_'; then
  cross_tools+=(qemu-user-static)
else
  cross_tools+=(qemu-user)
fi
missing=()
for p in "${cross_tools[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2> /dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  apt_update
  "${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# Build dependencies for one host architecture and set of profiles, only when some are missing.
build_deps() {
  local arch=$1 profiles=$2
  if ! dpkg-checkbuilddeps -a "$arch" ${profiles:+-P "$profiles"} debian/control 2> /dev/null; then
    apt_update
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

# The drivers of the tests that start the program, built natively: QProcess does not work
# inside qemu-user, so these start the foreign program through the emulator instead.
host_tests=
native_drivers() {
  [ -n "$host_tests" ] && return
  if [ -d "$work/$native/payclause-$version/obj-$(triplet "$native")/tests" ]; then
    host_tests=$work/$native/payclause-$version/obj-$(triplet "$native")/tests
    return
  fi
  stage "native drivers of the tests that start the program"
  build_deps "$native" ""
  cmake -S . -B "$work/native-drivers" -DCMAKE_BUILD_TYPE=RelWithDebInfo > "$work/native-drivers.log"
  cmake --build "$work/native-drivers" -j "$(nproc)" --target test_process test_hidpi \
    >> "$work/native-drivers.log" || { tail -n 40 "$work/native-drivers.log"; exit 1; }
  host_tests=$work/native-drivers/tests
}

for arch in "${arches[@]}"; do
  if [ "$arch" = "$native" ]; then
    stage "$arch package, with the test suite"
    build_deps "$arch" ""
    src=$(export_source "$arch")
    (cd "$src" && dpkg-buildpackage -us -uc -b)
    check "$arch"
    continue
  fi

  t=$(triplet "$arch")
  qemu=$(emulator_for "$t") || { echo "package: no emulator for $arch" >&2; exit 1; }
  stage "$arch package, cross build"
  build_deps "$arch" cross,nocheck
  src=$(export_source "$arch")
  (cd "$src" && DEB_BUILD_OPTIONS=nocheck dpkg-buildpackage -us -uc -b -a"$arch" -Pcross,nocheck)
  check "$arch" "$qemu"

  native_drivers
  stage "$arch test suite under $qemu"
  tests=$work/$arch-tests
  cmake -S . -B "$tests" -DCMAKE_TOOLCHAIN_FILE="$top/cmake/linux-cross.cmake" \
    -DPAYCLAUSE_CROSS="$t" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DPAYCLAUSE_HOST_TESTS="$host_tests" > "$work/$arch-tests.log"
  cmake --build "$tests" -j "$(nproc)" >> "$work/$arch-tests.log" ||
    { tail -n 40 "$work/$arch-tests.log"; exit 1; }
  file "$tests/src/payclause" | grep -q 'ELF 64-bit' || { echo "no program built for $arch"; exit 1; }
  ctest --test-dir "$tests" --output-on-failure
done

[ -n "$here_only" ] && exit 0

# The processors this release lacks, each in a brand-new root of the first release with it.
source scripts/debian-root.sh
roots_init
trap roots_cleanup EXIT
for pair in riscv64:trixie loong64:forky; do
  arch=${pair%%:*} suite=${pair##*:}
  stage "$arch: a brand-new $suite root"
  new_root "$arch" "$suite"
  in_root "$arch" "apt-get update -q > /dev/null && apt-get install -y -q --no-install-recommends \
    git > /dev/null && bash scripts/package.sh --here $arch"
  cp "$roots_work/$arch/work/payclause/dist/payclause_${version}_$arch.deb" dist/
done

stage "done"
ls -l dist/payclause_"${version}"_*.deb
