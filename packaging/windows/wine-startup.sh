#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The payclause developers
# SPDX-License-Identifier: MIT
# Times the start-up of Windows programs under Wine, from `wine PROGRAM` to its window being
# shown, alternating between them so both meet the same machine; prints the median of each.
# Runs on the display and Wine prefix in the environment (DISPLAY, WINEPREFIX).
# Usage: wine-startup.sh RUNS "TITLE-PATTERN=PROGRAM.exe" ...
set -euo pipefail
runs=$1
shift
declare -A times
wineserver -p 2> /dev/null || true # stays between the starts: each start is the program's, not Wine's
for _ in $(seq "$runs"); do
  for pair in "$@"; do
    title=${pair%%=*} exe=${pair#*=}
    start=$(date +%s%N)
    wine "$exe" > /dev/null 2>&1 &
    pid=$!
    until xdotool search --onlyvisible --name "$title" > /dev/null 2>&1; do
      kill -0 "$pid" 2> /dev/null || { echo "wine-startup: $exe ended without a window" >&2; exit 1; }
      if [ $(( $(date +%s%N) - start )) -gt 120000000000 ]; then
        kill -9 "$pid" 2> /dev/null || true
        echo "wine-startup: $exe showed no window in 120 s" >&2
        exit 1
      fi
      sleep 0.01
    done
    times[$pair]+="$(( ($(date +%s%N) - start) / 1000000 )) "
    kill -9 "$pid" 2> /dev/null || true
    wait "$pid" 2> /dev/null || true
    sleep 0.5
  done
done
for pair in "$@"; do
  median=$(tr ' ' '\n' <<< "${times[$pair]}" | grep . | sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }')
  echo "$(basename "${pair#*=}"): median $median ms of $runs starts (${times[$pair]% })"
done
wineserver -k 2> /dev/null || true
