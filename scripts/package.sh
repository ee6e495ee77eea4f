#!/usr/bin/env bash
# Builds the Debian packages the Debian way and checks them, for the processors in
# scripts/releases, all from one source package (dist/payclause_VERSION.dsc) made from HEAD
# and checked by lintian:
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
#   package.sh                     all four (needs root, for the roots)
#   package.sh --here DSC ARCH...  only these, from that source package, on this machine
#                                  (what runs inside the roots)
set -euo pipefail
cd "$(dirname "$0")/.."
top=$PWD
prefix=package
source scripts/lib.sh
export DH_QUIET=1 # the build's commands themselves are not echoed

native=$(dpkg --print-architecture)
here_only= dsc=
if [ "${1:-}" = --here ]; then
  [ $# -ge 3 ] || fail "usage: package.sh --here DSC ARCH..."
  here_only=yes dsc=$(readlink -f "$2")
  shift 2
  arches=("$@")
else
  [ $# -eq 0 ] || fail "unknown arguments: $* (package.sh, or package.sh --here DSC ARCH...)"
  need_root "the processors this release lacks are built in brand-new roots"
  read -r -a arches <<< "$(host_arches)"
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
    as_root dpkg --add-architecture "$arch"
    lib_updated=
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
install_missing "${cross_tools[@]}"

# Build dependencies for one host architecture and set of profiles, only when some are missing.
build_deps() {
  local arch=$1 profiles=$2
  if ! dpkg-checkbuilddeps -a "$arch" ${profiles:+-P "$profiles"} debian/control 2> /dev/null; then
    apt_update
    as_root apt-get build-dep -y -q --no-install-recommends -a "$arch" \
      ${profiles:+-P "$profiles"} ./
  fi
}

version=$(dpkg-parsechangelog -S Version)
work=$top/build-package
rm -rf "$work"
mkdir -p "$work" dist

# One source package, made once from the committed tree, from which every processor's package
# and every foreign suite is built, here and in the roots.
if [ -z "$dsc" ]; then
  stage "the source package, from $(git rev-parse --short HEAD)"
  [ -z "$(git status --porcelain --untracked-files=no)" ] ||
    echo "$prefix: uncommitted changes are not in the packages: they are built from HEAD"
  mkdir "$work/source"
  git archive --format=tar --prefix="payclause-$version/" HEAD | tar -C "$work/source" -xf -
  (cd "$work/source" && dpkg-source -q -b "payclause-$version") > "$work/source.log" 2>&1 ||
    { cat "$work/source.log"; fail "dpkg-source"; }
  dsc=$work/source/payclause_$version.dsc
  lintian --fail-on error,warning --info "$dsc"
  cp "$dsc" "$work/source/payclause_$version.tar."* dist/
fi
# unpack ARCH: the source package unpacked in a folder of ARCH's own; sets src.
unpack() {
  src=$work/$1/payclause-$version
  mkdir -p "$work/$1"
  dpkg-source -q -x "$dsc" "$src" > /dev/null || fail "dpkg-source -x $dsc"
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
  host_tests=$work/$native/payclause-$version/obj-$(triplet "$native")/tests
  [ -x "$host_tests/test_process" ] && return
  stage "native drivers of the tests that start the program"
  build_deps "$native" ""
  unpack drivers
  host_tests=$src/build/tests
  (cd "$src" && cmake --preset tests && cmake --build --preset tests -j "$(nproc)" \
    --target test_process test_hidpi) > "$work/native-drivers.log" 2>&1 ||
    { tail -n 40 "$work/native-drivers.log"; fail "the native drivers"; }
}

for arch in "${arches[@]}"; do
  unpack "$arch"
  if [ "$arch" = "$native" ]; then
    stage "$arch package, with the test suite"
    build_deps "$arch" ""
    (cd "$src" && dpkg-buildpackage -us -uc -b)
    check "$arch"
    continue
  fi

  t=$(triplet "$arch")
  qemu=$(emulator_for "$t") || fail "no emulator for $arch"
  stage "$arch package, cross build"
  build_deps "$arch" cross,nocheck
  (cd "$src" && DEB_BUILD_OPTIONS=nocheck dpkg-buildpackage -us -uc -b -a"$arch" -Pcross,nocheck)
  check "$arch" "$qemu"

  native_drivers
  stage "$arch test suite under $qemu, from the same source"
  unpack "$arch-tests"
  (cd "$src" && PAYCLAUSE_HOST_TESTS=$host_tests cmake --preset "cross-$arch" &&
    cmake --build --preset "cross-$arch" -j "$(nproc)") > "$work/$arch-tests.log" 2>&1 ||
    { tail -n 40 "$work/$arch-tests.log"; fail "the $arch test suite's build"; }
  kind=$(file -b "$src/build-cross-$arch/src/payclause")
  [[ $kind == "ELF 64-bit"* ]] || fail "no program built for $arch: $kind"
  (cd "$src" && run_tests "cross-$arch" "$arch under qemu")
done

[ -n "$here_only" ] && exit 0

# The processors this release lacks, each in a brand-new root of the release that builds it,
# from the same source package.
source scripts/debian-root.sh
roots_init
trap roots_cleanup EXIT
for arch in $(lib_table | awk 'NR > 1 { gsub(",", " ", $4); print $4 }'); do
  suite=$(release_building "$arch")
  stage "$arch: a brand-new $suite root"
  new_root "$arch" "$suite"
  mkdir -p "$roots_work/$arch/work/source"
  cp "$dsc" "${dsc%.dsc}.tar."* "$roots_work/$arch/work/source/"
  in_root "$arch" "apt-get update -q > /dev/null && apt-get install -y -q --no-install-recommends \
    git > /dev/null && bash scripts/package.sh --here /work/source/$(basename "$dsc") $arch"
  cp "$roots_work/$arch/work/payclause/dist/payclause_${version}_$arch.deb" dist/
done

stage "done"
ls -l dist/payclause_"${version}"_*.deb
