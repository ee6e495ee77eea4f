# The /opt/apps tree's entries (the menu entry and its icons) and files/doc (the copyrights and
# licences of all it ships).
# Sourced by packaging/uos-store/build.sh, whose variables (id, opt, store_version, plugins
# and the rest) it uses.

# entries/: the menu entry and its icons, named by the appid.
entries() {
  local dir=$1 sizes size
  sizes=$(icon_sizes)
  mkdir -p "$dir/entries/applications" "$dir/entries/icons/hicolor/scalable/apps"
  sed -e "s|^Exec=.*|Exec=$opt/files/bin/payclause|" -e "s|^Icon=.*|Icon=$id|" \
    "data/$id.desktop" > "$dir/entries/applications/$id.desktop"
  for size in $sizes; do
    install -D -m 644 "data/icons/$size.png" "$dir/entries/icons/hicolor/${size}x$size/apps/$id.png"
  done
  install -m 644 data/payclause.svg "$dir/entries/icons/hicolor/scalable/apps/$id.svg"
}

# The package that has a file of that name in the build's folders ($t: its triplet).
package_of() { dpkg -S "*/$1" 2> /dev/null | grep -E ": (/usr)?/lib/$t/" | head -n 1 | cut -d: -f1 || true; }

# docs ARCH FILES PARTS: files/doc/: payclause's copyright and changelog, and the copyright and
# licenses of every library shipped, with where Qt's source is; each library's package is
# recorded in PARTS for the bill of materials (packaging/sbom/parts.sh).
docs() {
  local arch=$1 files=$2 parts=$3 lib pkg pkgs=()
  install -m 644 debian/copyright "$files/doc/copyright"
  gzip -9n < debian/changelog > "$files/doc/changelog.gz"
  for lib in "$files"/lib/* "$files"/plugins/*/* "$files"/libexec/*/*.so; do
    pkg=$(package_of "$(basename "$lib")")
    [ -n "$pkg" ] || fail "no package has $(basename "$lib")"
    pkgs+=("$pkg")
  done
  local qtsource qtversion
  for pkg in $(printf '%s\n' "${pkgs[@]}" | sort -u); do
    install -m 644 "/usr/share/doc/$pkg/copyright" "$files/doc/licenses/$pkg.copyright"
    record_part shipped "$pkg:$arch" "$parts"
  done
  install -m 644 /usr/share/common-licenses/LGPL-3 "$files/doc/licenses/LGPL-3"
  install -m 644 /usr/share/common-licenses/GPL-3 "$files/doc/licenses/GPL-3"
  qtsource=$(dpkg-query -W -f='${source:Package}' "libqt5core5a:$arch")
  qtversion=$(dpkg-query -W -f='${source:Version}' "libqt5core5a:$arch")
  cat > "$files/doc/licenses/Qt-source.txt" << EOF
The Qt 5 libraries and plugins in files/lib and files/plugins are Debian 11's, unchanged but
for the version their references to glibc's libm and libstdc++ ask for, and the folder they
look in for the libraries beside them. They are under the GNU Lesser General Public License,
version 3 (LGPL-3, which adds to GPL-3, both here); the copyright of each is in the
.copyright file of its Debian package. Their source is Debian's source package
$qtsource, version $qtversion (apt-get source $qtsource=$qtversion on a Debian 11 system,
or from Debian's snapshot archive), and the input-method plugins' that of the packages named
in fcitx-frontend-qt5.copyright and fcitx5-frontend-qt5.copyright. To use a Qt of your own,
put its libraries of the same names in files/lib.
EOF
}
