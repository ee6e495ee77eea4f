#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The payclause developers
# SPDX-License-Identifier: MIT
# Proves payclause on brand-new minimal Debian roots (mmdebstrap --variant=minbase, from the
# Debian archive this machine's apt uses; packaging/roots.sh), of the releases that
# packaging/releases names for each check:
#   readme: the README's two commands, each release in a root of its own, with no display:
#     bash scripts/run.sh    must build and then say in one line that there is no display,
#     bash scripts/test.sh   must pass;
#   install: the amd64 package and the source package (dist/, from packaging/debian/package.sh) given
#     to autopkgtest, which runs debian/tests on a brand-new testbed of the release: the
#     package with only what its Depends bring (every library found, the no-display line,
#     the installed files), and the typical run by keyboard on Xvfb (its trace and its result
#     pane, read over the accessibility bus).
# Everything it makes is removed when it ends, also when it fails. Runs as root.
# (That the build dependencies in debian/control are complete, packaging/debian/package.sh shows: sbuild
# builds the package, its tests included, in a clean minbase chroot with only those.)
#   fresh-debian.sh [readme] [install]   (default: both)
set -euo pipefail
cd "$(dirname "$0")/../.."
prefix=fresh-debian
source scripts/lib.sh
parts=("$@")
[ ${#parts[@]} -gt 0 ] || parts=(readme install)
for part in "${parts[@]}"; do
  case "$part" in
    readme | install) ;;
    *) fail "unknown part $part (fresh-debian.sh [readme] [install])" ;;
  esac
done
wants() { [[ " ${parts[*]} " == *" $1 "* ]]; }
source packaging/roots.sh
roots_init
work=$roots_work

readme_commands() {
  local suite status said
  local suites
  suites=$(releases_with readme-commands)
  for suite in $suites; do
    stage "the README's commands: a brand-new $suite root"
    new_root "readme-$suite" "$suite"

    stage "$suite: bash scripts/run.sh (no display)"
    set +e
    in_root "readme-$suite" 'bash scripts/run.sh' > "$work/run-$suite.log" 2>&1
    status=$?
    set -e
    tail -n 3 "$work/run-$suite.log"
    sh tests/e2e/no-display.sh --said "$status" "$work/run-$suite.log" > /dev/null ||
      { tail -n 40 "$work/run-$suite.log"; fail "run.sh on $suite did not end with the no-display line"; }

    stage "$suite: bash scripts/test.sh"
    logged "$work/test-$suite.log" "test.sh on $suite" in_root "readme-$suite" 'bash scripts/test.sh'
    grep -E 'tests passed|Test #|tests ran|skipped in' "$work/test-$suite.log"
  done
}

# The installed-package tests of debian/tests, by autopkgtest, each release on a brand-new
# testbed unpacked from its minbase tarball (autopkgtest's unshare backend).
installed_tests() {
  local suite tarball
  local suites
  suites=$(releases_with deb-installed)
  for suite in $suites; do
    stage "autopkgtest: the amd64 package on a brand-new $suite testbed"
    tarball=$(roots_base "$suite")
    logged "$work/autopkgtest-$suite.log" "autopkgtest on $suite" \
      autopkgtest -U --output-dir="$work/autopkgtest-$suite" "$deb" "$dsc" -- \
      unshare --release "$suite" --tarball "$tarball"
    grep -E '^(every library|without a display|menu entry|result pane|付款比例|typical run:|rule editor:|input method)' \
      "$work/autopkgtest-$suite.log" || true
    sed -n '/@@@@ summary/,$p' "$work/autopkgtest-$suite.log" | tail -n +2
  done
}

if wants install; then
  version=$(dpkg-parsechangelog -S Version)
  deb=dist/payclause_${version}_amd64.deb dsc=dist/payclause_${version}.dsc
  [ -f "$deb" ] && [ -f "$dsc" ] || fail "no $deb or $dsc (packaging/debian/package.sh makes them)"
  builders
fi
# With both, the installed-package tests go on in the background (in a process group of their
# own, stopped if the rest fails) while the README's commands build and test in the roots:
# much of either is apt and dpkg, which leave the cores idle.
tests_job=
trap '[ -z "$tests_job" ] || kill -TERM -- "-$tests_job" 2> /dev/null; roots_cleanup' EXIT
if wants install && wants readme; then
  set -m
  installed_tests > "$work/installed-tests.log" 2>&1 &
  tests_job=$!
  set +m
  readme_commands
  status=0
  wait "$tests_job" || status=$?
  tests_job=
  stage "the installed-package tests, from the background"
  cat "$work/installed-tests.log"
  [ "$status" -eq 0 ] || fail "the installed-package tests"
elif wants install; then
  installed_tests
elif wants readme; then
  readme_commands
fi

stage "passed on brand-new roots"
