#!/usr/bin/env bash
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
cmake --preset "$preset" > /dev/null
cmake --build --preset "$preset" -j "$(nproc)"
run_tests "$preset" "Linux ($preset)"
