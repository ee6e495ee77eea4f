#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The payclause developers
# SPDX-License-Identifier: MIT
# Every file of the source says its licence and copyright, as REUSE 3 asks (reuse lint: an
# SPDX header in the file, or .reuse/dep5 for a file that cannot carry one, and each licence's
# text in LICENSES/), and debian/copyright, the packages' statement, gives each file the same
# licence (scripts/copyright-agrees.py).
set -euo pipefail
cd "$(dirname "$0")/.."
prefix=licences
source scripts/lib.sh
bash scripts/setup.sh --house

# The files git tracks, as they are in the work tree, and nothing else (no build's or log's
# file that another job is writing meanwhile).
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/tree"
git ls-files -z | tar --null -T - -cf - | tar -xf - -C "$work/tree"
log=$work/lint.log
status=0
reuse --root "$work/tree" lint > "$log" 2>&1 || status=$?
cat "$log"
[ "$status" -eq 0 ] || fail "reuse lint: not every file says its licence"
reuse --root "$work/tree" spdx > "$log" 2> "$work/spdx.err" || { cat "$work/spdx.err"; fail "reuse spdx"; }
python3 scripts/copyright-agrees.py "$log"
