#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The payclause developers
# SPDX-License-Identifier: MIT
# Checks what installing a payclause .deb gives: the program, desktop entry, AppStream metadata,
# manual pages, icons and copyright; that the entry and metadata validate; that the packaged
# program runs (through EMULATOR when given, for another architecture); and that apt can
# resolve what it declares.
# Usage: check-package.sh PACKAGE.deb [EMULATOR]
set -euo pipefail
deb=$1
emulator=${2:-}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
prefix="check-package: $(basename "$deb")"
source "$(dirname "$0")/../../scripts/lib.sh"

depends=$(dpkg-deb -f "$deb" Depends)
# Debian 13 renamed the Qt 5 libraries for the 64-bit time transition (libqt5core5t64).
for needed in 'libqt5widgets5(t64)?' 'libqt5gui5(t64)?' 'libqt5core5(a|t64)' fonts-wqy-microhei; do
  grep -Eq "(^|[ ,|])$needed( |,|$)" <<< "$depends" || fail "Depends lacks $needed: $depends"
done

root=$out/root
dpkg-deb -x "$deb" "$root"
id=org.payclause.payclause
share=$root/usr/share
[ -x "$root/usr/bin/payclause" ] || fail "no /usr/bin/payclause"
desktop=$share/applications/$id.desktop
[ -f "$desktop" ] || fail "no desktop entry"
grep -qx 'Name=合同金额大小写转换' "$desktop" || fail "desktop entry name"
grep -qx 'Exec=payclause' "$desktop" || fail "desktop entry command"
grep -qx 'Icon=payclause' "$desktop" || fail "desktop entry icon"
grep -q '^Categories=.*Office;' "$desktop" || fail "desktop entry category"
desktop-file-validate "$desktop" || fail "desktop entry does not validate"
metainfo=$share/metainfo/$id.metainfo.xml
[ -f "$metainfo" ] || fail "no AppStream metadata"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
  fail "metadata does not launch the desktop entry"
appstreamcli validate --no-net "$metainfo" > "$out/appstream.log" 2>&1 ||
  { cat "$out/appstream.log"; fail "metadata does not validate"; }
sizes=$(icon_sizes)
for size in $sizes; do
  png=$share/icons/hicolor/${size}x${size}/apps/payclause.png
  [ -f "$png" ] || fail "no ${size}x$size icon"
  file "$png" | grep -q "PNG image data, $size x $size" || fail "icon $png is not $size x $size"
done
[ -f "$share/icons/hicolor/scalable/apps/payclause.svg" ] || fail "no scalable icon"
for page in man/man1/payclause.1.gz man/zh_CN/man1/payclause.1.gz; do
  [ -f "$share/$page" ] || fail "no manual page $page"
  LC_ALL=C.UTF-8 man --warnings -E UTF-8 -l -Tutf8 -Z "$share/$page" 2>&1 > /dev/null |
    { ! grep .; } || fail "manual page $page has warnings"
done
zcat "$share/man/man1/payclause.1.gz" | grep -q 'EXIT STATUS' || fail "manual page content"
copyright=$share/doc/payclause/copyright
[ -f "$copyright" ] || fail "no copyright file"
grep -q 'License: Expat' "$copyright" || fail "copyright lacks the project's license"
grep -q 'Intel Corp' "$copyright" || fail "copyright lacks the decimal library's notice"

# The packaged program runs: without a display it says so in one line and exits 1.
# shellcheck disable=SC2086 # the emulator, when there is one, is one word
sh tests/e2e/no-display.sh $emulator "$root/usr/bin/payclause" || fail "the no-display check"

# apt can resolve what the package declares.
apt-get install -s "$deb" > "$out/apt.log" 2>&1 || { cat "$out/apt.log"; fail "apt-get -s"; }
grep -q '^Inst payclause' "$out/apt.log" || { cat "$out/apt.log"; fail "apt would not install it"; }
echo "package ok: $(basename "$deb")"
