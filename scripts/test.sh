#!/usr/bin/env bash
# Sets up what is missing, builds payclause with its tests and runs them all. With
# PAYCLAUSE_QT=6 in the environment, the same against Qt 6 (in build-qt6).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --test
qt=${PAYCLAUSE_QT:-5}
build=build
[ "$qt" = 5 ] || build=build-qt$qt
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPAYCLAUSE_QT="$qt"
cmake --build "$build" -j "$(nproc)"
ctest --test-dir "$build" --output-on-failure
