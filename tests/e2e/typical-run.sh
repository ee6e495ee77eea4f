#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The payclause developers
# SPDX-License-Identifier: MIT
# Runs payclause as a user would, on the display in DISPLAY: amount 1000, tax rate 13, rows 30
# and 50, 计算, Yes to the remainder question. Checks that the window appears, and the trace it
# writes to standard output (a file here); leaves a screenshot of the screen. Under Wine
# (--wine, with WINEPREFIX set) it then closes the window (taskkill without /F: WM_CLOSE, as
# the close box sends), and the program must end with status 0; on X11 without a window
# manager it is ended. It also checks every filled-in line of the result pane (the amounts
# in figures and in words, the tax-exclusive amounts and the tax): under Wine copied from the
# pane through the clipboard (xclip); on X11 with --pane read as a screen reader does, over an
# AT-SPI bus it starts (dbus-daemon, at-spi2-core, python3-pyatspi). What the pane and the
# trace must hold is in typical-run.pane and typical-run.trace beside this script, which the
# browser tests read too.
# Usage: typical-run.sh [--wine | --pane] SCREENSHOT.png COMMAND [ARGUMENT...]
set -euo pipefail
wine= pane=
[ "${1:-}" = --wine ] && { wine=yes; shift; }
[ "${1:-}" = --pane ] && { pane=yes; shift; }
shot=$1
shift
here=$(cd "$(dirname "$0")/../.." && pwd)
out=$(mktemp)
bus=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2> /dev/null || true; done
  rm -rf "$out" "$bus"
}
trap cleanup EXIT
fail() { echo "typical run: FAIL: $*" >&2; exit 1; }
source "$here/tests/e2e/window.sh"

source "$here/tests/e2e/session.sh"

if [ -n "$pane" ]; then
  export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
  session_bus "$bus"
fi

start=$(date +%s%N)
"$@" > "$out" 2> /dev/null &
program=$!
find_window
echo "window shown $(( ($(date +%s%N) - start) / 1000000 )) ms after start: $(xdotool getwindowname "$window")"
focus_window
# The windows on the display, to see the remainder question come and go.
windows_before=$(shown_windows)
if [ -z "$wine" ]; then
  # Focus starts in the rule editor (where Tab is typed, so the way out is backwards). The
  # order forwards: the amount, 计算, 增加付款次数, 减少付款次数, the tax rate, the ratio rows.
  key shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab && typed 1000 # the amount
  key Tab Tab space                               # 增加付款次数: row 2
  key Tab Tab && typed 13                         # the tax rate
  key Tab && typed 30                             # row 1
  key Tab && typed 50                             # row 2
  key shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab space # 计算
else
  # Wine without a window manager loses the Shift of synthetic keys, so the mouse takes the
  # way back: a click into the amount field, Tab forwards from there, a click on 计算. The
  # places are those of the window in the test's Wine prefix (its font, 96 dpi).
  click() { xdotool mousemove --window "$window" "$1" "$2" click 1; sleep 0.4; }
  click 200 95 && typed 1000                      # the amount
  key Tab Tab space                               # 增加付款次数: row 2
  key Tab Tab && typed 13                         # the tax rate
  key Tab && typed 30                             # row 1
  key Tab && typed 50                             # row 2
  click 328 25                                    # 计算
fi
until_shown $((windows_before + 1)) "the remainder question did not appear"
sleep 1                                # the question takes the keyboard
key Return                             # Yes: a third installment takes the rest
until_shown "$windows_before" "the remainder question did not close"
sleep 2
import -window root "$shot"
# The result pane's text, once: under Wine as a user takes it (a click into it, select all,
# copy; Wine hands the Windows clipboard to X11's), on X11 as a screen reader does.
pane_text() {
  if [ -n "$wine" ]; then
    click 500 150
    key ctrl+a ctrl+c
    xclip -o -selection clipboard 2> /dev/null | tr -d '\r'
  else
    /usr/bin/python3 "$here/tests/support/atspi_pane.py"
  fi | sed 's/[[:space:]]*$//' | grep .
}
if [ -n "$wine" ] || [ -n "$pane" ]; then
  # Asked for a few times, while a loaded machine catches up.
  said=
  for _ in $(seq 10); do
    said=$(pane_text) && break
    sleep 1
  done
  [ -n "$said" ] || fail "the result pane could not be read ($([ -n "$wine" ] &&
    echo through the clipboard || echo over the accessibility bus))"
  pane=yes
fi
if [ -n "$pane" ]; then
  echo "result pane:"
  echo "$said"
  [ "$said" = "$(cat "$here/tests/e2e/typical-run.pane")" ] ||
    fail "the result pane is not the typical run's"
fi
expected=$(cat "$here/tests/e2e/typical-run.trace")
if [ -n "$wine" ]; then
  wine taskkill /im "$(basename "${@: -1}")" > /dev/null 2>&1 # WM_CLOSE, as the close box
  for _ in $(seq 100); do kill -0 "$program" 2> /dev/null || break; sleep 0.1; done
  kill -0 "$program" 2> /dev/null && fail "the program did not end when its window was closed"
  status=0
  wait "$program" || status=$?
  [ "$status" -eq 0 ] || fail "exit status $status"
else
  kill "$program"
  wait "$program" 2> /dev/null || true
fi
trace=$(tr -d '\r' < "$out")
echo "trace on standard output:"
echo "$trace"
[ "$trace" = "$expected" ] || fail "the trace is not the typical run's"
echo "typical run: the window computed it and the trace reached standard output"
