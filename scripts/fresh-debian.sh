#!/usr/bin/env bash
# Proves the README's two commands on a brand-new minimal Debian 12: makes a root with
# debootstrap (minbase, bookworm, from the Debian archive this machine's apt uses), clones this
# checkout into it, and runs there, with no display:
#   bash scripts/run.sh    which must build and then say in one line that there is no display,
#   bash scripts/test.sh   which must pass.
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
root=$work/root
cleanup() {
  for m in dev sys proc; do
    mountpoint -q "$root/$m" 2> /dev/null && umount -R -l "$root/$m"
  done
  rm -rf --one-file-system "$work"
}
trap cleanup EXIT

stage() { printf '\nfresh-debian: %s (%s s so far)\n' "$1" "$SECONDS"; }

mkdir "$root"
if [ -s "$base" ]; then
  stage "unpacking the kept base system $base"
  tar -C "$root" -xf "$base"
else
  stage "debootstrap --variant=minbase $suite from $mirror"
  debootstrap --variant=minbase "$suite" "$root" "$mirror" > "$work/debootstrap.log" 2>&1 ||
    { tail -n 30 "$work/debootstrap.log"; exit 1; }
  tar -C "$root" -cf "$base.part" . && mv "$base.part" "$base"
fi

# What the machine's apt needs to reach its archive (not packages): name resolution, and the
# settings that let it read that archive.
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

in_root() {
  chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM=dumb \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    bash -c "cd /work/payclause && $1"
}

stage "bash scripts/run.sh (no display)"
set +e
in_root 'bash scripts/run.sh' > "$work/run.log" 2>&1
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
in_root 'bash scripts/test.sh'

stage "both commands passed on a brand-new $suite"
