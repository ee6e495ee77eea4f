# SPDX-FileCopyrightText: 2026 The payclause developers
# SPDX-License-Identifier: MIT
# The checks of a made package, on any machine: the store's layout, version references and the
# libraries left to the system, lintian.
# Sourced by packaging/uos-store/build.sh, whose variables (id, opt, store_version, plugins
# and the rest) it uses.

check_tools=(lintian desktop-file-utils python3 binutils)

check() {
  local deb=$1 out arch root dir f said sizes size
  [ -f "$deb" ] || fail "no package $deb"
  sizes=$(icon_sizes)
  install_missing "${check_tools[@]}"
  out=$(mktemp -d)
  trap 'rm -rf "$out"' RETURN
  arch=$(dpkg-deb -f "$deb" Architecture)
  stage "$(basename "$deb"): the store's layout"
  # The version agrees in the control file, info and the file's name.
  [ "$(dpkg-deb -f "$deb" Package)" = "$id" ] || fail "the package is not named $id"
  [ "$(dpkg-deb -f "$deb" Version)" = "$store_version" ] || fail "control's version is not $store_version"
  [ "$(basename "$deb")" = "${id}_${store_version}_$arch.deb" ] || fail "file name $(basename "$deb")"
  # Its dependencies are the system's own libraries (not a cross toolchain's).
  ! dpkg-deb -f "$deb" Depends | grep -q -- -cross || fail "Depends: $(dpkg-deb -f "$deb" Depends)"
  # No maintainer script: the control archive holds the control file and md5sums only.
  dpkg-deb -e "$deb" "$out/control"
  said=$(ls "$out/control" | paste -sd' ' -)
  [ "$said" = "control md5sums" ] || fail "control archive has: $said"
  root=$out/root
  dpkg-deb -x "$deb" "$root"
  dir=$root$opt
  said=$(cd "$root" && find . -mindepth 1 -maxdepth 3 | sort | paste -sd' ' -)
  [ "$said" = "./opt ./opt/apps ./opt/apps/$id" ] || fail "files outside $opt: $said"
  python3 packaging/uos-store/info-check.py "$dir/info" "$id" "$store_version" "$arch" ||
    fail "info"
  f=$dir/entries/applications/$id.desktop
  desktop-file-validate "$f" || fail "the desktop entry does not validate"
  grep -qx "Exec=$opt/files/bin/payclause" "$f" || fail "the entry's Exec"
  grep -qx "Icon=$id" "$f" || fail "the entry's Icon"
  for size in $sizes; do
    [ -f "$dir/entries/icons/hicolor/${size}x$size/apps/$id.png" ] || fail "no ${size}x$size icon"
  done
  [ -f "$dir/entries/icons/hicolor/scalable/apps/$id.svg" ] || fail "no scalable icon"
  for f in copyright licenses/LGPL-3 licenses/GPL-3 licenses/Qt-source.txt licenses/qtbase-opensource-src.copyright; do
    [ -s "$dir/files/doc/$f" ] || fail "no files/doc/$f"
  done
  [ -x "$dir/files/bin/payclause" ] || fail "no files/bin/payclause"

  stage "$(basename "$deb"): version references and the libraries left to the system"
  local elves=()
  mapfile -t elves < <(find "$dir" -type f -exec sh -c 'head -c 4 "$1" | grep -q ELF' _ {} \; -print | sort)
  [ ${#elves[@]} -gt 10 ] || fail "only ${#elves[@]} ELF files in the package"
  python3 packaging/uos-store/elf-versions.py scan "${limits[@]}" "${elves[@]}" | sed "s|$dir/||" ||
    fail "a reference above Debian 10's glibc 2.28, GLIBCXX_3.4.25 or CXXABI_1.3.11, or an ELF file the scan could not read"
  local lib left=() needed
  needed=$(python3 packaging/uos-store/elf-versions.py needed "${elves[@]}" | sort -u) ||
    fail "the libraries that the package's ELF files need could not be read"
  [ -n "$needed" ] || fail "the package's ELF files need no library at all: none was read"
  for lib in $needed; do
    [ -e "$dir/files/lib/$lib" ] && continue
    [[ $lib =~ $system_libraries ]] || fail "$lib is neither shipped nor one the system gives"
    left+=("$lib")
  done
  echo "left to the system: ${left[*]}"

  stage "$(basename "$deb"): lintian"
  # Every error and warning must be one that the store's layout causes, where it causes it
  # (packaging/uos-store/lintian.tags, with the reason for each).
  lintian --info --fail-on none "$deb" > "$out/lintian.log" 2>&1 || { cat "$out/lintian.log"; fail "lintian did not run"; }
  awk '
    NR == FNR { if ($0 !~ /^#/ && NF) { tag[++n] = $1; where[n] = (NF > 1 ? $2 : "^$") } next }
    /^[EW]: / {
      # The file a tag names: in brackets, or else what follows the tag.
      name = $3; path = $0
      sub(/^[EW]: [^ ]+ [^ ]+ ?/, "", path)
      if (match(path, /\[[^]]*\]$/)) path = substr(path, RSTART + 1, RLENGTH - 2)
      ok = 0
      for (i = 1; i <= n; i++) if (tag[i] == name && path ~ where[i]) { ok = 1; seen[name]++ }
      if (!ok) { print "not a tag of the store'"'"'s layout: " $0; bad++ }
    }
    END {
      for (t in seen) printf "lintian, of the store'"'"'s layout: %s (%d)\n", t, seen[t]
      exit bad > 0
    }' packaging/uos-store/lintian.tags "$out/lintian.log" || fail "lintian"
  echo "package ok: $(basename "$deb")"
}
