#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The payclause developers
# SPDX-License-Identifier: MIT
# The clause pasted into a real word processor: LibreOffice Writer (Debian's libreoffice-writer,
# driven over UNO by python3-uno) on a private X display, a new document whose default style is
# a contract's type, and each case of cases.json copied and then pasted with Writer's default
# paste (tests/paste/writer.py); what arrived must be the case's paragraphs, in the document's
# own style, with nothing set directly beyond what the rule's markup asks.
#   run.sh --tools          only install what it needs (root or sudo)
#   run.sh window           the window, built with Qt 5 (as it ships) and with Qt 6: Ctrl+A or a
#                           selection, then Ctrl+C in the result pane (tests/support/copy_clause)
#   run.sh wine PROGRAM     the Windows program's copy under Wine (PROGRAM: the Windows build's
#                           copy_clause.exe), on the caller's display and Wine prefix (DISPLAY,
#                           WINEPREFIX), whose clipboard Wine hands to the display
#   run.sh page FOLDER      the page (FOLDER, the built web/ folder) in Chromium and Firefox,
#                           each with a window on the display: 复制, and Ctrl+C of the selected
#                           pane (tests/page/paste.mjs)
# Everything it starts (the X server, the office, the browsers) ends with it.
set -euo pipefail
cd "$(dirname "$0")/../.."
prefix=paste
source scripts/lib.sh

# The office with its UNO bridge, the contract's CJK serif, and the display; the browsers
# and Node.js come with the web stage's tools (packaging/web/build.sh --tools).
tools=(libreoffice-writer python3-uno fonts-noto-cjk xvfb xauth)
install_missing "${tools[@]}"
[ "${1:-}" = --tools ] && exit 0
what=${1:-}
case "$what" in
  window | page) ;;
  wine) [ -n "${DISPLAY:-}" ] && [ -n "${WINEPREFIX:-}" ] || fail "run.sh wine needs DISPLAY and WINEPREFIX" ;;
  *) fail "usage: run.sh --tools | window | wine PROGRAM | page FOLDER" ;;
esac

work=$(mktemp -d "${TMPDIR:-/tmp}/payclause-paste.XXXXXX")
pids=()
office=
cleanup() {
  local p
  for p in "${pids[@]}"; do kill "$p" 2> /dev/null || true; done
  # The office is a process group of its own (soffice starts soffice.bin under it).
  [ -z "$office" ] || kill -TERM -- "-$office" 2> /dev/null || true
  sleep 0.5
  [ -z "$office" ] || kill -KILL -- "-$office" 2> /dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
source tests/e2e/session.sh
# A display and a home of its own; under Wine, the caller's display and home, where its
# prefix runs (Wine's clipboard is that display's).
if [ "$what" != wine ]; then
  session_xvfb "$work"
  export HOME=$work/home XDG_RUNTIME_DIR=$work/run XDG_CONFIG_HOME=$work/home/.config
  mkdir -p "$HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"
fi

# Writer on the display, its profile new and private, listening on a pipe of its own.
pipe=payclause-paste-$$
setsid soffice "-env:UserInstallation=file://$work/office" --norestore --nologo --nodefault \
  --nolockcheck "--accept=pipe,name=$pipe;urp;" > "$work/office.log" 2>&1 &
office=$!
version=$(dpkg-query -W -f='${Version}' libreoffice-writer)
echo "$prefix: LibreOffice Writer $version on $DISPLAY"

status=0
case "$what" in
  window)
    export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
    PAYCLAUSE_QT=6 bash scripts/setup.sh > /dev/null # Qt 6 beside Qt 5
    for qt in 5 6; do
      build=build-paste/qt$qt
      logged "$work/build-qt$qt.log" "building the window's copy program with Qt $qt" bash -c \
        "cmake -S . -B '$build' -DCMAKE_BUILD_TYPE=Release -DPAYCLAUSE_QT=$qt &&
         cmake --build '$build' --target copy_clause"
      echo "$prefix: the window with Qt $qt"
      /usr/bin/python3 tests/paste/window.py "$pipe" "$build/tests/copy_clause" || status=1
    done ;;
  wine)
    [ -n "${2:-}" ] || fail "usage: run.sh wine PROGRAM"
    echo "$prefix: the Windows program under $(wine --version)"
    /usr/bin/python3 tests/paste/window.py "$pipe" wine "$2" || status=1 ;;
  page)
    [ -n "${2:-}" ] || fail "usage: run.sh page FOLDER"
    for browser in chromium firefox; do
      echo "$prefix: the page in $browser"
      node tests/page/paste.mjs "$2" "$pipe" "$browser" || status=1
    done ;;
esac
[ "$status" -eq 0 ] || { tail -n 20 "$work/office.log"; fail "the paste into Writer ($what)"; }
