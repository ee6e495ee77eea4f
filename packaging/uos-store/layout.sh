# SPDX-FileCopyrightText: 2026 The payclause developers
# SPDX-License-Identifier: MIT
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

# docs ARCH FILES PARTS: files/doc/: payclause's copyright and changelog, and the copyright and
# licences of every library and plugin shipped, with where their sources are; each source is
# recorded in PARTS for the bill of materials (packaging/sbom/parts.sh). Each shipped file
# belongs to a source of the toolkit's libraries.tsv (by its name, a plugin by its folder and
# name); one that belongs to none fails the build.
docs() {
  local arch=$1 files=$2 parts=$3 qt f key name source version copyright globs glob owner
  qt=$(store_toolkit_prefix "$arch")
  install -m 644 debian/copyright "$files/doc/copyright"
  gzip -9n < debian/changelog > "$files/doc/changelog.gz"
  declare -A used=()
  for f in "$files"/lib/* "$files"/plugins/*/* "$files"/libexec/*/*.so; do
    case $f in
      "$files"/lib/*) key=$(basename "$f") ;;
      *) key=plugins/$(basename "$(dirname "$f")")/$(basename "$f") ;;
    esac
    owner=
    while IFS=$'\t' read -r name source version copyright globs; do
      for glob in $globs; do
        # shellcheck disable=SC2053 # a pattern, from the toolkit's list
        [[ $key == $glob ]] && owner=$source
      done
    done < "$qt/libraries.tsv"
    [ -n "$owner" ] || fail "$key is shipped, but no source of the toolkit ($qt/libraries.tsv) gave it"
    used[$owner]=1
  done
  mkdir -p "$parts"
  while IFS=$'\t' read -r name source version copyright globs; do
    # A source that gave no shipped file is linked into the program (the decimal library), or
    # gave nothing shipped here.
    [ -n "${used[$source]:-}" ] || [ "$globs" = - ] || continue
    install -m 644 "$qt/notices/$copyright" "$files/doc/licenses/$source.copyright"
    record_built "$name" "$source" "$version" "$qt/notices/$copyright" "$parts"
  done < "$qt/libraries.tsv"
  install -m 644 "$qt/notices/LICENSE.LGPL3" "$files/doc/licenses/LGPL-3"
  install -m 644 "$qt/notices/LICENSE.GPL3" "$files/doc/licenses/GPL-3"
  {
    cat << EOF
The libraries in files/lib and the plugins in files/plugins and files/libexec were built for
this package, in a Debian 11 system (so that they need no more of a system than glibc 2.28 and
GCC 8's C++ library), from the source packages of Debian's supported releases, unchanged but
for the version their references to glibc's libm and libstdc++ ask for, and the folder they
look in for the libraries beside them. Each came from this source (apt-get source NAME=VERSION,
or Debian's snapshot archive), under the licence in licenses/NAME.copyright:

EOF
    awk -F'\t' '$5 != "-" { printf "  %s: %s %s\n", $1, $2, $3 }' "$qt/libraries.tsv"
    cat << EOF

Qt (qtbase) is under the GNU Lesser General Public License, version 3 (LGPL-3, which adds to
GPL-3, both here), and was configured with:
  $(cat "$qt/qt-configure-line.txt")
(PREFIX: $qt). To use a Qt of your own, put its libraries of the same names in files/lib.
EOF
  } > "$files/doc/licenses/Qt-source.txt"
}
