#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The payclause developers
# SPDX-License-Identifier: MIT
# Sets up what is missing, builds payclause and opens its window.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset release > /dev/null
cmake --build --preset release --target payclause -j "$(nproc)"
exec build-release/src/window/payclause
