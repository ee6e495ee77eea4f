#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The payclause developers
# SPDX-License-Identifier: MIT
# Builds everything with clang, AddressSanitizer and UndefinedBehaviorSanitizer, runs the whole
# test suite on that build, then fuzzes the core for a bounded time (FUZZ_SECONDS, default 60)
# from the seed corpus in fuzz/corpus.
set -euo pipefail
cd "$(dirname "$0")/.."
prefix=hardening
source scripts/lib.sh
bash scripts/setup.sh --hardening

build=$(preset_dir hardening)
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS="suppressions=$PWD/tests/support/lsan.supp:print_suppressions=0"
# Mesa's GLX library, which Qt's xcb plugin loads to see whether OpenGL is there, keeps memory
# it never frees and is unloaded again before the leak check at exit, so that check sees
# frames of no module, which no suppression can name (on some machines, whether or not
# tests/support/lsan.supp names the library). The program draws no OpenGL: here Qt does not look.
export QT_XCB_GL_INTEGRATION=none
# Configure, build and test in one (the preset's workflow), then what was skipped.
status=0
cmake --workflow --preset hardening || status=$?
test_skips "$build/Testing/Temporary/LastTest.log" "sanitizer build"
[ "$status" -eq 0 ] || fail "the sanitizer build's suite"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/fuzz/fuzz_schedule" -max_total_time="${FUZZ_SECONDS:-60}" -timeout=10 \
  -rss_limit_mb=4096 -print_final_stats=1 "$work" fuzz/corpus
echo "fuzzing: no crash, no sanitizer report, no broken invariant"
