#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The payclause developers
# SPDX-License-Identifier: MIT
# Qt's own analyser, clazy, at levels 0 and 1 (the checks KDE's projects run), over the
# program's code (src/ and tools/) built against Qt 5 in a build of its own; fails on any
# finding. A finding the code is right to have is kept beside the line with
# `// clazy:exclude=CHECK` and why. The analyser is first shown a file with a known finding, so
# that a run in which it saw nothing cannot pass.
set -euo pipefail
cd "$(dirname "$0")/.."
prefix=clazy
source scripts/lib.sh
bash scripts/setup.sh --house

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export CLAZY_CHECKS=level0,level1
# The toolkit's generated code (moc, rcc) is not the program's.
export CLAZY_IGNORE_DIRS='.*_autogen.*'

cat > "$work/probe.cpp" <<'PROBE'
#include <QVector>
static QVector<int> probe;
int probed() { return probe.size(); }
PROBE
# shellcheck disable=SC2046 # pkg-config's flags are words
clazy -std=c++17 -fPIC -fsyntax-only $(pkg-config --cflags Qt5Core | sed 's/-I/-isystem /g') "$work/probe.cpp" \
  > "$work/probe.log" 2>&1 || true
grep -q 'Wclazy-non-pod-global-static' "$work/probe.log" ||
  { cat "$work/probe.log"; fail "clazy did not find the probe's finding: the analyser is not running"; }

build=$work/build
cmake -S . -B "$build" -DCMAKE_CXX_COMPILER=clazy -DCMAKE_BUILD_TYPE=Debug -DBUILD_TESTING=OFF \
  > "$work/configure.log" 2>&1 || { cat "$work/configure.log"; fail "configuring the clazy build"; }
status=0
cmake --build "$build" --parallel "$(nproc)" > "$work/build.log" 2>&1 || status=$?
[ "$status" -eq 0 ] || { tail -n 60 "$work/build.log"; fail "the clazy build"; }
units=$(grep -c 'Building CXX object \(src\|tools\)/.*\.cpp\.o$' "$work/build.log" || true)
grep '\[-Wclazy-' "$work/build.log" | sort -u > "$work/findings" || true
findings=$(wc -l < "$work/findings")
[ "$units" -gt 0 ] || { tail -n 30 "$work/build.log"; fail "the clazy build compiled no file of src/ or tools/"; }
[ "$findings" -eq 0 ] || { cat "$work/findings"; fail "clazy: $findings findings in $units files"; }
echo "clazy: no finding at levels $CLAZY_CHECKS in the $units files of src/ and tools/"
