#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The payclause developers
# SPDX-License-Identifier: MIT
# Runs one test command many times on a loaded machine, to show that it does not fail by
# chance: RUNS runs, JOBS at a time, while a build of this project from scratch on every core
# runs beside them again and again (in a folder of its own, ended with its process group when
# the runs are done). Each run's output is kept in OUT/run-N.log; a run that fails is named with
# the end of its output. Prints the counts, and fails if any run failed.
#   .ci/repeat.sh RUNS JOBS OUT COMMAND...
# COMMAND is run with bash -c, with REPEAT_RUN set to the run's number.
set -euo pipefail
cd "$(dirname "$0")/.."
[ $# -ge 4 ] || { echo "usage: .ci/repeat.sh RUNS JOBS OUT COMMAND..." >&2; exit 2; }
runs=$1 jobs=$2 out=$3
shift 3
command="$*"
mkdir -p "$out"
load=$(mktemp -d)

# The load: configure and build the program and its tests from scratch on every core, over and
# over, until the runs are done.
setsid bash -c '
  while :; do
    rm -rf "$1/build"
    if cmake -S . -B "$1/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo > "$1/load.log" 2>&1 &&
      cmake --build "$1/build" -j "$(nproc)" >> "$1/load.log" 2>&1; then
      echo built >> "$1/builds"
    else
      echo failed >> "$1/builds"
      sleep 5
    fi
  done' repeat-load "$load" &
loader=$!
stop() { kill -- -"$loader" 2> /dev/null || true; wait "$loader" 2> /dev/null || true; rm -rf "$load"; }
trap stop EXIT

start=$SECONDS
failed=()
n=0
while [ "$n" -lt "$runs" ]; do
  batch=()
  for _ in $(seq "$jobs"); do
    [ "$n" -lt "$runs" ] || break
    n=$((n + 1))
    (REPEAT_RUN=$n bash -c "$command" > "$out/run-$n.log" 2>&1; echo $? > "$out/run-$n.status") &
    batch+=($!)
  done
  wait "${batch[@]}"
done
for n in $(seq "$runs"); do
  status=$(cat "$out/run-$n.status")
  if [ "$status" != 0 ]; then
    failed+=("$n")
    echo "repeat: run $n failed (status $status); the end of its output:"
    tail -n 30 "$out/run-$n.log" | sed 's/^/  /'
  fi
done
builds=$(grep -c '^built$' "$load/builds" 2> /dev/null || true)
broken=$(grep -c '^failed$' "$load/builds" 2> /dev/null || true)
[ "${broken:-0}" -eq 0 ] || echo "repeat: $broken of the builds beside the runs failed (the load was less than it should be)"
echo "repeat: $runs runs, $jobs at a time, in $((SECONDS - start)) s beside ${builds:-0} whole builds on $(nproc) cores (load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)): $((runs - ${#failed[@]})) passed, ${#failed[@]} failed"
[ ${#failed[@]} -eq 0 ]
