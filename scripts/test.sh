#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The payclause developers
# SPDX-License-Identifier: MIT
# Sets up what is missing, builds payclause with its tests and runs them all, then lists what
# was skipped and why. With PAYCLAUSE_QT=6 in the environment, the same against Qt 6 (in
# build-qt6).
set -euo pipefail
cd "$(dirname "$0")/.."
prefix=test
source scripts/lib.sh
bash scripts/setup.sh --test
preset=tests
[ "${PAYCLAUSE_QT:-5}" = 5 ] || preset=qt${PAYCLAUSE_QT}
# Configure, build and test in one (the preset's workflow), then what was skipped.
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
status=0
cmake --workflow --preset "$preset" || status=$?
test_skips "$(preset_dir "$preset")/Testing/Temporary/LastTest.log" "Linux ($preset)"
exit "$status"
