#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The payclause developers
# SPDX-License-Identifier: MIT
# What a blind user hears of the window or the page: Debian's Orca on a private desktop
# (Xvfb, a D-Bus session bus and the accessibility bus, openbox), its speech captured as text
# by speech-dispatcher, and the program driven by keys (tests/speech/speech.py plays
# tests/speech/scenarios.py).
#   run.sh --tools                 only install what it needs (root or sudo)
#   run.sh OUT NAME PROGRAM...     the window's scenario with PROGRAM (and its arguments); the
#                                  transcript in OUT/NAME.txt, the records beside it
#   run.sh OUT NAME --page firefox|chromium FOLDER
#                                  the page's scenario in that browser, the page (FOLDER) served
#                                  on 127.0.0.1 with its program held back until the scenario
#                                  has typed into a field
# One Orca runs per user on a machine: runs of this script go one after another.
set -euo pipefail
cd "$(dirname "$0")/../.."
prefix=speech
source scripts/lib.sh

# Orca and speech-dispatcher as Debian 12 has them, the desktop they need, and the Chinese
# locale, so that Orca's own words are Chinese too.
tools=(orca at-spi2-core speech-dispatcher dbus-x11 dbus-daemon xvfb xauth xdotool openbox locales
  python3-pyatspi firefox-esr chromium nodejs)
install_missing "${tools[@]}"
if ! locale -a 2> /dev/null | grep -qx 'zh_CN.utf8'; then
  echo "$prefix: generating the zh_CN.UTF-8 locale"
  as_root sed -i 's/^# *zh_CN.UTF-8 UTF-8/zh_CN.UTF-8 UTF-8/' /etc/locale.gen
  grep -q '^zh_CN.UTF-8 UTF-8' /etc/locale.gen || echo 'zh_CN.UTF-8 UTF-8' | as_root tee -a /etc/locale.gen > /dev/null
  as_root locale-gen > /dev/null
fi
[ "${1:-}" = --tools ] && exit 0
[ $# -ge 3 ] || fail "usage: run.sh OUT NAME PROGRAM..."
out=$1 name=$2
shift 2
mkdir -p "$out"
out=$(cd "$out" && pwd)

work=$(mktemp -d "${TMPDIR:-/tmp}/payclause-speech.XXXXXX")
pids=()
cleanup() {
  local p
  for p in "${pids[@]}"; do kill "$p" 2> /dev/null || true; done
  # What they started in turn (the synthesiser's module, the accessibility bus) goes with them;
  # anything still naming the folder is ended.
  sleep 0.5
  pkill -f -- "$work" 2> /dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
source tests/e2e/session.sh
session_xvfb "$work"
session_bus "$work"
export HOME=$work/home XDG_RUNTIME_DIR=$work/run XDG_CONFIG_HOME=$work/home/.config \
  XDG_DATA_HOME=$work/home/.local/share XDG_CACHE_HOME=$work/home/.cache \
  LANG=zh_CN.UTF-8 LANGUAGE=zh_CN LC_ALL=zh_CN.UTF-8
mkdir -p "$HOME" "$XDG_DATA_HOME/orca" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME"
mkdir -m 700 "$XDG_RUNTIME_DIR"
openbox > "$work/openbox.log" 2>&1 &
pids+=($!)

# The synthesiser: speech-dispatcher's generic module, whose command appends each utterance
# to a file as a synthesiser would receive it. The module loads only with an audio device,
# and re-encodes text it is not told is UTF-8.
spoken=$work/spoken.txt
mkdir -p "$work/speechd/modules"
cat > "$work/speechd/speechd.conf" << EOF
AudioOutputMethod "alsa"
AudioALSADevice "null"
AddModule "capture" "sd_generic" "capture.conf"
DefaultModule capture
DefaultLanguage "zh"
EOF
cat > "$work/speechd/modules/capture.conf" << EOF
GenericExecuteSynth "printf '%s\\\\n' '\$DATA' >> $spoken"
GenericMaxChunkLength 100000
GenericLanguage "zh" "zh" "utf-8"
GenericLanguage "zh-cn" "zh" "utf-8"
GenericLanguage "en" "en" "utf-8"
AddVoice "zh" "MALE1" "zh"
AddVoice "en" "MALE1" "en"
EOF
touch "$spoken"
speech-dispatcher -s -t 0 -C "$work/speechd" > "$work/speechd.log" 2>&1 &
pids+=($!)

scenario=window
release=$work/release
if [ "$1" = --page ]; then
  scenario=$2 folder=$3
  port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  PAYCLAUSE_SERVE_HOLD=$release node tests/page/serve.mjs "$folder" "$port" > "$work/server.log" 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do grep -q serving "$work/server.log" && break; sleep 0.1; done
  url=http://127.0.0.1:$port/
  case "$scenario" in
    firefox)
      # Accessibility on without asking, and nothing of a first start in the way.
      mkdir -p "$work/profile"
      cat > "$work/profile/user.js" << 'PREFS'
user_pref("accessibility.force_disabled", -1);
user_pref("browser.shell.checkDefaultBrowser", false);
user_pref("browser.startup.homepage_override.mstone", "ignore");
user_pref("browser.startup.page", 0);
user_pref("browser.newtabpage.enabled", false);
user_pref("browser.aboutwelcome.enabled", false);
user_pref("datareporting.policy.dataSubmissionEnabled", false);
user_pref("toolkit.telemetry.reportingpolicy.firstRun", false);
user_pref("app.update.enabled", false);
user_pref("browser.translations.enable", false);
user_pref("intl.accept_languages", "zh-CN");
PREFS
      firefox-esr --no-remote --profile "$work/profile" "$url" > "$work/program.log" 2>&1 &
      ;;
    chromium)
      # Its translation offer off (Orca would read it), no traffic but the page's; the sandbox
      # needs an unprivileged user.
      sandbox=()
      [ "$(id -u)" -ne 0 ] || sandbox=(--no-sandbox)
      chromium --user-data-dir="$work/profile" --no-first-run --no-default-browser-check \
        --disable-background-networking --disable-component-update --disable-sync --disable-gpu \
        --disable-quic --force-renderer-accessibility --disable-features=Translate --lang=zh-CN \
        "${sandbox[@]}" "$url" > "$work/program.log" 2>&1 &
      ;;
    *) fail "no browser $scenario (firefox or chromium)" ;;
  esac
  pids+=($!)
else
  QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb "$@" > "$work/program.log" 2>&1 &
  pids+=($!)
fi
window=$(timeout 30 xdotool search --sync --name 'By quenfar' | head -n 1) ||
  { cat "$work/program.log"; fail "the window never appeared"; }
# Active, as a window a person opens is (the window manager may have come up after it).
for _ in $(seq 50); do
  [ "$(xdotool getactivewindow 2> /dev/null)" = "$window" ] && break
  xdotool windowactivate "$window" 2> /dev/null || true
  sleep 0.2
done
[ "$(xdotool getactivewindow 2> /dev/null)" = "$window" ] || fail "the window never became active"

# Orca with its default settings; its debug file written a line at a time.
debug=$work/orca-debug.txt
cat > "$XDG_DATA_HOME/orca/orca-customizations.py" << 'EOF'
import orca.debug
if orca.debug.debugFile:
    orca.debug.debugFile.reconfigure(line_buffering=True)
EOF
orca --debug-file="$debug" > "$work/orca.log" 2>&1 &
pids+=($!)
for _ in $(seq 300); do
  grep -q 'SPEECH OUTPUT: .*By quenfar' "$debug" 2> /dev/null && break
  sleep 0.1
done
grep -q 'SPEECH OUTPUT' "$debug" 2> /dev/null ||
  { tail -n 20 "$work/orca.log" "$work/speechd.log"; fail "Orca said nothing"; }
case "$scenario" in
  window) app=payclause ;;
  firefox) app=Firefox ;;
  chromium) app=Chromium ;;
esac
grep -q "\[application | $app\]" "$debug" || fail "the program never appeared to Orca"

status=0
(cd tests/speech && PAYCLAUSE_SPEECH_DEBUG=$debug PAYCLAUSE_SPEECH_SPOKEN=$spoken \
  PAYCLAUSE_SPEECH_RELEASE=$release /usr/bin/python3 speech.py "$scenario" "$out/$name.txt") ||
  status=$?
cp "$debug" "$out/$name.orca-debug.txt"
cp "$spoken" "$out/$name.spoken.txt"
exit "$status"
