#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The payclause developers
# SPDX-License-Identifier: MIT
# Installs what payclause needs, only what is missing: what building it needs (the build
# dependencies in debian/control, through apt-get build-dep: without the tests' own with no
# option) and a Chinese font to show its window; with --test also what its tests need (the
# build dependencies of the test suite), with --hardening that and clang with its sanitizer
# and fuzzer runtimes (scripts/hardening.sh), with --bench what the benchmarks need, with
# --package what building and checking the Debian packages needs, with --house the source's own
# checks (reuse, clazy). PAYCLAUSE_QT=6 in the environment adds Qt 6.
# Debian or Ubuntu; runs apt-get directly as root, through sudo otherwise. Names that differ
# between releases (the clang runtime carries clang's version) are asked of the release's apt.
#   setup.sh [--test | --hardening | --bench | --package | --house]
set -euo pipefail
cd "$(dirname "$0")/.."
prefix=setup
source scripts/lib.sh

mode=${1:-}
case "$mode" in
  "" | --test | --hardening | --bench | --package | --house) ;;
  *) fail "unknown option $mode (setup.sh [--test | --hardening | --bench | --package | --house])" ;;
esac
[ $# -le 1 ] || fail "one option at most, not: $*"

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
  [ -n "$version" ] || fail "this release's apt knows no clang"
  echo "libclang-rt-$version-dev"
}

packages=(build-essential fonts-wqy-microhei)
profiles=(-P nocheck)
case "$mode" in
  --test)
    profiles=()
    packages+=(bats) ;;
  --hardening)
    profiles=()
    packages+=(bats clang "$(clang_runtime)") ;;
  --bench) packages+=(libbenchmark-dev libxcb1-dev xvfb xauth) ;;
  --house) packages+=(reuse clazy git) ;;
  --package)
    # Building and checking the Debian packages: the packaging tools and the checks' tools
    # (Debian's builder and test runner come from packaging/debian/package.sh and fresh-debian.sh, the
    # cross compilers and the emulator from packaging/debian/package.sh, by the names of each release).
    profiles=()
    packages+=(dpkg-dev debhelper lintian desktop-file-utils appstream man-db file git) ;;
esac
[ "${PAYCLAUSE_QT:-5}" = 6 ] && packages+=(qt6-base-dev qt6-base-dev-tools)
install_missing "${packages[@]}"
# Debian's builder, test runner and root maker, ready for their unshare modes.
[ "$mode" != --package ] || builders

# The build dependencies, as the package declares them.
if ! dpkg-checkbuilddeps "${profiles[@]}" debian/control 2> /dev/null; then
  echo "$prefix: installing the build dependencies in debian/control"
  apt_update
  as_root apt-get build-dep -y -q --no-install-recommends "${profiles[@]}" ./
fi
