# SPDX-FileCopyrightText: 2026 The payclause developers
# SPDX-License-Identifier: MIT
# An X server for the scripts and installed-package tests that use payclause's window: Xvfb
# on a display it picks itself (tests/e2e/session.sh), exported in DISPLAY and stopped when the
# script ends (the script's EXIT trap). Sourced.
source "$(dirname "${BASH_SOURCE[0]}")/session.sh"
start_xvfb() {
  xvfb_dir=$(mktemp -d)
  pids=()
  trap 'for p in "${pids[@]}"; do kill "$p" 2> /dev/null || true; done; rm -rf "$xvfb_dir"' EXIT
  session_xvfb "$xvfb_dir"
}
