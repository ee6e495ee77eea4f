#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The payclause developers
# SPDX-License-Identifier: MIT
# Shows that the Windows toolkit's cache (packaging/windows/toolkit.sh) is keyed by what it is
# built with and is never taken when incomplete:
#   the key changes when the version of any of the compiler, mingw-w64 or binutils packages
#   changes (dpkg-query answering with another version), and stays the same otherwise;
#   a prefix that lacks any one of the files the Windows build takes from it is not marked
#   complete; one that has them all is.
# Needs the cross compilers (packaging/windows/build.sh --tools); builds nothing.
set -euo pipefail
cd "$(dirname "$0")/../.."
prefix=check-toolkit
source scripts/lib.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

key=$(bash packaging/windows/toolkit.sh --key)
[ "$(bash packaging/windows/toolkit.sh --key)" = "$key" ] || fail "the key is not stable"
mkdir "$work/bin"
for package in g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-x86-64-dev \
  binutils-mingw-w64-x86-64; do
  # dpkg-query as it would answer after an upgrade of this one package.
  printf '#!/bin/sh\n/usr/bin/dpkg-query "$@" | sed "/^%s /s/ \\([^ ]*\\) / \\1+upgraded /"\n' \
    "$package" > "$work/bin/dpkg-query"
  chmod +x "$work/bin/dpkg-query"
  other=$(PATH=$work/bin:$PATH bash packaging/windows/toolkit.sh --key)
  [ "$other" != "$key" ] || fail "the key stays $key when $package changes"
  echo "$prefix: a new $package gives a new key ($key, then $other)"
done

files=(notices/LICENSE.LGPL3 notices/LICENSE.GPL3 notices/intelrdfpmath-copyright
  qt-configure-line.txt qt-source-version.txt bid-source-version.txt libraries.tsv
  lib/libbidgcc000.a lib/libz.a lib/libpng16.a lib/libpcre2-16.a lib/libharfbuzz.a
  lib/libdouble-conversion.a lib/cmake/Qt5/Qt5Config.cmake)
# fill DIR [FILE]: DIR with every file a prefix must have, but FILE.
fill() {
  local f
  rm -rf "$1"
  for f in "${files[@]}"; do
    [ "$f" = "${2:-}" ] && continue
    mkdir -p "$1/$(dirname "$f")" && echo x > "$1/$f"
  done
}
for lost in "${files[@]}"; do
  fill "$work/prefix" "$lost"
  ! bash packaging/windows/toolkit.sh --complete "$work/prefix" 2> /dev/null ||
    fail "a prefix without $lost was taken as complete"
  [ ! -e "$work/prefix/.complete" ] || fail "a prefix without $lost was marked complete"
done
echo "$prefix: a prefix that lacks any one of its ${#files[@]} files is not marked complete"
fill "$work/prefix"
bash packaging/windows/toolkit.sh --complete "$work/prefix" && [ -e "$work/prefix/.complete" ] ||
  fail "a whole prefix was not marked complete"
echo "$prefix: a whole prefix is marked complete"
