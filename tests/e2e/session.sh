# The X server and the session bus that everything using a real window shares: the typical
# run, the input methods, the accessibility test and the Windows checks under Wine. Sourced,
# by bash; the script keeps its own clean-up: each function adds what it starts to the array
# pids (which the script's EXIT trap ends), and fails through the script's fail, or exits 1.
#   session_xvfb DIR   Xvfb on a display it picks itself (1280x1024), DISPLAY exported
#   session_bus DIR    a D-Bus session bus at DIR/bus, DBUS_SESSION_BUS_ADDRESS exported, and
#                      the AT-SPI bus launcher on it, started (a screen reader's bus)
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
  # The launcher has no readiness signal that every release's tools can read; its bus is up
  # within this on every machine seen, and a reader that comes too early fails loudly.
  sleep 1
}
