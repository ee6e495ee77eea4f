# SPDX-FileCopyrightText: 2026 The payclause developers
# SPDX-License-Identifier: MIT
# The X server and the session bus that everything using a real window shares: the typical
# run, the input methods, the accessibility test and the Windows checks under Wine. Sourced,
# by bash; the script keeps its own clean-up: each function adds what it starts to the array
# pids (which the script's EXIT trap ends), and fails through the script's fail, or exits 1.
#   session_xvfb DIR   Xvfb on a display it picks itself (1280x1024), DISPLAY exported
#   session_bus DIR    a D-Bus session bus at DIR/bus, DBUS_SESSION_BUS_ADDRESS exported, and
#                      the AT-SPI bus launcher on it, ready (a screen reader's bus); needs
#                      python3-gi (which pyatspi, the bus's reader here, brings)
session_fail() {
  if declare -F fail > /dev/null; then fail "$*"; fi
  echo "FAIL: $*" >&2
  exit 1
}
session_xvfb() {
  local dir=$1
  Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 1280x1024x24 3> "$dir/display" \
    2> "$dir/xvfb.log" &
  pids+=($!)
  for _ in $(seq 300); do [ -s "$dir/display" ] && break; sleep 0.1; done
  [ -s "$dir/display" ] || session_fail "Xvfb did not start: $(cat "$dir/xvfb.log")"
  export DISPLAY=:$(cat "$dir/display")
}
session_bus() {
  local dir=$1
  export DBUS_SESSION_BUS_ADDRESS=unix:path=$dir/bus
  dbus-daemon --session --address="$DBUS_SESSION_BUS_ADDRESS" --nofork --nopidfile \
    > /dev/null 2> "$dir/dbus.log" &
  pids+=($!)
  for _ in $(seq 100); do [ -S "$dir/bus" ] && break; sleep 0.1; done
  [ -S "$dir/bus" ] || session_fail "no D-Bus session bus: $(cat "$dir/dbus.log")"
  /usr/libexec/at-spi-bus-launcher --launch-immediately 2> "$dir/at-spi.log" &
  pids+=($!)
  # The launcher takes its name on the session bus once its own bus is up. Asked through
  # GLib's D-Bus binding, which every reader of that bus here has (pyatspi stands on it).
  /usr/bin/python3 - << 'EOF' || session_fail "the AT-SPI bus launcher did not start: $(cat "$dir/at-spi.log")"
import time
from gi.repository import Gio, GLib
bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
for _ in range(300):
    (owned,) = bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                             "NameHasOwner", GLib.Variant("(s)", ("org.a11y.Bus",)), None,
                             Gio.DBusCallFlags.NONE, -1, None).unpack()
    if owned:
        raise SystemExit(0)
    time.sleep(0.05)
raise SystemExit(1)
EOF
}
