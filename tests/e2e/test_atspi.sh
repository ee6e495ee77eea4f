#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The payclause developers
# SPDX-License-Identifier: MIT
# Reads the running program's window as a screen reader does: over a real AT-SPI bus
# (at-spi2-core), with pyatspi. Every field, the row added by 增加付款次数 included, and the
# result pane must be named, the rule editor and the result pane described.
# Usage: test_atspi.sh PAYCLAUSE [XVFB]   (PAYCLAUSE_TEST_PROGRAM and PAYCLAUSE_TEST_EMULATOR,
# when set, name the program and the emulator to start it through, as for the other tests)
set -euo pipefail
program=${PAYCLAUSE_TEST_PROGRAM:-$1}
here=$(dirname "$0")
work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2> /dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

source "$here/session.sh"
session_xvfb "$work"
session_bus "$work"

QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb \
  ${PAYCLAUSE_TEST_EMULATOR:-} "$program" > /dev/null 2> "$work/program.log" &
pids+=($!)

/usr/bin/python3 "$here/../support/atspi_names.py" > "$work/names" || {
  cat "$work/program.log" "$work/at-spi.log"
  exit 1
}
expected='text|规则|described
text|计算结果|described
text|合同金额：|
text| 税  率 ：|
text|第1次比例: |
text|第2次比例:|'
missing=0
while IFS= read -r line; do
  grep -qF -- "$line" "$work/names" || { echo "FAIL: the screen reader does not get: $line"; missing=1; }
done <<< "$expected"
[ "$missing" -eq 0 ]
echo "all fields named over the accessibility bus"
