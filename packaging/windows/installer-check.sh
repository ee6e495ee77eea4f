#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The payclause developers
# SPDX-License-Identifier: MIT
# The installer under Wine: silently for the current user, then silently for all users
# (Wine's user is an administrator), each time checking the program, its shortcut and its
# entry in Apps & features, then uninstalling silently and checking that nothing is left but
# a file of the user's own that was in the folder before.
#   installer-check.sh SETUP BUILD WORK
# SETUP the installer, BUILD the build folder (for the typical run's picture), WORK a scratch
# folder; in the Wine prefix of WINEPREFIX, on the X server of DISPLAY.
set -euo pipefail
cd "$(dirname "$0")/../.."
prefix=windows
source scripts/lib.sh
[ $# -eq 3 ] && [ -n "${WINEPREFIX:-}" ] || fail "usage: WINEPREFIX=PREFIX installer-check.sh SETUP BUILD WORK"
setup=$1 build=$2 work=$3
version=$(project_version)
c=$WINEPREFIX/drive_c
user=$(wine cmd /c 'echo %USERNAME%' 2> /dev/null | tr -d '\r')
for mode in /CurrentUser /AllUsers; do
  if [ "$mode" = /CurrentUser ]; then
    dir="$c/users/$user/AppData/Local/Programs/payclause"
    menu="$c/users/$user/AppData/Roaming/Microsoft/Windows/Start Menu/Programs"
    root=HKEY_CURRENT_USER
  else
    dir="$c/Program Files/payclause"
    menu="$c/ProgramData/Microsoft/Windows/Start Menu/Programs"
    root=HKEY_LOCAL_MACHINE
  fi
  key="$root\Software\Microsoft\Windows\CurrentVersion\Uninstall\payclause"
  # The per-user folder already holds a file of the user's, which the uninstaller keeps.
  own=
  if [ "$mode" = /CurrentUser ]; then
    own="$dir/licenses/我的笔记.txt"
    mkdir -p "${own%/*}" && echo mine > "$own"
  fi
  wine "$setup" /S "$mode"
  wineserver -w
  [ -f "$dir/payclause.exe" ] || fail "$mode: no payclause.exe in $dir"
  [ -f "$dir/uninstall.exe" ] || fail "$mode: no uninstaller"
  [ -f "$dir/licenses/Qt-LGPL-3.0.txt" ] || fail "$mode: no licenses"
  [ -f "$menu/合同金额大小写转换.lnk" ] || fail "$mode: no Start-menu shortcut in $menu"
  # The entry as regedit exports it (UTF-16), since reg's console output is not UTF-8.
  rm -f "$work/entry.reg"
  wine regedit /E "$(winepath -w "$work/entry.reg")" "$key"
  wineserver -w
  [ -f "$work/entry.reg" ] || fail "$mode: no entry in Apps & features"
  entry=$(iconv -f UTF-16LE -t UTF-8 "$work/entry.reg" | tr -d '\r')
  for value in '"DisplayName"="合同金额大小写转换"' "\"DisplayVersion\"=\"$version\"" \
    '"Publisher"="The payclause developers"' '"DisplayIcon"=' '"UninstallString"=' \
    '"QuietUninstallString"='; do
    grep -qF -- "$value" <<< "$entry" || fail "$mode: the entry lacks $value"
  done
  # The same entry in the registry file Wine keeps on disk, where the uninstall is checked.
  hive=$WINEPREFIX/user.reg entry_key='CurrentVersion\\\\Uninstall\\\\payclause\]'
  [ "$root" = HKEY_CURRENT_USER ] || hive=$WINEPREFIX/system.reg
  grep -q "$entry_key" "$hive" || fail "$mode: the entry is not in $hive"
  echo "installed ($mode): $(find "$dir" -type f | wc -l) files in ${dir#"$c/"}, the shortcut, the entry"
  if [ "$mode" = /CurrentUser ]; then
    # The installed program, started from where the installer put it, does the typical run.
    bash tests/e2e/typical-run.sh --wine "$build/typical-run-installed.png" wine "$dir/payclause.exe"
  fi
  wine "$dir/uninstall.exe" /S
  wineserver -w
  # The uninstaller finishes from a copy of itself, which may start after wineserver -w has
  # returned: wait until it has removed itself, then for Wine to be idle again.
  for waited in $(seq 300); do
    [ -e "$dir/uninstall.exe" ] || break
    sleep 0.1
  done
  [ ! -e "$dir/uninstall.exe" ] || fail "$mode: the uninstaller did not remove itself in 30 s"
  wineserver -w
  if [ -n "$own" ]; then
    [ "$(find "$dir")" = "$(printf '%s\n' "$dir" "${own%/*}" "$own")" ] ||
      fail "$mode: the user's own file gone, or more left: $(find "$dir")"
    rm -r "$dir"
  fi
  [ ! -e "$dir" ] || fail "$mode: left behind: $(find "$dir")"
  [ ! -e "$menu/合同金额大小写转换.lnk" ] || fail "$mode: the shortcut is left"
  # The registry as Wine keeps it on disk, where the entry was found while installed.
  wineserver -w
  [ -s "$hive" ] || fail "$mode: no registry file $hive"
  ! grep -q "$entry_key" "$hive" || fail "$mode: the Apps & features entry is left"
  echo "uninstalled ($mode): nothing left${own:+ but the file of the user}"
done
