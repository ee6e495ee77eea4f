# SPDX-FileCopyrightText: 2026 The payclause developers
# SPDX-License-Identifier: MIT
# The package's control file and the store's info file, from their templates
# (control.in, info.in), with the dependencies the files need.
# Sourced by packaging/uos-store/build.sh, whose variables (id, opt, store_version, plugins
# and the rest) it uses.

# fill_in TEMPLATE [ARCH [SIZE [DEPENDS]]]: a template with its @ID@, @VERSION@, @ARCH@, @SIZE@
# and @DEPENDS@ filled in.
fill_in() {
  sed -e "s#@ID@#$id#g" -e "s#@VERSION@#$store_version#g" -e "s#@ARCH@#${2:-}#g" \
    -e "s#@SIZE@#${3:-}#g" -e "s#@DEPENDS@#${4:-}#g" "$1"
}

# installed_size DIR: the Installed-Size of what is in DIR, in KiB, counted as dpkg-gencontrol
# counts it (each file's size rounded up to a KiB, one KiB for each folder and link), so that
# it does not depend on the file system the package is made on.
installed_size() {
  find "$1" -printf '%y %s\n' | awk '{ n += ($1 == "f") ? int(($2 + 1023) / 1024) : 1 } END { print n }'
}

# The package that has a file of that name in the build's folders ($t: its triplet).
package_of() { dpkg -S "*/$1" 2> /dev/null | grep -E ": (/usr)?/lib/$t/" | head -n 1 | cut -d: -f1 || true; }

# DEBIAN/control (and md5sums), with the system libraries the files need as dependencies.
# Written here, not by dpkg-shlibdeps: it names the build root's packages, Debian 11's, where
# the desks' own bases differ (libgcc-s1 alone, where Debian 10, under UOS V20 and deepin 20,
# and Ubuntu 20.04 have libgcc1), and it has no dependency information for the libraries in
# files/lib, which no package has. The floors are those of the oldest desk, which the
# version references were lowered to and checked against (check).
control() {
  local arch=$1 stage=$2 files=$3 lib pkg deps=() size needed
  needed=$(find "$files" -type f \( -name '*.so*' -o -path '*/libexec/payclause' \) \
    -exec python3 packaging/uos-store/elf-versions.py needed {} + | sort -u) ||
    fail "the libraries that the package's files need could not be read"
  [ -n "$needed" ] || fail "the package's files need no library at all: none was read"
  for lib in $needed; do
    [ -e "$files/lib/$lib" ] && continue
    pkg=$(package_of "$lib")
    [ -n "$pkg" ] || fail "no package has $lib"
    case "$pkg" in
      libc6) pkg='libc6 (>= 2.28)' ;;
      libgcc-s1) pkg='libgcc-s1 | libgcc1' ;; # libgcc1 in Debian 10 and Ubuntu 20.04
      libstdc++6) pkg='libstdc++6 (>= 8)' ;;
    esac
    deps+=("$pkg")
  done
  size=$(installed_size "$stage/opt")
  fill_in packaging/uos-store/control.in "$arch" "$size" \
    "$(printf '%s\n' "${deps[@]}" | sort -u | paste -sd, - | sed 's/,/, /g')" > "$stage/DEBIAN/control"
  fill_in packaging/uos-store/info.in "$arch" > "$stage$opt/info"
  (cd "$stage" && find opt -type f -print0 | sort -z | xargs -0 md5sum > DEBIAN/md5sums)
}
