# SPDX-FileCopyrightText: 2026 The payclause developers
# SPDX-License-Identifier: MIT
# Brand-new minimal Debian roots, for the scripts that prove something on a fresh machine.
# Sourced, after scripts/lib.sh, not run. Each release's base system is made by mmdebstrap
# (variant minbase) from the Debian archive this machine's apt uses, and kept as a tarball in
# PAYCLAUSE_BASES (default ${TMPDIR:-/tmp}) named by the release and the date of the archive's
# Release file, for later runs on this machine. A root is that tarball unpacked in a folder of
# its own under the temporary folder, with this checkout cloned into /work/payclause.
#
# Nothing here mounts anything in the host's mount namespace: mmdebstrap and every command
# run in a root run in a mount namespace of their own (unshare --mount, private propagation),
# where /proc, /sys and /dev are mounted for the root; when their last process ends, those
# mounts are gone with the namespace, whatever step the script was stopped at. roots_cleanup
# (trapped on EXIT by the caller) only removes the folders. Needs root.
#
# PAYCLAUSE_ROOTS_PAUSE=STEP (for packaging/check-roots.sh): at STEP, write its name to
# PAYCLAUSE_ROOTS_PAUSED and wait to be stopped there.

roots_work=
roots_mirror=
roots_security=

roots_pause() {
  [ "${PAYCLAUSE_ROOTS_PAUSE:-}" = "$1" ] || return 0
  echo "$1" > "$PAYCLAUSE_ROOTS_PAUSED"
  sleep infinity
}

roots_init() {
  need_root "brand-new Debian roots (mmdebstrap, chroot, mount namespaces)"
  install_missing mmdebstrap debian-archive-keyring
  roots_work=$(mktemp -d "${TMPDIR:-/tmp}/payclause-roots.XXXXXX")
  # The archive's address, read once: another script's apt-get update, run meanwhile on this
  # machine, empties apt's lists while it runs.
  roots_mirror=$(archive_uri)
  roots_security=$(security_uri)
}

roots_cleanup() {
  roots_pause cleanup
  [ -n "$roots_work" ] && rm -rf --one-file-system "$roots_work"
  return 0
}

# The settings a release's apt needs to read the archive copy this machine reaches.
roots_apt_options() {
  if [ "$(release_state "$1")" = testing ]; then
    # The archive copy reachable here is a snapshot: its testing Release file is past its
    # Valid-Until date, which apt refuses. A real testing release needs nothing of the kind.
    echo 'Acquire::Check-Valid-Until "false";'
  fi
}

# The base system of a release, as a tarball; made once per machine, archive state and options.
# A supported release's root (stable's, oldstable's) takes its updates and security suites
# too, as an installed system does, so that what is built in it or shipped from it carries the
# fixes published since the point release. (Not an older one's: Debian 11's security suite
# as the archive here serves it lists arm64 packages whose files it does not hold.)
roots_base() {
  local suite=$1 mirror stamp base log release sources options=(--variant=minbase)
  if [ "$(release_state "$suite")" = testing ]; then
    options+=(--aptopt="$(roots_apt_options "$suite")")
    # In testing some of loong64's libraries were rebuilt apart from the amd64 ones of the
    # same version, so their changelogs differ, and dpkg refuses to install both of a
    # Multi-Arch: same pair. Its roots keep no changelogs.
    options+=(--dpkgopt='path-exclude=/usr/share/doc/*/changelog.Debian.*')
  fi
  mirror=${roots_mirror:-$(archive_uri)}
  sources=("$mirror")
  local releases=("$mirror/dists/$suite") security dates=() where supported
  supported=$(supported_releases)
  if grep -qx "$suite" <<< "$supported"; then
    security=${roots_security:-$(security_uri)}
    sources+=("deb $mirror $suite-updates main" "deb $security $suite-security main")
    releases+=("$mirror/dists/$suite-updates" "$security/dists/$suite-security")
  fi
  # The dates of the release's Release files (its suites' too), fetched by apt's own
  # helper, so that a base is made again when the archive moves on; into a file of this
  # call's own, as a script may ask for the same base from two jobs at once.
  release=$(mktemp "$roots_work/InRelease-$suite.XXXXXX")
  for where in "${releases[@]}"; do
    /usr/lib/apt/apt-helper -q -o APT::Sandbox::User=root download-file \
      "$where/InRelease" "$release" > /dev/null ||
      fail "the archive has no ${where##*/dists/}"
    stamp=$(sed -n 's/^Date: //p' "$release" | head -n 1)
    [ -n "$stamp" ] || fail "${where##*/dists/}'s Release file has no date"
    dates+=("$(date -u -d "$stamp" +%Y%m%dT%H%M)")
  done
  rm -f "$release"
  stamp=$(IFS=-; echo "${dates[*]}")-$(printf '%s\n' "${options[@]}" "${sources[@]}" | sha256sum | cut -c1-8)
  base=${PAYCLAUSE_BASES:-${TMPDIR:-/tmp}}/payclause-$suite-minbase-$stamp.tar
  # One run at a time makes a base (scripts run side by side may want the same one).
  local lock
  exec {lock}> "$base.lock"
  flock "$lock"
  if [ ! -s "$base" ]; then
    log=$roots_work/mmdebstrap-$suite.log
    printf '%s: mmdebstrap %s %s\n' "$prefix" "${options[*]}" "$suite" >&2
    [ "${PAYCLAUSE_ROOTS_PAUSE:-}" != base ] ||
      options+=(--customize-hook="echo base > '$PAYCLAUSE_ROOTS_PAUSED'; sleep infinity")
    unshare --mount --propagation private -- mmdebstrap --mode=root --format=tar \
      "${options[@]}" "$suite" "$base.part" "${sources[@]}" > "$log" 2>&1 ||
      { tail -n 30 "$log" >&2; rm -f "$base.part"; fail "mmdebstrap $suite"; }
    mv "$base.part" "$base"
  fi
  exec {lock}>&-
  echo "$base"
}

# new_root NAME SUITE: a brand-new root of SUITE in $roots_work/NAME, with this checkout's
# tracked files, as committed, cloned into /work/payclause.
new_root() {
  local name=$1 suite=$2 root=$roots_work/$1 base
  base=$(roots_base "$suite")
  mkdir "$root"
  tar -C "$root" -xf "$base"
  roots_pause unpacked
  # What the root's apt needs to reach the archive (not packages): name resolution (the base
  # carries the settings that let it read this archive copy).
  cp -L /etc/resolv.conf "$root/etc/resolv.conf"
  # No service starts inside the root.
  printf '#!/bin/sh\nexit 101\n' > "$root/usr/sbin/policy-rc.d"
  chmod +x "$root/usr/sbin/policy-rc.d"
  mkdir -p "$root/work"
  git clone -q "$PWD" "$root/work/payclause"
}

# in_root NAME COMMAND: runs COMMAND with bash in the checkout inside root NAME, in a clean
# environment, in a mount namespace of its own that holds the root's /proc, /sys and /dev.
in_root() {
  unshare --mount --propagation private -- bash -c '
    set -e
    root=$1
    mount -t proc proc "$root/proc"
    mount --rbind /sys "$root/sys"
    mount --rbind /dev "$root/dev"
    [ "${PAYCLAUSE_ROOTS_PAUSE:-}" != mounted ] || { echo mounted > "$PAYCLAUSE_ROOTS_PAUSED"; sleep infinity; }
    exec chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM=dumb \
      DEBIAN_FRONTEND=noninteractive PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
      bash -c "cd /work/payclause && $2"' in_root "$roots_work/$1" "$2"
}

# roots_cached_build NAME WHAT KEY DIR FOLDER COMMAND FILE...: the folder FOLDER of root NAME
# (an absolute path inside it), kept in the cache folder DIR: when DIR is complete, copied from
# there into the root; otherwise made by COMMAND run in the root (its lines that begin with
# WHAT shown), checked to hold every FILE, and kept in DIR. Says "WHAT: cached (key KEY) in DIR"
# or "WHAT: built in N s (key KEY) in DIR". One build of a key at a time: a second caller waits
# for the first and takes its result.
roots_cached_build() {
  local name=$1 what=$2 key=$3 dir=$4 folder=$5 command=$6 lock f start=$SECONDS
  shift 6
  local inside=$roots_work/$name$folder log=$roots_work/$name-cached-$(basename "$dir").log
  mkdir -p "$(dirname "$dir")"
  exec {lock}> "$dir.lock"
  flock "$lock"
  if [ -f "$dir/.complete" ]; then
    echo "$what: cached (key $key) in $dir"
  else
    logged "$log" "the build of the $what" in_root "$name" "$command"
    grep "^$what" "$log" || true
    for f in "$@"; do
      [ -s "$inside/$f" ] || fail "the $what lacks $f"
    done
    rm -rf "$dir" "$dir.part"
    cp -a "$inside" "$dir.part"
    touch "$dir.part/.complete"
    mv "$dir.part" "$dir"
    echo "$what: built in $((SECONDS - start)) s (key $key) in $dir"
  fi
  exec {lock}>&-
  rm -rf "$inside"
  mkdir -p "$(dirname "$inside")"
  cp -a "$dir" "$inside"
}
