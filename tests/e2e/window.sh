# SPDX-FileCopyrightText: 2026 The payclause developers
# SPDX-License-Identifier: MIT
# What the scripts that use payclause's window as a person would share: finding the window
# on the X display in DISPLAY, and keys typed into it with xdotool. Sourced, after the script
# has defined fail.
#   find_window    waits up to 30 s for the window (its title holds By quenfar), sets window
#   focus_window   gives it the keyboard
#   shown_windows  the number of windows shown on the display (the program's and its dialogs)
#   until_shown N WHAT   waits up to 60 s for N windows to be shown, else fails with WHAT
#   key KEY...     presses keys, one after another; typed TEXT types text
find_window() {
  window=
  for _ in $(seq 300); do
    window=$(xdotool search --onlyvisible --name 'By quenfar' 2> /dev/null | head -n 1) && [ -n "$window" ] && break
    sleep 0.1
  done
  [ -n "$window" ] || fail "the window did not appear"
}
focus_window() {
  sleep 2
  xdotool windowactivate --sync "$window" 2> /dev/null || xdotool windowfocus --sync "$window"
  sleep 0.5
}
# By window class (payclause, or payclause.exe under Wine), not by name: xdotool's name
# search reads WM_NAME, which a title all in Chinese leaves empty in a locale that cannot
# encode it. None shown is 0 (xdotool's search then fails).
shown_windows() {
  { xdotool search --onlyvisible --class '^payclause(\.exe)?$' 2> /dev/null || true; } | wc -l
}
until_shown() {
  for _ in $(seq 600); do [ "$(shown_windows)" -eq "$1" ] && return 0; sleep 0.1; done
  fail "$2"
}
key() { xdotool key --delay 120 "$@"; sleep 0.3; }
typed() { xdotool type --delay 120 "$1"; sleep 0.3; }
