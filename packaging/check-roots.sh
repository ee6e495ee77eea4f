#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The payclause developers
# SPDX-License-Identifier: MIT
# Shows that making and using a brand-new root (packaging/roots.sh) leaves the host's
# mounts as they were, whatever step it is stopped at: a root check is started and killed
# (SIGKILL to its whole process group, as a stopped CI run is) at each step in turn: while
# mmdebstrap makes the base with the root's /dev, /proc and /sys mounted, after the base is
# unpacked, with the root's mounts made, while a command runs inside it, and in the cleanup.
# After each, the host's mounts that a root could touch must be the same, /dev/pts and /dev/shm
# mounted as before. Runs as root.
#   check-roots.sh [SUITE]   (default: the first release in packaging/releases)
set -euo pipefail
cd "$(dirname "$0")/.."
prefix=check-roots
source scripts/lib.sh
source packaging/roots.sh
need_root "it makes roots"
suite=${1:-$(lib_table | awk 'NR == 1 { print $1 }')}
install_missing mmdebstrap debian-archive-keyring

check=$(mktemp -d "${TMPDIR:-/tmp}/payclause-check-roots.XXXXXX")
# The mounts a root could leave behind or take away: any under its own folders, and the host's
# /dev, /proc and /sys with what is mounted below them, which the root's mounts of them could
# carry off, add to or change. Other programs' mounts (a desktop's document portal, say) come
# and go as they will, and are not the roots' doing.
mounts() {
  findmnt -rn -o TARGET,SOURCE,FSTYPE,PROPAGATION | sort |
    awk -v under="$check/" '$1 ~ /^\/(dev|proc|sys)(\/|$)/ || index($1, under) == 1'
}
trap 'rm -rf --one-file-system "$check"' EXIT
before=$(mounts)
grep -q '^/dev/pts ' <<< "$before" && grep -q '^/dev/shm ' <<< "$before" ||
  fail "this host has no /dev/pts or /dev/shm mounted to begin with"

for step in base unpacked mounted command cleanup; do
  run=$check/$step
  mkdir -p "$run/tmp" "$run/bases"
  # The base step makes a base of its own; the others take the one the machine keeps.
  bases=${PAYCLAUSE_BASES:-${TMPDIR:-/tmp}}
  [ "$step" = base ] && bases=$run/bases
  command=true
  [ "$step" = command ] && command='echo command > /tmp/paused; sleep infinity'
  setsid env TMPDIR="$run/tmp" PAYCLAUSE_BASES="$bases" PAYCLAUSE_ROOTS_PAUSE="$step" \
    PAYCLAUSE_ROOTS_PAUSED="$run/paused" bash -c '
      set -euo pipefail
      prefix=check-roots
      source scripts/lib.sh
      source packaging/roots.sh
      roots_init
      trap roots_cleanup EXIT
      new_root check "$1"
      in_root check "$2"' check-root "$suite" "$command" > "$run/log" 2>&1 &
  pid=$!
  reached=
  for _ in $(seq 1200); do
    if [ -s "$run/paused" ] || compgen -G "$run/tmp/payclause-roots.*/check/tmp/paused" > /dev/null; then
      reached=yes
      break
    fi
    kill -0 "$pid" 2> /dev/null || break
    sleep 0.5
  done
  [ -n "$reached" ] || { cat "$run/log"; kill -KILL -- "-$pid" 2> /dev/null || true; fail "never reached the step $step"; }
  kill -KILL -- "-$pid"
  wait "$pid" 2> /dev/null || true
  sleep 1 # the namespace goes with its last process
  after=$(mounts)
  [ "$after" = "$before" ] || fail "stopped at $step, the host's mounts changed: $(diff <(echo "$before") <(echo "$after") || true)"
  rm -rf --one-file-system "$run"
  echo "$prefix: stopped at $step: the host's mounts are as they were"
done
