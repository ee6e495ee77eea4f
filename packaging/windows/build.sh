#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The payclause developers
# SPDX-License-Identifier: MIT
# Builds payclause for 64-bit Windows and checks it under Wine, leaving in dist/
#   payclause-VERSION-win64.zip        the portable folder: payclause.exe, 说明.txt, licenses/
#   payclause-VERSION-win64-setup.exe  the NSIS installer
# Steps: the toolkit (packaging/windows/toolkit.sh: Qt and the decimal library from Debian's
# sources, cached); the program and its test suite, cross-built with mingw-w64; the .exe's
# kind and imports; the suite under Wine on Xvfb in a fresh Wine prefix; the zip and the
# installer, made again from a second build (another folder, a day later, another time zone,
# locale and umask) to the same bytes; then, as a user would, the zip's program under Wine doing a typical run (its trace
# on standard output, a screenshot in build-windows/typical-run.png) and the installer
# installing and uninstalling silently; the window's copy under Wine pasted into LibreOffice
# Writer (tests/paste/run.sh wine). Installs what is missing first.
#   build.sh          all of it
#   build.sh --tools  only install what is missing (then the toolkit can be built apart)
#   build.sh --release BUILD OUT   only the zip and the installer from a tree already built
set -euo pipefail
cd "$(dirname "$0")/../.."
top=$PWD
prefix=windows
source scripts/lib.sh
source packaging/sbom/parts.sh

stage "tools"
# The build (the cross compilers, the host compiler and make that Qt's configure builds its
# own tools with), the checks (file, objdump), Wine on an X server, the installer's and the
# zip's tools (faketime and diffoscope for the second build come with bill_tools, below).
tools=(build-essential g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix
  binutils-mingw-w64-x86-64 dpkg-dev perl python3 make file wine wine64 xvfb xauth xdotool
  x11-utils xclip imagemagick nsis icoutils zip unzip fonts-wqy-microhei cmake git meson ninja-build
  pkg-config)
# Debian's source packages come from the archive apt already uses: this adds a deb-src line
# for it (/etc/apt/sources.list.d/payclause-sources.sources) where apt has none.
if ! apt-get indextargets --format '$(CREATED_BY)' 2> /dev/null | grep -qx Sources; then
  suite=$(apt-get indextargets --format '$(RELEASE) $(COMPONENT) $(CREATED_BY)' |
    awk '$2 == "main" && $3 == "Packages" && $1 !~ /[-\/]/ { print $1; exit }')
  printf 'Types: deb-src\nURIs: %s\nSuites: %s\nComponents: main\nSigned-By: %s\n' \
    "$(archive_uri)" "$suite" /usr/share/keyrings/debian-archive-keyring.gpg |
    as_root tee /etc/apt/sources.list.d/payclause-sources.sources > /dev/null
  lib_updated=
  tools+=(debian-archive-keyring)
  apt_update
fi
# The libraries Qt links (zlib, libpng, PCRE2, HarfBuzz, double-conversion) come from Debian's
# current stable release, with its updates and security suites: deb-src lines for them
# (/etc/apt/sources.list.d/payclause-stable-sources.sources) where apt has none.
stable=$(stable_release)
if ! apt-get indextargets --format '$(RELEASE) $(CREATED_BY)' 2> /dev/null | grep -qx "$stable-security Sources"; then
  printf 'Types: deb-src\nURIs: %s\nSuites: %s\nComponents: main\nSigned-By: %s\n\nTypes: deb-src\nURIs: %s\nSuites: %s\nComponents: main\nSigned-By: %s\n' \
    "$(archive_uri)" "$stable $stable-updates" /usr/share/keyrings/debian-archive-keyring.gpg \
    "$(security_uri)" "$stable-security" /usr/share/keyrings/debian-archive-keyring.gpg |
    as_root tee /etc/apt/sources.list.d/payclause-stable-sources.sources > /dev/null
  lib_updated=
  apt_update
fi
install_missing "${tools[@]}"
# The bills of materials' maker and validator (packaging/sbom), faketime and diffoscope.
bill_tools

[ "${1:-}" = --tools ] && exit 0

stage "the toolkit for Windows"
# (Given in PAYCLAUSE_WIN_PREFIX, as the second build's copy is, that one.)
toolkit=${PAYCLAUSE_WIN_PREFIX:-$(bash packaging/windows/toolkit.sh | tail -n 1)}
[ -f "$toolkit/.complete" ] || fail "no complete toolkit: $toolkit"

version=$(project_version)
build=$top/$(preset_dir windows)
source packaging/windows/release.sh

# build.sh --release BUILD OUT: only that, from a tree already built.
if [ "${1:-}" = --release ]; then
  windows_release "$2" "$3"
  exit 0
fi

stage "payclause $version and its tests, cross-built"
# --fresh: a cache of an earlier configure names the toolkit of an earlier key.
logged "$build-configure.log" configure env PAYCLAUSE_WIN_PREFIX="$toolkit" cmake --preset windows --fresh
# The resources dated by the commit (rcc would write each file's time of checkout into the
# program).
epoch=$(git log -1 --format=%ct)
logged "$build.log" build env SOURCE_DATE_EPOCH="$epoch" cmake --build --preset windows -j "$(nproc)"
exe=$build/src/window/payclause.exe

stage "the program: a 64-bit GUI program that needs only Windows' own DLLs"
x86_64-w64-mingw32-strip -o "$build/payclause-stripped.exe" "$exe"
exe=$build/payclause-stripped.exe
kind=$(file -b "$exe")
[[ $kind == "PE32+ executable (GUI) x86-64"* ]] || fail "payclause.exe is $kind"
headers=$(x86_64-w64-mingw32-objdump -p "$exe")
# The DLLs every Windows 10 and 11 has in its system folder.
system_dlls='^(advapi32|comdlg32|crypt32|dwmapi|gdi32|imm32|kernel32|msvcrt|netapi32|ole32|oleaut32|shell32|shlwapi|user32|userenv|uxtheme|version|winmm|ws2_32|wtsapi32|mpr|d3d11|dxgi|dwrite|d2d1|setupapi|authz|rpcrt4|bcrypt|ncrypt|secur32|iphlpapi|comctl32|api-ms-win-[a-z0-9-]+)\.dll$'
imports=$(sed -n 's/^\s*DLL Name: //p' <<< "$headers" | tr 'A-Z' 'a-z' | sort -u)
echo "imports: $(echo $imports)"
for dll in $imports; do
  [[ $dll =~ $system_dlls ]] || fail "payclause.exe needs $dll, which is not Windows' own"
done
grep -Eq 'Subsystem\s+00000002' <<< "$headers" || fail "not a GUI program"
echo "payclause.exe: $kind, $(stat -c %s "$exe") bytes"

# A fresh Wine prefix on a fresh X server for everything below.
work=$(mktemp -d "${TMPDIR:-/tmp}/payclause-wine.XXXXXX")
pids=()
cleanup() {
  [ -n "${WINEPREFIX:-}" ] && wineserver -k 2> /dev/null || true
  for p in "${pids[@]}"; do kill "$p" 2> /dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
source tests/e2e/session.sh
session_xvfb "$work"
export WINEPREFIX=$work/prefix WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
stage "a fresh Wine prefix ($(wine --version))"
wineboot -i > "$work/wineboot.log" 2>&1 || { tail "$work/wineboot.log"; fail "wineboot"; }
wineserver -w
# Wine has no Chinese font of its own; the test prefix gets one of Debian's, as Windows has
# its own (the program ships none).
fonts=$WINEPREFIX/drive_c/windows/Fonts
cp /usr/share/fonts/truetype/wqy/wqy-microhei.ttc "$fonts/"
cat > "$work/font.reg" << 'EOF'
REGEDIT4

[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\Fonts]
"WenQuanYi Micro Hei (TrueType)"="wqy-microhei.ttc"

[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes]
"Microsoft YaHei"="WenQuanYi Micro Hei"
"Microsoft YaHei UI"="WenQuanYi Micro Hei"
"SimSun"="WenQuanYi Micro Hei"
"MS Shell Dlg"="WenQuanYi Micro Hei"
"MS Shell Dlg 2"="WenQuanYi Micro Hei"
EOF
wine regedit /S "$work/font.reg"
wineserver -w

stage "the test suite under Wine"
run_tests windows "under Wine"

stage "the portable zip and the installer, with their bills of materials"
windows_release "$build" "$top/dist"
unzip -l "dist/payclause-$version-win64.zip"
file "dist/payclause-$version-win64-setup.exe"

# The same commit built again must give the same bytes: from a checkout of its own (its files
# of another time), in another build folder, with the toolkit copied to another folder, a day
# later, in another time zone and locale, with another umask. A difference fails, with
# diffoscope's account of it.
stage "the same commit again: its own checkout, another folder, a day later, another time zone, locale and umask"
again=$top/build-windows-again
rm -rf "$again"
(
  umask 077
  git clone -q --no-hardlinks "$top" "$again/source"
  git -C "$again/source" checkout -q --detach "$(git rev-parse HEAD)"
  cp -a "$toolkit" "$again/toolkit"
  cd "$again/source"
  logged "$again-configure.log" "configure, again" "${later_elsewhere[@]}" \
    env PAYCLAUSE_WIN_PREFIX="$again/toolkit" \
    cmake --preset windows --fresh -B "$again/build" -DBUILD_TESTING=OFF -DPAYCLAUSE_BENCHMARKS=OFF
  logged "$again-build.log" "build, again" "${later_elsewhere[@]}" \
    env SOURCE_DATE_EPOCH="$epoch" cmake --build "$again/build" -j "$(nproc)"
  logged "$again-release.log" "the zip and the installer, again" \
    "${later_elsewhere[@]}" env PAYCLAUSE_WIN_PREFIX="$again/toolkit" \
    bash packaging/windows/build.sh --release "$again/build" "$again/dist"
) || fail "the second build"
for f in "payclause-$version-win64.zip" "payclause-$version-win64-setup.exe" \
  "payclause-$version-win64.zip.cdx.json" "payclause-$version-win64-setup.exe.cdx.json"; do
  same_bytes "dist/$f" "$again/dist/$f"
done

stage "a typical run of the zip's payclause.exe under Wine"
mkdir -p "$work/user"
unzip -q "dist/payclause-$version-win64.zip" -d "$work/user"
bash tests/e2e/typical-run.sh --wine "$build/typical-run.png" \
  wine "$work/user/payclause-$version-win64/payclause.exe"

stage "the window's copy under Wine pasted into LibreOffice Writer on the same display"
bash tests/paste/run.sh wine "$build/tests/copy_clause.exe"

stage "start-up under Wine: payclause.exe against a bare Qt window"
bash packaging/windows/wine-startup.sh 5 "By quenfar=$work/user/payclause-$version-win64/payclause.exe" \
  "bare window=$build/bench/bare_window.exe"

stage "the installer, silently, under Wine"
bash packaging/windows/installer-check.sh "dist/payclause-$version-win64-setup.exe" "$build" "$work"

stage "done"
ls -l dist/payclause-"$version"-win64*
