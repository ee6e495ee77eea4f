#!/usr/bin/env bats
# SPDX-FileCopyrightText: 2026 The payclause developers
# SPDX-License-Identifier: MIT
# tests/e2e/no-display.sh, the one check of what payclause does without a display, shown
# failing for each way a program can get it wrong, and passing for the right one.

setup() {
  check=$BATS_TEST_DIRNAME/../e2e/no-display.sh
  fake=$BATS_TEST_TMPDIR/fake
}

# fake STATUS TEXT: a program that prints TEXT on standard error and exits with STATUS, and
# says whether it still saw a display.
fake() {
  printf '#!/bin/sh\n[ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}${QT_QPA_PLATFORM:-}" ] || echo "saw a display"\nprintf "%%s\\n" "%s" >&2\nexit %s\n' "$2" "$1" > "$fake"
  chmod +x "$fake"
}

@test "the right answer passes, with every display setting taken away" {
  fake 1 'payclause: 没有可用的图形显示（未设置 DISPLAY），无法打开窗口。'
  DISPLAY=:99 WAYLAND_DISPLAY=wayland-0 QT_QPA_PLATFORM=xcb run sh "$check" "$fake"
  [ "$status" -eq 0 ]
  [ "$output" = 'without a display: payclause: 没有可用的图形显示（未设置 DISPLAY），无法打开窗口。' ]
}

@test "another exit status, a second line or another message fails" {
  fake 0 'payclause: no DISPLAY'
  run sh "$check" "$fake"
  [ "$status" -ne 0 ]
  [[ $output == *"exit status 0"* ]]
  fake 1 $'payclause: no DISPLAY\nQt: something else'
  run sh "$check" "$fake"
  [ "$status" -ne 0 ]
  [[ $output == *"more than one line"* ]]
  fake 1 'Segmentation fault'
  run sh "$check" "$fake"
  [ "$status" -ne 0 ]
  [[ $output == *"not the no-display line"* ]]
}

@test "--said judges a log's last line and the status given" {
  printf 'building...\npayclause: no DISPLAY\n' > "$BATS_TEST_TMPDIR/log"
  run sh "$check" --said 1 "$BATS_TEST_TMPDIR/log"
  [ "$status" -eq 0 ]
  run sh "$check" --said 2 "$BATS_TEST_TMPDIR/log"
  [ "$status" -ne 0 ]
  printf 'payclause: no DISPLAY\nbuild failed\n' > "$BATS_TEST_TMPDIR/log"
  run sh "$check" --said 1 "$BATS_TEST_TMPDIR/log"
  [ "$status" -ne 0 ]
}
