#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The payclause developers
# SPDX-License-Identifier: MIT
# Chinese typed into payclause through a real input method, as a drafter types it, on the X
# display in DISPLAY: a D-Bus session bus of its own, the input-method daemon with a pinyin
# engine, the program; in the rule editor (where focus starts) all of the rule selected, the
# input method switched on, "fukuan" and a space typed, the input method switched off; then
# amount 1000 and one installment of 100, 计算. The rule editor and the result pane must hold
# 付款, read as a screen reader reads them, over an AT-SPI bus it starts.
#   input-method.sh fcitx|fcitx5|ibus[:MODULE] COMMAND [ARGUMENT...]
# fcitx is fcitx 4 with its pinyin engine, fcitx5 fcitx5 with that of fcitx5-chinese-addons,
# ibus ibus-daemon with ibus-libpinyin; the program gets QT_IM_MODULE=fcitx, fcitx5 or ibus,
# or MODULE where one is given (fcitx5:fcitx is what desktops that moved from fcitx 4 to
# fcitx5 set, and fcitx5 then serves fcitx 4's clients too).
# Uses a HOME of its own for the daemons' settings. Needs dbus-daemon, at-spi2-core,
# python3-pyatspi, xdotool and the input method's packages (packaging/uos-store/build.sh --inside try
# installs them).
set -euo pipefail
kind=${1%%:*}
module=
[[ $1 != *:* ]] || module=${1#*:}
shift
here=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2> /dev/null || true; done
  for p in "${pids[@]}"; do wait "$p" 2> /dev/null || true; done
  # The daemons' own helpers (the accessibility bus's, the input method's) may still be
  # writing their settings there as they end.
  rm -rf "$work" 2> /dev/null || { sleep 2; rm -rf "$work" 2> /dev/null; } || true
}
trap cleanup EXIT
fail() {
  echo "input method $kind: FAIL: $*" >&2
  for log in "$work"/*.log; do [ -s "$log" ] && { echo "--- $(basename "$log")"; tail -n 20 "$log"; } >&2; done
  exit 1
}
source "$here/tests/e2e/window.sh"
wait_for() { # wait_for SECONDS WHAT COMMAND...
  local seconds=$1 what=$2
  shift 2
  for _ in $(seq $((seconds * 10))); do "$@" > /dev/null 2>&1 && return 0; sleep 0.1; done
  fail "$what"
}

export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_RUNTIME_DIR=$work/run
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
source "$here/tests/e2e/session.sh"
session_bus "$work"

case "$kind" in
  fcitx)
    mkdir -p "$XDG_CONFIG_HOME/fcitx"
    printf '[Profile]\nEnabledIMList=fcitx-keyboard-us:True,pinyin:True\n' > "$XDG_CONFIG_HOME/fcitx/profile"
    fcitx -D > "$work/fcitx.log" 2>&1 &
    pids+=($!)
    wait_for 30 "fcitx did not come up on the bus" fcitx-remote
    on() { fcitx-remote -o && fcitx-remote -s pinyin; }
    off() { fcitx-remote -c; }
    : "${module:=fcitx}" ;;
  fcitx5)
    mkdir -p "$XDG_CONFIG_HOME/fcitx5"
    cat > "$XDG_CONFIG_HOME/fcitx5/profile" << 'EOF'
[Groups/0]
Name=Default
Default Layout=us
DefaultIM=pinyin

[Groups/0/Items/0]
Name=keyboard-us
Layout=

[Groups/0/Items/1]
Name=pinyin
Layout=

[GroupOrder]
0=Default
EOF
    fcitx5 --disable=wayland,kimpanel,notificationitem > "$work/fcitx5.log" 2>&1 &
    pids+=($!)
    wait_for 30 "fcitx5 did not come up on the bus" fcitx5-remote
    on() { fcitx5-remote -o; }
    off() { fcitx5-remote -c; }
    : "${module:=fcitx5}" ;;
  ibus)
    ibus-daemon --xim --panel=disable --replace > "$work/ibus.log" 2>&1 &
    pids+=($!)
    wait_for 30 "ibus-daemon did not come up" sh -c 'ibus address | grep -q "^unix:"'
    IBUS_ADDRESS=$(ibus address)
    export IBUS_ADDRESS
    wait_for 30 "ibus has no libpinyin engine" sh -c 'ibus list-engine | grep -q libpinyin'
    # ibus engine says it failed when it sets the engine of all input contexts (ibus's default),
    # so what counts is which engine is then in use.
    on() { ibus engine libpinyin || true; [ "$(ibus engine)" = libpinyin ]; }
    off() { ibus engine xkb:us::eng || true; [ "$(ibus engine)" = xkb:us::eng ]; }
    : "${module:=ibus}" ;;
  *) fail "no such input method (fcitx, fcitx5, ibus)" ;;
esac
sleep 1

QT_IM_MODULE=$module "$@" > "$work/program.log" 2>&1 &
pids+=($!)
find_window
focus_window
key ctrl+a                                  # the rule editor: all of the rule
on || fail "the input method could not be switched on"
sleep 1
typed fukuan
sleep 0.5
key space                                   # the first candidate
sleep 0.5
off || fail "the input method could not be switched off"
sleep 0.5
read_field() { /usr/bin/python3 "$here/tests/support/atspi_pane.py" "$1" | sed 's/[[:space:]]*$//' | grep .; }
rule=$(read_field 规则) || fail "the rule editor could not be read"
echo "rule editor: $rule"
[ "$rule" = 付款 ] || fail "the rule editor holds '$rule', not 付款"
# Focus order backwards from the rule editor: the ratio row, the tax rate, 减少付款次数,
# 增加付款次数, 计算, the amount.
key shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab && typed 1000 # the amount
key Tab Tab Tab Tab Tab && typed 100        # row 1
key shift+Tab shift+Tab shift+Tab shift+Tab space # 计算
sleep 2
pane=$(read_field 计算结果) || fail "the result pane could not be read"
echo "result pane: $pane"
[ "$pane" = 付款 ] || fail "the result pane holds '$pane', not 付款"
echo "input method $kind (QT_IM_MODULE=$module): 付款 typed through it, in the rule and in the result"
