#!/usr/bin/env bash
# Proves payclause on brand-new minimal Debian roots (mmdebstrap --variant=minbase, from the
# Debian archive this machine's apt uses; scripts/debian-root.sh), of the releases that
# scripts/releases names for each check:
#   readme: the README's two commands, each release in a root of its own, with no display:
#     bash scripts/run.sh    must build and then say in one line that there is no display,
#     bash scripts/test.sh   must pass;
#   build-deps: a root with only build-essential and what debian/control names builds the
#     package, its tests included;
#   install: the amd64 package (dist/, from scripts/package.sh): apt installs it, pulling its
#     dependencies; every library the program and the toolkit's X11 platform plugin need is
#     then found, before anything else is installed; then, with what the check needs, its
#     window opens and computes the typical run (scripts/typical-run.sh, on Xvfb).
# Everything it makes is removed when it ends, also when it fails. Runs as root.
#   fresh-debian.sh [readme] [build-deps] [install]   (default: all three)
set -euo pipefail
cd "$(dirname "$0")/.."
prefix=fresh-debian
source scripts/lib.sh
source scripts/debian-root.sh
roots_init
trap roots_cleanup EXIT
work=$roots_work
parts=("$@")
[ ${#parts[@]} -gt 0 ] || parts=(readme build-deps install)
wants() { [[ " ${parts[*]} " == *" $1 "* ]]; }

if wants readme; then
  for suite in $(releases_with readme); do
    stage "the README's commands: a brand-new $suite root"
    new_root "readme-$suite" "$suite"

    stage "$suite: bash scripts/run.sh (no display)"
    set +e
    in_root "readme-$suite" 'bash scripts/run.sh' > "$work/run-$suite.log" 2>&1
    status=$?
    set -e
    tail -n 3 "$work/run-$suite.log"
    said=$(tail -n 1 "$work/run-$suite.log")
    if [ "$status" -ne 1 ] || [[ "$said" != payclause:*DISPLAY* ]]; then
      tail -n 40 "$work/run-$suite.log"
      fail "run.sh on $suite ended with $status, not with the no-display line"
    fi

    stage "$suite: bash scripts/test.sh"
    in_root "readme-$suite" 'bash scripts/test.sh' > "$work/test-$suite.log" 2>&1 ||
      { tail -n 80 "$work/test-$suite.log"; exit 1; }
    grep -E 'tests passed|Test #|tests ran|skipped in' "$work/test-$suite.log"
  done
fi

if wants build-deps; then
  # The package's build dependencies are complete: a brand-new root with nothing but
  # build-essential and what debian/control names builds the package, its tests included.
  suite=$(releases_with build-deps | head -n 1)
  stage "the Debian package: a brand-new $suite root with build-essential and the build dependencies"
  new_root package "$suite"
  in_root package 'apt-get update -q && apt-get install -y -q --no-install-recommends build-essential &&
    apt-get build-dep -y -q --no-install-recommends ./' > "$work/build-deps.log" 2>&1 ||
    { tail -n 40 "$work/build-deps.log"; exit 1; }
  in_root package 'DH_QUIET=1 dpkg-buildpackage -us -uc -b' > "$work/package.log" 2>&1 ||
    { tail -n 60 "$work/package.log"; exit 1; }
  grep -E 'tests passed|dpkg-deb: building' "$work/package.log"
fi

if wants install; then
  version=$(dpkg-parsechangelog -S Version)
  deb=dist/payclause_${version}_amd64.deb
  [ -f "$deb" ] || fail "no $deb (scripts/package.sh makes it)"
  for suite in $(releases_with install); do
    stage "the amd64 package on a brand-new $suite root"
    new_root "install-$suite" "$suite"
    cp "$deb" "$work/install-$suite/tmp/"
    in_root "install-$suite" "apt-get update -q > /dev/null &&
      apt-get install -y -q --no-install-recommends /tmp/$(basename "$deb")" \
      > "$work/install-$suite.log" 2>&1 || { tail -n 40 "$work/install-$suite.log"; exit 1; }
    grep -E '^Setting up (payclause|libqt5widgets)' "$work/install-$suite.log"
    # What the package's Depends brought is all the program needs: nothing is installed yet
    # that could stand in for a missing one.
    in_root "install-$suite" 'plugin=$(find /usr/lib -path "*/qt5/plugins/platforms/libqxcb.so")
      [ -n "$plugin" ] || { echo "no X11 platform plugin"; exit 1; }
      for elf in /usr/bin/payclause "$plugin"; do
        missing=$(ldd "$elf" | grep "not found") && { echo "$elf: $missing"; exit 1; }
      done
      echo "every library of payclause and of $plugin found"' ||
      fail "the package's dependencies on $suite are not complete"
    # Then what the check needs (only after: it must not bring what the package lacks).
    in_root "install-$suite" 'apt-get install -y -q --no-install-recommends xvfb xauth xdotool \
      imagemagick > /dev/null 2>&1 || exit 1
      Xvfb :5 -noreset -nolisten tcp -screen 0 1280x1024x24 2> /dev/null &
      sleep 2
      DISPLAY=:5 bash scripts/typical-run.sh /tmp/typical-run.png /usr/bin/payclause
      status=$?
      kill %1
      exit $status'
  done
fi

stage "passed on brand-new roots"
