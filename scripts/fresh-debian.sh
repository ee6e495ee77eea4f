#!/usr/bin/env bash
# Proves the README's two commands on a brand-new minimal Debian 12: makes a root with
# debootstrap (minbase, bookworm, from the Debian archive this machine's apt uses), clones this
# checkout into it, and runs there, with no display:
#   bash scripts/run.sh    which must build and then say in one line that there is no display,
#   bash scripts/test.sh   which must pass.
# Then, in a second brand-new root with only build-essential and the build dependencies of
# debian/control, dpkg-buildpackage must build the package with its tests.
# Everything it mounts or makes is undone when it ends, also when it fails. The base system is
# kept as a tarball (PAYCLAUSE_BASE, default in the temporary folder) for the next run on this
# machine. Runs as root.
set -euo pipefail
cd "$(dirname "$0")/.."
[ "$(id -u)" -eq 0 ] || { echo "fresh-debian: needs root (debootstrap, chroot, mounts)" >&2; exit 1; }

suite=bookworm
base=${PAYCLAUSE_BASE:-${TMPDIR:-/tmp}/payclause-$suite-minbase.tar}

if ! command -v debootstrap > /dev/null; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q && apt-get install -y -q --no-install-recommends debootstrap
fi
mirror=$(apt-get indextargets --format '$(REPO_URI) $(RELEASE) $(COMPONENT)' |
  awk -v s="$suite" '$2 == s && $3 == "main" { print $1; exit }')
[ -n "$mirror" ] || { echo "fresh-debian: apt knows no $suite archive" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/payclause-fresh.XXXXXX")
roots=()
cleanup() {
  for root in "${roots[@]}"; do
    for m in dev sys proc; do
      mountpoint -q "$root/$m" 2> /dev/null && umount -R -l "$root/$m"
    done
  done
  rm -rf --one-file-system "$work"
}
trap cleanup EXIT

stage() { printf '\nfresh-debian: %s (%s s so far)\n' "$1" "$SECONDS"; }

if [ ! -s "$base" ]; then
  stage "debootstrap --variant=minbase $suite from $mirror"
  mkdir "$work/base"
  debootstrap --variant=minbase "$suite" "$work/base" "$mirror" > "$work/debootstrap.log" 2>&1 ||
    { tail -n 30 "$work/debootstrap.log"; exit 1; }
  tar -C "$work/base" -cf "$base.part" . && mv "$base.part" "$base"
  rm -rf --one-file-system "$work/base"
fi

# A brand-new root from the base system, with this checkout cloned into /work/payclause.
new_root() {
  local root=$work/$1
  mkdir "$root"
  roots+=("$root")
  tar -C "$root" -xf "$base"
  # What the machine's apt needs to reach its archive (not packages): name resolution, and
  # the settings that let it read that archive.
  cp -L /etc/resolv.conf "$root/etc/resolv.conf"
  apt-config dump | grep -E '^Acquire::(Check-Valid-Until|Check-Date|https?::Proxy) ' \
    > "$root/etc/apt/apt.conf.d/99host-archive" || true
  # No service starts inside the root.
  printf '#!/bin/sh\nexit 101\n' > "$root/usr/sbin/policy-rc.d"
  chmod +x "$root/usr/sbin/policy-rc.d"
  mkdir -p "$root/work"
  git clone -q "$PWD" "$root/work/payclause"
  mount -t proc proc "$root/proc"
  mount --rbind /sys "$root/sys" && mount --make-rslave "$root/sys"
  mount --rbind /dev "$root/dev" && mount --make-rslave "$root/dev"
}

in_root() {
  chroot "$work/$1" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM=dumb \
    DEBIAN_FRONTEND=noninteractive PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    bash -c "cd /work/payclause && $2"
}

stage "the README's commands: a brand-new root"
new_root readme

stage "bash scripts/run.sh (no display)"
set +e
in_root readme 'bash scripts/run.sh' > "$work/run.log" 2>&1
status=$?
set -e
tail -n 5 "$work/run.log"
said=$(tail -n 1 "$work/run.log")
if [ "$status" -ne 1 ] || [[ "$said" != payclause:*DISPLAY* ]]; then
  echo "fresh-debian: run.sh ended with $status, not with the no-display line" >&2
  tail -n 40 "$work/run.log"
  exit 1
fi

stage "bash scripts/test.sh"
in_root readme 'bash scripts/test.sh'

# The package's build dependencies are complete: another brand-new root with nothing but
# build-essential and what debian/control names builds the package, its tests included.
stage "the Debian package: a brand-new root with build-essential and the build dependencies"
new_root package
in_root package 'apt-get update -q && apt-get install -y -q --no-install-recommends build-essential &&
  apt-get build-dep -y -q --no-install-recommends ./' > "$work/build-deps.log" 2>&1 ||
  { tail -n 40 "$work/build-deps.log"; exit 1; }
in_root package 'DH_QUIET=1 dpkg-buildpackage -us -uc -b' > "$work/package.log" 2>&1 ||
  { tail -n 60 "$work/package.log"; exit 1; }
grep -E 'tests passed|dpkg-deb: building' "$work/package.log"

stage "both commands and the package build passed on brand-new $suite roots"
