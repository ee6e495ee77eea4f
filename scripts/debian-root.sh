# Brand-new minimal Debian roots, for the scripts that prove something on a fresh machine.
# Sourced, not run. Roots are made with debootstrap (minbase) from the Debian archive this
# machine's apt uses; each release's base system is kept as a tarball in the temporary folder
# (PAYCLAUSE_BASES, default ${TMPDIR:-/tmp}) for the next run on this machine. Everything that
# new_root mounts or makes is undone by roots_cleanup, which the caller traps on EXIT.
# Needs root.

roots_work=
roots=()

# The archive's address as this machine's apt reaches it (Debian 12's, which carries the others).
roots_mirror() {
  apt-get indextargets --format '$(REPO_URI) $(RELEASE) $(COMPONENT)' |
    awk '$2 == "bookworm" && $3 == "main" { print $1; exit }'
}

roots_init() {
  [ "$(id -u)" -eq 0 ] || { echo "debian roots: needs root (debootstrap, chroot, mounts)" >&2; exit 1; }
  if ! command -v debootstrap > /dev/null; then
    DEBIAN_FRONTEND=noninteractive apt-get update -q
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends debootstrap
  fi
  roots_work=$(mktemp -d "${TMPDIR:-/tmp}/payclause-roots.XXXXXX")
}

roots_cleanup() {
  local root m
  for root in "${roots[@]}"; do
    for m in dev sys proc; do
      mountpoint -q "$root/$m" 2> /dev/null && umount -R -l "$root/$m"
    done
  done
  [ -n "$roots_work" ] && rm -rf --one-file-system "$roots_work"
  return 0
}

# Settings a release's root needs to reach the archive copy this machine reaches.
roots_apt_settings() {
  local suite=$1
  apt-config dump | grep -E '^Acquire::(Check-Valid-Until|Check-Date|https?::Proxy) ' || true
  if [ "$suite" = forky ]; then
    # The archive copy reachable here is a snapshot: its testing Release file is past its
    # Valid-Until date, which apt refuses. A real Debian 14 needs nothing of the kind.
    echo 'Acquire::Check-Valid-Until "false";'
  fi
}

# The base system of a release, as a tarball; made once per machine.
roots_base() {
  local suite=$1
  local base=${PAYCLAUSE_BASES:-${TMPDIR:-/tmp}}/payclause-$suite-minbase.tar
  if [ ! -s "$base" ]; then
    local mirror dir=$roots_work/base-$suite script=$suite
    mirror=$(roots_mirror)
    [ -n "$mirror" ] || { echo "debian roots: apt knows no Debian archive" >&2; exit 1; }
    # Debian 12's debootstrap has no script of its own for Debian 14; sid's is the same.
    [ -e "/usr/share/debootstrap/scripts/$suite" ] || script=/usr/share/debootstrap/scripts/sid
    printf 'debian roots: debootstrap --variant=minbase %s\n' "$suite" >&2
    mkdir -p "$dir"
    debootstrap --variant=minbase "$suite" "$dir" "$mirror" "$script" \
      > "$roots_work/debootstrap-$suite.log" 2>&1 ||
      { tail -n 30 "$roots_work/debootstrap-$suite.log" >&2; exit 1; }
    roots_apt_settings "$suite" > "$dir/etc/apt/apt.conf.d/99host-archive"
    tar -C "$dir" -cf "$base.part" . && mv "$base.part" "$base"
    rm -rf --one-file-system "$dir"
  fi
  echo "$base"
}

# new_root NAME SUITE: a brand-new root of SUITE in $roots_work/NAME, with this checkout
# cloned into /work/payclause.
new_root() {
  local name=$1 suite=$2 root=$roots_work/$1 base
  base=$(roots_base "$suite")
  mkdir "$root"
  roots+=("$root")
  tar -C "$root" -xf "$base"
  # What the root's apt needs to reach the archive (not packages): name resolution, and the
  # settings that let it read this archive copy.
  cp -L /etc/resolv.conf "$root/etc/resolv.conf"
  roots_apt_settings "$suite" > "$root/etc/apt/apt.conf.d/99host-archive"
  if [ "$suite" = forky ]; then
    # Debian 14 is testing: some of its loong64 libraries were rebuilt apart from the amd64
    # ones of the same version, so their changelogs differ, and dpkg refuses to install both
    # of a Multi-Arch: same pair. This root is for building only; it keeps no changelogs.
    echo 'path-exclude=/usr/share/doc/*/changelog.Debian.*' > "$root/etc/dpkg/dpkg.cfg.d/99no-changelogs"
  fi
  # No service starts inside the root.
  printf '#!/bin/sh\nexit 101\n' > "$root/usr/sbin/policy-rc.d"
  chmod +x "$root/usr/sbin/policy-rc.d"
  mkdir -p "$root/work"
  git clone -q "$PWD" "$root/work/payclause"
  mount -t proc proc "$root/proc"
  mount --rbind /sys "$root/sys" && mount --make-rslave "$root/sys"
  mount --rbind /dev "$root/dev" && mount --make-rslave "$root/dev"
}

# in_root NAME COMMAND: runs COMMAND with bash in the checkout inside root NAME, in a clean
# environment.
in_root() {
  chroot "$roots_work/$1" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM=dumb \
    DEBIAN_FRONTEND=noninteractive PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    bash -c "cd /work/payclause && $2"
}
