#!/usr/bin/env bash
# Sets up what is missing, builds payclause and opens its window.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build build-release --target payclause -j "$(nproc)"
exec build-release/src/payclause
