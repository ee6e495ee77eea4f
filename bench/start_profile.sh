#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The payclause developers
# SPDX-License-Identifier: MIT
# A profile of one start-up, step by step: callgrind's count of instructions (the same for the
# same binaries, whatever else the machine does) for payclause and for widgets_window, each
# ended at its event loop's first turn (quit_at_start), on the offscreen platform; printed:
# the whole process, main's steps and the window's constructor's steps.
#   start_profile.sh BENCH-BUILD    (a build with -DPAYCLAUSE_BENCHMARKS=ON)
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
steps() { # FILE FUNCTION: the function's callees, most first
  callgrind_annotate --inclusive=yes --tree=calling "$1" 2> /dev/null > "$1.tree"
  awk -v f="$2" 'index($0, "*  ???:" f) { on = 1; print; next } on && /^$/ { exit } on' "$1.tree" |
    sed -E 's/ \[[^]]*\]$//; s/\?\?\?://' | awk 'NR <= 12'
}
for program in "payclause=$build/src/window/payclause" "widgets_window=$build/bench/widgets_window"; do
  name=${program%%=*}
  QT_QPA_PLATFORM=offscreen LD_PRELOAD=$build/bench/libquit_at_start.so \
    valgrind --tool=callgrind --callgrind-out-file="$work/$name.out" "${program#*=}" > /dev/null 2> "$work/$name.log"
  echo "== $name: $(grep -o 'refs: .*' "$work/$name.log") instructions in all"
  steps "$work/$name.out" 'main '
  if [ "$name" = payclause ]; then steps "$work/$name.out" 'MyApp::MyApp'; fi
done
