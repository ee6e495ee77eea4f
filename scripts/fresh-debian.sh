#!/usr/bin/env bash
# Proves payclause on brand-new minimal Debian roots (debootstrap --variant=minbase, from the
# Debian archive this machine's apt uses; scripts/debian-root.sh):
#   the README's two commands on Debian 12 and 13, each in a root of its own, with no display:
#     bash scripts/run.sh    must build and then say in one line that there is no display,
#     bash scripts/test.sh   must pass;
#   the package's build dependencies: a Debian 12 root with only build-essential and what
#     debian/control names builds the package, its tests included;
#   the amd64 package (dist/, from scripts/package.sh): apt installs it on brand-new Debian 12,
#     13 and 14 roots, pulling its dependencies, and there its window opens and computes the
#     typical run (scripts/typical-run.sh, on Xvfb).
# Everything it mounts or makes is undone when it ends, also when it fails. Runs as root.
#   fresh-debian.sh [readme] [build-deps] [install]   (default: all three)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/debian-root.sh
roots_init
trap roots_cleanup EXIT
work=$roots_work
parts=("$@")
[ ${#parts[@]} -gt 0 ] || parts=(readme build-deps install)
wants() { [[ " ${parts[*]} " == *" $1 "* ]]; }

stage() { printf '\nfresh-debian: %s (%s s so far)\n' "$1" "$SECONDS"; }

if wants readme; then
  for suite in bookworm trixie; do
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
      echo "fresh-debian: run.sh on $suite ended with $status, not with the no-display line" >&2
      tail -n 40 "$work/run-$suite.log"
      exit 1
    fi

    stage "$suite: bash scripts/test.sh"
    in_root "readme-$suite" 'bash scripts/test.sh' > "$work/test-$suite.log" 2>&1 ||
      { tail -n 80 "$work/test-$suite.log"; exit 1; }
    grep -E 'tests passed|Test #' "$work/test-$suite.log"
  done
fi

if wants build-deps; then
  # The package's build dependencies are complete: a brand-new root with nothing but
  # build-essential and what debian/control names builds the package, its tests included.
  stage "the Debian package: a brand-new bookworm root with build-essential and the build dependencies"
  new_root package bookworm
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
  [ -f "$deb" ] || { echo "fresh-debian: no $deb (scripts/package.sh makes it)" >&2; exit 1; }
  for suite in bookworm trixie forky; do
    stage "the amd64 package on a brand-new $suite root"
    new_root "install-$suite" "$suite"
    cp "$deb" "$work/install-$suite/tmp/"
    in_root "install-$suite" "apt-get update -q > /dev/null &&
      apt-get install -y -q --no-install-recommends /tmp/$(basename "$deb")" \
      > "$work/install-$suite.log" 2>&1 || { tail -n 40 "$work/install-$suite.log"; exit 1; }
    grep -E '^Setting up (payclause|libqt5widgets)' "$work/install-$suite.log"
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
