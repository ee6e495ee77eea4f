#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The payclause developers
# SPDX-License-Identifier: MIT
# What Orca says of the window, built with Qt 5 (as it ships) and with Qt 6: each build's
# program through the window's scenario (tests/speech/run.sh), one after the other; the
# transcripts (every key and what was said) in build-speech/transcripts/, and printed.
#   window.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
prefix=speech
source scripts/lib.sh
bash tests/speech/run.sh --tools
PAYCLAUSE_QT=6 bash scripts/setup.sh > /dev/null # Qt 6 beside Qt 5
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
out=build-speech/transcripts

mkdir -p "$out"
status=0
for qt in 5 6; do
  build=build-speech/qt$qt
  logged "$build.log" "building the program with Qt $qt" bash -c \
    "cmake -S . -B '$build' -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DPAYCLAUSE_QT=$qt &&
     cmake --build '$build' --target payclause"
  echo "$prefix: the window with Qt $qt"
  bash tests/speech/run.sh "$out" "window-qt$qt" "$build/src/window/payclause" || status=1
  cat "$out/window-qt$qt.txt"
done
[ "$status" -eq 0 ] || fail "what Orca says of the window"
