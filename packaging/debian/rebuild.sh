#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The payclause developers
# SPDX-License-Identifier: MIT
# Builds this machine's processor's Debian package again from the source package in dist/ (from
# packaging/debian/package.sh), twice, by reprotest: on a brand-new root of the release that
# built it (packaging/roots.sh), a control build and a second one with reprotest's variations
# (another build folder, a clock months ahead through faketime, another time zone,
# locale, umask, home folder, PATH, environment, kernel personality, address layout, number of
# processors, and the directory entries read in shuffled order through disorderfs). Both must
# give the same bytes as each other, which reprotest checks with diffoscope, and as the package
# sbuild built in dist/, which this script checks by SHA-256. Both builds leave the test suite
# out (nocheck): that they still give sbuild's bytes shows the suite leaves the package as it is.
# Two of reprotest's variations are left out, as they cannot be made here, and the output says
# so: user_group and domain_host, which reprotest makes through `sudo -h localhost` (an option
# Debian 12's sudo refuses since a security update) or a user namespace (which a process in a
# chroot may not make).
# The other processors' packages are built by the same recipe (sbuild, dpkg-buildpackage) with
# the same flags; they are not built twice here, for CI's time. Needs root, for the root.
#   rebuild.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
prefix=rebuild
source scripts/lib.sh
need_root "the package is built again in a brand-new root"
version=$(dpkg-parsechangelog -S Version)
arch=$(dpkg --print-architecture)
dsc=dist/payclause_$version.dsc
deb=dist/payclause_${version}_$arch.deb
[ -f "$dsc" ] && [ -f "$deb" ] || fail "no $dsc and $deb: run packaging/debian/package.sh first"
release=$(release_building "$arch")

source packaging/roots.sh
roots_init
trap roots_cleanup EXIT
stage "a brand-new $release root, with reprotest and the build dependencies"
new_root again "$release"
root=$roots_work/again
mkdir -p "$root/work/source"
cp "$dsc" dist/payclause_"$version".tar.* "$root/work/source/"
# sudo, which reprotest runs even where it varies no user, asks the name of this host.
printf '127.0.0.1 localhost\n127.0.1.1 %s\n' "$(hostname)" > "$root/etc/hosts"
logged "$roots_work/tools.log" "reprotest and the build dependencies" in_root again "
  apt-get -q update && apt-get -q -y --no-install-recommends install reprotest disorderfs \
    faketime locales-all sudo util-linux diffoscope-minimal dpkg-dev fakeroot &&
  cd /work/source && dpkg-source -x payclause_$version.dsc &&
  cd payclause-$version && apt-get -q -y --no-install-recommends build-dep -P nocheck ./"

stage "reprotest: a control build and one with every variation but user_group and domain_host"
echo "$prefix: not varied: user_group and domain_host (reprotest makes them through sudo -h, which Debian 12's sudo refuses, or a user namespace, which a chroot may not make)"
status=0
in_root again "cd /work/source/payclause-$version &&
  DEB_BUILD_OPTIONS='nocheck parallel=$(nproc)' reprotest --min-cpus=99999 \
    --store-dir=/work/store --vary=-user_group,-domain_host \
    --build-command 'dpkg-buildpackage --no-sign -b -Pnocheck' \
    . '../payclause_${version}_$arch.deb' -- null" > "$roots_work/reprotest.log" 2>&1 || status=$?
grep -E '^INFO:reprotest(\.build)?:|^=======|Reproduction successful|reproducible' "$roots_work/reprotest.log" |
  cut -c1-300 || true
if [ "$status" -ne 0 ]; then
  tail -n 40 "$roots_work/reprotest.log"
  [ -f "$root/work/store/experiment-1.diffoscope.out" ] &&
    head -n 200 "$root/work/store/experiment-1.diffoscope.out"
  fail "reprotest: the second build gave other bytes, or did not build"
fi

for build in control experiment-1; do
  built=$root/work/store/$build/payclause_${version}_$arch.deb
  [ -f "$built" ] || fail "reprotest's $build build left no package"
  echo "$prefix: reprotest's $build build, against sbuild's:"
  same_bytes "$deb" "$built"
done
stage "done"
