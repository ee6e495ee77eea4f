# SPDX-FileCopyrightText: 2026 The payclause developers
# SPDX-License-Identifier: MIT
# The second, small package that puts the menu entry where other desktops look.
# Sourced by packaging/uos-store/build.sh, whose variables (id, opt, store_version, plugins
# and the rest) it uses.

# The menu entry for desktops that do not read /opt/apps/*/entries (Kylin's UKUI, GNOME, KDE,
# Xfce...): a second package, not for the store, of symlinks from the places the freedesktop
# menu and icon theme standards name to the store package's own entries/. dpkg's
# triggers of those folders (desktop-file-utils, the icon caches) take them in; the store
# package stays as the store asks. The Debian package payclause has its entry under the same
# desktop file ID (it is the same program), so the two do not go together.
menu_package() {
  local stage=$1 deb=$2 size f files=() sizes
  sizes=$(icon_sizes)
  # Its folders as every package has them, whatever the caller's umask; its times the
  # commit's (dpkg-deb takes SOURCE_DATE_EPOCH).
  umask 022
  [ -n "${SOURCE_DATE_EPOCH:-}" ] || fail "SOURCE_DATE_EPOCH (the commit's time) is not set"
  export SOURCE_DATE_EPOCH
  rm -rf "$stage"
  mkdir -p "$stage/DEBIAN" "$stage/usr/share/doc/$id-menu"
  for size in $sizes; do files+=("icons/hicolor/${size}x$size/apps/$id.png"); done
  for f in "applications/$id.desktop" "${files[@]}" "icons/hicolor/scalable/apps/$id.svg"; do
    mkdir -p "$stage/usr/share/$(dirname "$f")"
    ln -s "$opt/entries/$f" "$stage/usr/share/$f"
  done
  install -m 644 debian/copyright "$stage/usr/share/doc/$id-menu/copyright"
  gzip -9n < debian/changelog > "$stage/usr/share/doc/$id-menu/changelog.gz"
  size=$(installed_size "$stage/usr")
  fill_in packaging/uos-store/menu-control.in all "$size" > "$stage/DEBIAN/control"
  (cd "$stage" && find usr -type f -print0 | sort -z | xargs -0 md5sum > DEBIAN/md5sums)
  dpkg-deb --root-owner-group -Zxz --build "$stage" "$deb" > /dev/null
  echo "$prefix: made $deb"
}
