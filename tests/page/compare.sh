#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The payclause developers
# SPDX-License-Identifier: MIT
# The page's copy against the window's (tests/page/compare.mjs), with the window's side built
# here (tests/support/copy_many, Qt 5, offscreen): the kept cases must be copied alike in
# Chromium and Firefox, and so must 2,000 generated rules, which the toolkit and the core must
# also take for markup alike. Then
# what the number fields admit (tests/page/fields-compare.mjs, tests/support/type_many): 50,000
# generated edit sequences must leave the page's fields (in Chromium and Firefox) and the core's
# checks as they leave the window's in the C locale, and 50,000 more the core's checks as the
# window's in a locale whose decimal point is a comma.
#   compare.sh PAGE-FOLDER    (packaging/web/build.sh's dist/web)
set -euo pipefail
cd "$(dirname "$0")/../.."
prefix=compare
source scripts/lib.sh
[ $# -eq 1 ] && [ -f "$1/index.html" ] || fail "usage: compare.sh PAGE-FOLDER (a built page)"
build=build-compare
logged "$build.log" "building the window's copier and typist" bash -c \
  "cmake -S . -B '$build' -DCMAKE_BUILD_TYPE=Release && cmake --build '$build' --parallel '$(nproc)' --target copy_many type_many"
(cd tests/page && [ -d node_modules ] || npm ci --no-audit --no-fund > /dev/null)
status=0
echo "$prefix: the kept cases"
node tests/page/compare.mjs "$1" "$build/tests/copy_many" --fixed || status=1
echo "$prefix: 2,000 generated rules"
node tests/page/compare.mjs "$1" "$build/tests/copy_many" 2000 51 || status=1
echo "$prefix: 100,000 generated edits of the number fields"
node tests/page/fields-compare.mjs "$1" "$build/tests/type_many" 50000 7 || status=1
[ "$status" -eq 0 ] || fail "the page's copy and fields against the window's"
