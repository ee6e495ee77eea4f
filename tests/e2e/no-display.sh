#!/bin/sh
# SPDX-FileCopyrightText: 2026 The payclause developers
# SPDX-License-Identifier: MIT
# What payclause must do when started without a display, checked the same way wherever it is
# started so: exit status 1 and one line, "payclause: ..." naming DISPLAY (not a crash, a wait
# for a display that never comes, or a screen of the toolkit's messages). POSIX sh, for the
# installed-package tests too.
#   no-display.sh [ENV-OPTION...] [WRAPPER...] PROGRAM   starts PROGRAM, through WRAPPER (an
#       emulator) when given, without DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM (and
#       without what more env -u options name), and judges what it did
#   no-display.sh --said STATUS LOG   judges an exit status and the last line of a log that
#       ends with what the program said (a script that builds it and then starts it)
set -eu
fail() {
  echo "FAIL: without a display: $*" >&2
  exit 1
}
if [ "${1:-}" = --said ]; then
  status=$2
  said=$(tail -n 1 "$3")
else
  status=0
  said=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@" 2>&1) || status=$?
  [ "$(printf '%s\n' "$said" | wc -l)" -eq 1 ] || fail "more than one line: $said"
fi
[ "$status" -eq 1 ] || fail "exit status $status: $said"
case "$said" in
  payclause:*DISPLAY*) echo "without a display: $said" ;;
  *) fail "not the no-display line: $said" ;;
esac
