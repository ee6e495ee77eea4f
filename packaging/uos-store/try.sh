# SPDX-FileCopyrightText: 2026 The payclause developers
# SPDX-License-Identifier: MIT
# The package installed and used in a brand-new root: its libraries, the no-display line, the
# typical run, the Qt files it loads, the input methods, the menu entry; another processor's
# under qemu.
# Sourced by packaging/uos-store/build.sh, whose variables (id, opt, store_version, plugins
# and the rest) it uses.

# What the typical run with its result pane needs, installed after the package.
typical_run_tools=(xvfb xauth xdotool imagemagick dbus-daemon at-spi2-core python3-pyatspi
  fonts-wqy-microhei)

# tried DEB: (as root, in a brand-new root) the package installed with apt alone: every
# library of every ELF file found, the no-display line; then with the typical run's tools,
# the typical run by keyboard with the result pane read, with the desktop pointing Qt at the
# system's own Qt plugins, and not one of the system's Qt files loaded.
tried() {
  local deb=$1 f missing said status t
  stage "apt install $(basename "$deb"), alone"
  apt_update > /dev/null
  logged /tmp/install.log "apt could not install it" \
    apt-get install -y -q --no-install-recommends "$(readlink -f "$deb")"
  missing=$(find "$opt/files" -type f \( -name '*.so*' -o -path '*/libexec/payclause' \) \
    -exec ldd {} + 2>&1 | grep 'not found' | sort -u || true)
  [ -z "$missing" ] || fail "libraries not found: $missing"
  echo "every library found"
  sh tests/e2e/no-display.sh "$opt/files/bin/payclause" || fail "the no-display check"

  stage "the typical run, the desktop pointing Qt at the system's plugins"
  install_missing "${typical_run_tools[@]}" libqt5gui5 qt5-gtk-platformtheme
  start_xvfb
  # The system's own Qt plugins (its Qt 5, installed above), where a desktop may point Qt.
  local system_plugins
  system_plugins=$(dirname "$(find /usr/lib -path '*/qt5/plugins/platformthemes' -type d | head -n 1)")
  [ -f "$system_plugins/platformthemes/libqgtk3.so" ] || fail "no system Qt theme plugin to point at"
  export QT_PLUGIN_PATH=$system_plugins QT_QPA_PLATFORMTHEME=gtk3
  bash tests/e2e/typical-run.sh --pane "${PAYCLAUSE_SHOT:-/tmp/uos-store-typical.png}" \
    "$opt/files/bin/payclause"
  # What the program loaded, while it runs with the same settings.
  "$opt/files/bin/payclause" &
  local program=$!
  # Its plugins are loaded before its window is shown: the window, then the platform plugin
  # in its map, before the map is read.
  find_window
  for _ in $(seq 300); do
    grep -q '/platforms/libqxcb\.so' "/proc/$program/maps" 2> /dev/null && break
    sleep 0.1
  done
  grep -q '/platforms/libqxcb\.so' "/proc/$program/maps" ||
    fail "the program shows its window, but its map has no platform plugin"
  said=$(grep -oE '/[^ ]*(libQt5|/plugins/|/platforminputcontexts/)[^ ]*' "/proc/$program/maps" | sort -u || true)
  kill "$program"
  [ -n "$said" ] || fail "no Qt library in the program's memory map"
  if grep -v "^$opt/" <<< "$said"; then fail "the program loaded the system's Qt files above"; fi
  echo "Qt files loaded, all of them the package's own:"
  sed "s|^$opt/files/||" <<< "$said" | paste -sd' ' - | fold -s -w 100
  unset QT_PLUGIN_PATH QT_QPA_PLATFORMTHEME

  # Chinese typed through each of the three input methods, the same desktop settings.
  local kind module packages ran=()
  for kind in fcitx fcitx5 ibus; do
    case "$kind" in
      fcitx) packages="fcitx-bin fcitx-modules fcitx-module-dbus fcitx-module-x11 fcitx-pinyin" ;;
      fcitx5) packages="fcitx5 fcitx5-chinese-addons" ;;
      ibus) packages="ibus ibus-libpinyin" ;;
    esac
    stage "Chinese typed through $kind ($packages)"
    # Every release the package is tried on has all three: one that cannot be tried is a
    # fault here (a package renamed, a list gone stale), not a thing to skip.
    all_available $packages || fail "$kind cannot be tried: this release has no $packages"
    install_missing $packages
    # With fcitx5 both settings of QT_IM_MODULE: fcitx5, and fcitx, which desktops that moved
    # from fcitx 4 keep (fcitx5 then serves fcitx 4's plugin).
    for module in $kind $([ "$kind" != fcitx5 ] || echo fcitx); do
      QT_PLUGIN_PATH=$system_plugins QT_QPA_PLATFORMTHEME=gtk3 \
        bash tests/e2e/input-method.sh "$kind:$module" "$opt/files/bin/payclause"
      ran+=("$kind (QT_IM_MODULE=$module)")
    done
    # Some releases refuse fcitx 4 and fcitx5's pinyin side by side.
    apt-get purge -y -q --autoremove $packages > /dev/null 2>&1 || fail "apt-get purge $packages"
  done
  echo "input methods tried: $(printf '%s, ' "${ran[@]}" | sed 's/, $//')"

  # The menu entry, where the desktop reads no /opt/apps: the second package, and the entry
  # found by its desktop file ID as GLib (GNOME, Xfce, UKUI's menu) finds it, with its icon.
  local menu=${deb%/*}/${id}-menu_${store_version}_all.deb
  stage "the menu entry, $(basename "$menu")"
  logged /tmp/install.log "apt could not install $(basename "$menu")" \
    apt-get install -y -q --no-install-recommends "$(readlink -f "$menu")"
  /usr/bin/python3 packaging/uos-store/menu-entry.py "$id" "$opt" ||
    fail "the menu does not find the entry"
  for f in /usr/share/icons/hicolor/48x48/apps/$id.png /usr/share/icons/hicolor/scalable/apps/$id.svg; do
    [ -s "$f" ] || fail "no icon $f"
  done
}

# tried_foreign DEB: (as root, in a brand-new root) the package of another processor
# installed with apt through multiarch, its program started under qemu-user (called
# explicitly): the no-display line, and the typical run by keyboard with the result pane.
tried_foreign() {
  local deb=$1 arch qemu said status
  arch=$(dpkg-deb -f "$deb" Architecture)
  stage "apt install $(basename "$deb"), through multiarch"
  dpkg --add-architecture "$arch"
  apt_update > /dev/null
  logged /tmp/install.log "apt could not install it" \
    apt-get install -y -q --no-install-recommends "$(readlink -f "$deb")"
  install_missing qemu-user-static
  qemu=$(command -v "qemu-$(dpkg-architecture -a "$arch" -qDEB_HOST_GNU_CPU 2> /dev/null || echo aarch64)-static")
  # The command the menu starts runs the program itself; here qemu runs it, as that command
  # would, without the desktop's plugin search.
  echo "under qemu:"
  sh tests/e2e/no-display.sh -u QT_PLUGIN_PATH "$qemu" "$opt/files/libexec/payclause" ||
    fail "the no-display check under qemu"
  stage "the typical run under qemu"
  install_missing "${typical_run_tools[@]}"
  start_xvfb
  bash tests/e2e/typical-run.sh --pane "${PAYCLAUSE_SHOT:-/tmp/uos-store-typical.png}" \
    "$qemu" "$opt/files/libexec/payclause"
}

# Whether this release's apt has every one of the packages.
all_available() {
  local p
  for p in "$@"; do
    apt-cache show "$p" > /dev/null 2>&1 || return 1
  done
}
