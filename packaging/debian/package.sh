#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The payclause developers
# SPDX-License-Identifier: MIT
# Builds the Debian packages with Debian's own builder and checks them, for the processors in
# packaging/releases, all from one source package made once from HEAD (dist/payclause_VERSION.dsc):
#   every package  sbuild, in a clean chroot of the release that builds it (an mmdebstrap
#                  minbase tarball, packaging/roots.sh; sbuild's unshare mode), cross
#                  builds with --host=ARCH and the cross and nocheck profiles; the amd64 build
#                  runs the whole test suite; lintian runs as sbuild runs it, inside the chroot
#                  with the release's own lintian, and any error or warning fails the build;
#   every package  packaging/debian/check-package.sh: its contents, and the packaged program started
#                  (through qemu for a foreign processor), in the chroot that built it, right
#                  after the build (sbuild's finished-build commands, whose failure fails the
#                  build);
#   foreign suites the whole test suite built for each foreign processor from the same source
#                  package and run under qemu-user (called explicitly: no binfmt registration
#                  is relied on), in that chroot too, after the check; the tests that start
#                  the program are driven from a native build of their drivers there.
# Every processor's build runs beside the others, each in its own chroot (much of it is apt
# and dpkg, which leave the cores idle). The packages are left in dist/ as
# payclause_VERSION_ARCH.deb, each with its bill of materials (FILE.cdx.json, packaging/sbom),
# made from what its build chroot had linked in: the decimal library, GCC's runtime and glibc's
# start files, at the versions installed there, with the licences of their copyright files.
# The source package is made twice, the second time in another folder, a day later, in another
# time zone, locale and umask, and must come out the same to the byte.
# Installs what is missing first.
#
#   package.sh                       all of it (needs root, for the chroots)
#   package.sh --inside DSC ARCH     inside the chroot that built ARCH's package (beside DSC),
#                                    after its build: what the build linked into it (for its
#                                    bill of materials, into /facts/ARCH), then only its check
#                                    and, for a foreign ARCH, its suite, from that source package
set -euo pipefail
cd "$(dirname "$0")/../.."
top=$PWD
prefix=package
source scripts/lib.sh
source packaging/sbom/parts.sh

native=$(dpkg --print-architecture)
in_chroot= dsc=
if [ "${1:-}" = --inside ]; then
  [ $# -eq 3 ] || fail "usage: package.sh --inside DSC ARCH"
  in_chroot=$3 dsc=$(readlink -f "$2")
else
  [ $# -eq 0 ] || fail "unknown arguments: $* (package.sh, or package.sh --inside DSC ARCH)"
  need_root "the packages are built in chroots"
fi

# The GNU triplet of a Debian architecture, and the emulator that runs its programs.
triplet() { dpkg-architecture -a "$1" -qDEB_HOST_MULTIARCH 2> /dev/null; }
emulator_for() {
  local cpu=${1%%-*}
  command -v "qemu-$cpu-static" || command -v "qemu-$cpu"
}

# The cross compilers of ARCH and the emulator, with ARCH's libraries through multiarch.
cross_tools() {
  local arch=$1 t
  t=$(triplet "$arch")
  if ! dpkg --print-foreign-architectures | grep -qx "$arch"; then
    as_root dpkg --add-architecture "$arch"
    lib_updated=
  fi
  # The emulator: qemu-user-static in Debian 12, qemu-user (static since Debian 13) after.
  local qemu=qemu-user
  apt_update
  # grep reads the whole of apt-cache's output (no -q): with pipefail, apt-cache stopped by a
  # closed pipe would make the pipeline fail.
  apt-cache show qemu-user-static 2> /dev/null | grep '^Filename:.*qemu-user-static_' > /dev/null &&
    qemu=qemu-user-static
  install_missing "gcc-$t" "g++-$t" "$qemu"
}

# Build dependencies for one host architecture and set of profiles, only when some are missing.
build_deps() {
  local arch=$1 profiles=$2
  if ! dpkg-checkbuilddeps -a "$arch" ${profiles:+-P "$profiles"} debian/control 2> /dev/null; then
    apt_update
    as_root apt-get build-dep -y -q --no-install-recommends -a "$arch" \
      ${profiles:+-P "$profiles"} ./
  fi
}

work=$top/build-package
rm -rf "$work"
mkdir -p "$work" dist

# unpack NAME: the source package unpacked in a folder of its own; sets src.
unpack() {
  src=$work/$1/payclause-$version
  mkdir -p "$work/$1"
  dpkg-source -q -x "$dsc" "$src" > /dev/null 2>&1 || fail "dpkg-source -x $dsc"
}

# check ARCH: the package's contents and its program, through the emulator for another
# processor (with that processor's libraries, those its build needs, through multiarch).
check() {
  local arch=$1 emulator=
  if [ "$arch" != "$native" ]; then
    cross_tools "$arch"
    build_deps "$arch" cross,nocheck
    emulator=$(emulator_for "$(triplet "$arch")") || fail "no emulator for $arch"
  fi
  stage "contents of the $arch package"
  bash packaging/debian/check-package.sh "$(dirname "$dsc")/payclause_${version}_$arch.deb" $emulator
}

# suite ARCH: the whole test suite built for ARCH and run under qemu, with the drivers of the
# tests that start the program built natively (QProcess does not work inside qemu-user, so
# these start the foreign program through the emulator instead).
suite() {
  local arch=$1 drivers
  stage "native drivers of the tests that start the program"
  build_deps "$native" ""
  unpack drivers
  drivers=$src/build/tests
  logged "$work/native-drivers.log" "the native drivers" bash -c 'cd "$1" && cmake --preset tests &&
    cmake --build --preset tests -j "$(nproc)" --target test_process test_hidpi' _ "$src"

  stage "$arch test suite under qemu, from the same source package"
  cross_tools "$arch"
  build_deps "$arch" cross,nocheck
  unpack "$arch-tests"
  suite_built "$arch under qemu" "$src/$(preset_dir cross)" env -C "$src" \
    PAYCLAUSE_CROSS="$(triplet "$arch")" PAYCLAUSE_HOST_TESTS="$drivers" cmake --preset cross
}

stage "tools"
bash scripts/setup.sh --package
# The bills' maker, and faketime and diffoscope for the source package made again: on this
# machine only.
[ -n "$in_chroot" ] || bill_tools
version=$(dpkg-parsechangelog -S Version)

if [ -n "$in_chroot" ]; then
  stage "what the $in_chroot build linked in"
  cc=gcc
  [ "$in_chroot" = "$native" ] || cc=$(triplet "$in_chroot")-gcc
  linked_parts "$cc" "/usr/lib/$(triplet "$in_chroot")" "/facts/$in_chroot"
  cat "/facts/$in_chroot/parts.tsv"
  check "$in_chroot"
  [ "$in_chroot" = "$native" ] || suite "$in_chroot"
  exit 0
fi

stage "the source package, from $(git rev-parse --short HEAD)"
[ -z "$(git status --porcelain --untracked-files=no)" ] ||
  echo "$prefix: uncommitted changes are not in the packages: they are built from HEAD"
mkdir "$work/source"
git archive --format=tar --prefix="payclause-$version/" HEAD | tar -C "$work/source" -xf -
(cd "$work/source" && dpkg-source -q -b "payclause-$version") > "$work/source.log" 2>&1 ||
  { cat "$work/source.log"; fail "dpkg-source"; }
dsc=$work/source/payclause_$version.dsc

# The same commit made into a source package again must give the same bytes: in another
# folder, a day later, in another time zone and locale, with another umask.
stage "the source package again: another folder, a day later, another time zone, locale and umask"
mkdir "$work/source-again"
git archive --format=tar --prefix="payclause-$version/" HEAD | tar -C "$work/source-again" -xf -
(cd "$work/source-again" && umask 077 &&
  "${later_elsewhere[@]}" dpkg-source -q -b "payclause-$version") > "$work/source-again.log" 2>&1 ||
  { cat "$work/source-again.log"; fail "dpkg-source, again"; }
source_files=("payclause_$version.dsc" $(cd "$work/source" && ls "payclause_$version.tar."*))
for f in "${source_files[@]}"; do
  same_bytes "$work/source/$f" "$work/source-again/$f"
  cp "$work/source/$f" dist/
  bill "dist/$f"
done

processors=$(built_processors)
source packaging/roots.sh
roots_init
trap roots_cleanup EXIT
builders

# How sbuild builds here: in the unshare chroot, lintian inside it failing the build on any
# error or warning, and for a cross build the cross compilers by name (not every release has
# crossbuild-essential-ARCH), with the host's C and C++ libraries.
# What each chroot finds its build linked in goes to $facts/ARCH, through /facts (written by
# the chroot's root, which is another user here). It lies under /tmp, not in the checkout: that
# user may not pass through a private folder above it (a home folder, a mktemp -d).
facts=$(mktemp -d /tmp/payclause-facts.XXXXXX)
chmod 1777 "$facts"
trap 'roots_cleanup; rm -rf "$facts"' EXIT
printf "\$unshare_bind_mounts = [ { directory => '%s', mountpoint => '/facts' } ];\n" \
  "$facts" > "$work/sbuild.conf"
cat >> "$work/sbuild.conf" << 'EOF'
$chroot_mode = 'unshare';
$run_lintian = 1;
$lintian_opts = ['--fail-on', 'error,warning', '--info'];
$lintian_require_success = 1;
$run_autopkgtest = 0;
$run_piuparts = 0;
$build_arch_all = 0;
$crossbuild_core_depends = {
EOF
for arch in $processors; do
  t=$(triplet "$arch")
  printf "  %s => ['gcc-%s:native', 'g++-%s:native', 'libc-dev', 'libstdc++-dev'],\n" \
    "$arch" "$t" "$t" >> "$work/sbuild.conf"
done
printf '};\n1;\n' >> "$work/sbuild.conf"

# build ARCH: ARCH's package by sbuild in a clean chroot of the release that builds it, then
# checked there (and its suite run, for a foreign ARCH), into dist/.
build() {
  local arch=$1 release tarball build_options= summary
  release=$(release_building "$arch")
  tarball=$(roots_base "$release")
  # The chroot is the release's; the .changes names the changelog's distribution, as the
  # package that was built carries it. After the build, in the same chroot and from the same
  # source package, this script checks the package (and runs a foreign processor's suite):
  # what it installs for that comes after the build, which so sees only its build
  # dependencies.
  local options=(--dist="$(dpkg-parsechangelog -S Distribution)" --chroot="$tarball" --arch-any
    --no-arch-all
    --finished-build-commands="cd %SBUILD_PKGBUILD_DIR && bash packaging/debian/package.sh --inside %SBUILD_BUILD_DIR/$(basename "$dsc") $arch")
  if [ "$arch" = "$native" ]; then
    stage "$arch package, sbuild in a clean $release chroot, with the test suite; checked there"
  else
    stage "$arch package, sbuild --host=$arch in a clean $release chroot; checked and its suite run there"
    options+=(--host="$arch" --profiles=cross,nocheck)
    # A cross build resolves its build dependencies with apt's external solver, which sbuild
    # copies in from this machine when the chroot has none; from Debian 13 on it is in
    # apt-utils, and this machine's would not run there (another libapt-pkg).
    options+=(--chroot-setup-commands='apt-get -q update && apt-get -q -y --no-install-recommends install apt-utils')
    build_options=nocheck
  fi
  mkdir -p "$work/$arch"
  local build_log=$work/$arch/payclause_${version}_$arch.build
  (cd "$work/$arch" && SBUILD_CONFIG=$work/sbuild.conf DEB_BUILD_OPTIONS=$build_options \
    sbuild "${options[@]}" "$dsc") > "$work/sbuild-$arch.log" 2>&1 || {
    [ -f "$build_log" ] || build_log=$work/sbuild-$arch.log
    grep -E '^(E|W): |Lintian run failed|^package: FAIL|^FAIL' "$build_log" | tail -n 20 || true
    tail -n 60 "$build_log"
    fail "sbuild $arch"
  }
  # What the check and the suite in the chroot said: their stages, the check's verdict, the
  # count of tests run with every skip, and the summary; a build whose log has no verdict
  # (or, for a foreign processor, no count of its tests) fails, whatever sbuild said.
  grep -E "^(package: |package ok: |$arch under qemu: |  skipped in |summary: )" "$build_log"
  [ -s "$facts/$arch/parts.tsv" ] || fail "the $arch build did not say what it linked in"
  grep -q "^package ok: payclause_${version}_$arch.deb" "$build_log" ||
    fail "the $arch package was not checked"
  [ "$arch" = "$native" ] || grep -q "^$arch under qemu: " "$build_log" ||
    fail "the $arch suite did not run"
  summary=$(grep -E '^(Status|Lintian|Build-Time): ' "$build_log")
  echo "$arch:" $summary
  grep -qx 'Lintian: pass' <<< "$summary" || fail "lintian did not pass on $arch"
  cp "$work/$arch/payclause_${version}_$arch.deb" dist/
  deb_bill "$arch"
}

# deb_bill ARCH: the bill of materials of ARCH's package: payclause, and what its chroot found
# the build linked in (packaging/sbom/parts.sh).
deb_bill() {
  local parts=()
  mapfile -t parts < <(part_components "$facts/$1")
  [ ${#parts[@]} -eq 3 ] || fail "$1: ${#parts[@]} parts, where the build links in 3"
  bill "dist/payclause_${version}_$1.deb" "${parts[@]}"
}

# Each processor's build in a process group of its own (job control), so that a failure here
# stops the others; each one's output is shown, in the table's order, when it is waited for.
jobs_started=()
stop_builds() {
  local job
  for job in "${jobs_started[@]}"; do kill -TERM -- "-${job#*:}" 2> /dev/null || true; done
}
trap 'stop_builds; roots_cleanup; rm -rf "$facts"' EXIT
set -m
for arch in $processors; do
  build "$arch" > "$work/build-$arch.log" 2>&1 &
  jobs_started+=("$arch:$!")
done
set +m
failed=
for job in "${jobs_started[@]}"; do
  arch=${job%%:*}
  status=0
  wait "${job#*:}" || status=$?
  stage "$arch"
  if [ "$status" -eq 0 ]; then
    cat "$work/build-$arch.log"
  else
    tail -n 100 "$work/build-$arch.log"
    failed+=" $arch"
  fi
done
[ -z "$failed" ] || fail "the packages of$failed"

stage "done"
ls -l dist/payclause_"${version}"*
