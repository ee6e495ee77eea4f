#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The payclause developers
# SPDX-License-Identifier: MIT
# Start-up as a user sees it, for programs that carry their own Qt (the store package's,
# whose libraries a preloaded helper built against another Qt would replace): from the start
# of the command to its window shown on the display in DISPLAY (xdotool), the programs started
# alternately, RUNS times each after one uncounted start; prints each one's median and
# quartiles in ms, and each median against the first program's.
#   bench/window_start.sh RUNS NAME=COMMAND...
# (bench/README.md runs it for the store package before and after its toolkit.)
set -euo pipefail
[ $# -ge 2 ] || { echo "usage: bench/window_start.sh RUNS NAME=COMMAND..." >&2; exit 2; }
runs=$1
shift
declare -A times
once() {
  local command=$1 start pid
  start=$(date +%s%N)
  $command > /dev/null 2>&1 &
  pid=$!
  until xdotool search --onlyvisible --name 'By quenfar' > /dev/null 2>&1; do
    kill -0 "$pid" 2> /dev/null || { echo "window_start: $command ended without a window" >&2; exit 1; }
    [ $(($(date +%s%N) - start)) -lt 60000000000 ] || { echo "window_start: no window in 60 s" >&2; exit 1; }
    sleep 0.005
  done
  echo $((($(date +%s%N) - start) / 1000000))
  kill "$pid" 2> /dev/null || true
  wait "$pid" 2> /dev/null || true
  sleep 0.3
}
for pair in "$@"; do once "${pair#*=}" > /dev/null; done
for _ in $(seq "$runs"); do
  for pair in "$@"; do times[$pair]+="$(once "${pair#*=}") "; done
done
first=
for pair in "$@"; do
  read -r median q1 q3 < <(printf '%s\n' ${times[$pair]} | sort -n | awk '
    { v[NR] = $1 } END { printf "%d %d %d\n", v[int((NR + 1) / 2)], v[int((NR + 3) / 4)], v[int((3 * NR + 1) / 4)] }')
  [ -n "$first" ] || first=$median
  printf '%s: median %d ms (quartiles %d–%d), %s × the first\n' "${pair%%=*}" "$median" "$q1" "$q3" \
    "$(awk -v a="$median" -v b="$first" 'BEGIN { printf "%.3f", a / b }')"
done
