#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The payclause developers
# SPDX-License-Identifier: MIT
# The source's own house rules, each a check that fails on the first thing out of place:
#   every file says its licence (scripts/licences.sh: REUSE, and debian/copyright agreeing);
#   Qt's analyser finds nothing in the program's code (scripts/clazy.sh, levels 0 and 1);
#   every script (shell, Python, Node.js; the release's, the tests' and CI's) is within 320
#   lines, so that each stays one readable concern (a longer one is split by what its parts do).
set -euo pipefail
cd "$(dirname "$0")/.."
prefix=house
source scripts/lib.sh

limit=320
scripts=()
while IFS= read -r -d '' f; do
  case $f in
    src/*) ;; # the program's own code, not a script
    *.sh | *.bats | *.py | *.mjs) scripts+=("$f") ;;
    *) head -n 1 "$f" | grep -qE '^#!.*\b(ba)?sh\b' && scripts+=("$f") ;;
  esac
done < <(git ls-files -z)
[ ${#scripts[@]} -gt 0 ] || fail "git lists no script"
long=$(wc -l "${scripts[@]}" | awk -v limit="$limit" '$2 != "total" && $1 > limit')
[ -z "$long" ] || fail "scripts over $limit lines: $(echo $long)"
echo "$prefix: each of the ${#scripts[@]} scripts is within $limit lines"

bash scripts/licences.sh
bash scripts/clazy.sh
