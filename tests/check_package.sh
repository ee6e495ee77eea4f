#!/usr/bin/env bash
# Builds the Debian package from a build tree and checks what installing it would give:
# the program on PATH, its desktop entry and icon, declared dependencies that apt can resolve.
# Usage: check_package.sh BUILD-DIR
set -euo pipefail
build=$1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

fail() { echo "FAIL: $*"; exit 1; }

cpack -G DEB -B "$out" --config "$build/CPackConfig.cmake" > "$out/cpack.log" 2>&1 ||
  { cat "$out/cpack.log"; fail "cpack"; }
deb=$(ls "$out"/payclause_*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || fail "no package built"

depends=$(dpkg-deb -f "$deb" Depends)
for needed in libqt5widgets5 libqt5gui5 libqt5core5a fonts-wqy-microhei; do
  grep -q "$needed" <<< "$depends" || fail "Depends lacks $needed: $depends"
done

root="$out/root"
dpkg-deb -x "$deb" "$root"
[ -x "$root/usr/bin/payclause" ] || fail "no /usr/bin/payclause"
desktop="$root/usr/share/applications/payclause.desktop"
[ -f "$desktop" ] || fail "no desktop entry"
grep -qx 'Name=合同金额大小写转换' "$desktop" || fail "desktop entry name"
grep -qx 'Exec=payclause' "$desktop" || fail "desktop entry command"
grep -q '^Categories=.*Office;' "$desktop" || fail "desktop entry category"
[ -f "$root/usr/share/icons/hicolor/scalable/apps/payclause.svg" ] || fail "no icon"
if command -v desktop-file-validate > /dev/null; then
  desktop-file-validate "$desktop" || fail "desktop entry does not validate"
fi

# The packaged program runs: without a display it says so and stops.
said=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$root/usr/bin/payclause" 2>&1) &&
  fail "started without a display"
grep -q DISPLAY <<< "$said" || fail "unexpected message: $said"

# apt can resolve what the package declares.
if command -v apt-get > /dev/null; then
  apt-get install -s "$deb" > "$out/apt.log" 2>&1 || { cat "$out/apt.log"; fail "apt-get -s"; }
  grep -q '^Inst payclause' "$out/apt.log" || { cat "$out/apt.log"; fail "apt would not install it"; }
fi
echo "package ok: $(basename "$deb")"
