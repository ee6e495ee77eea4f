# An X server for the scripts and installed-package tests that use payclause's window: Xvfb
# on a display it picks itself, exported in DISPLAY and stopped when the script ends (the
# script's EXIT trap). Sourced.
start_xvfb() {
  xvfb_dir=$(mktemp -d)
  Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 1280x1024x24 3> "$xvfb_dir/display" \
    2> "$xvfb_dir/log" &
  xvfb=$!
  trap 'kill $xvfb 2> /dev/null || true; rm -rf "$xvfb_dir"' EXIT
  for _ in $(seq 300); do [ -s "$xvfb_dir/display" ] && break; sleep 0.1; done
  [ -s "$xvfb_dir/display" ] || { cat "$xvfb_dir/log" >&2; echo "FAIL: Xvfb did not start" >&2; exit 1; }
  export DISPLAY=:$(cat "$xvfb_dir/display")
}
