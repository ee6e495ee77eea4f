#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The payclause developers
# SPDX-License-Identifier: MIT
# The toolkit for the browser: Intel's decimal floating-point library (the intelrdfpmath
# source package) compiled with Debian 13's own emscripten, in a brand-new Debian 13 root. The
# result is one prefix, /opt/bid-wasm in the root, kept in the cache folder (PAYCLAUSE_CACHE,
# default ~/.cache/payclause) as wasm-bid-KEY, where KEY names everything it depends on: the
# emscripten, clang, LLVM, lld, binaryen and Node.js packages as installed, the source version
# and the commands of this script's recipe (the part run inside the root).
#   toolkit.sh          build it, or find it in the cache (needs root: the Debian 13 root)
#   toolkit.sh --key    print the key only
# Sourced by packaging/web/build.sh, which builds the page's program in the same kind of root:
#   web_root NAME      a brand-new Debian 13 root with the tools of the build in it
#   web_toolkit NAME   the toolkit (cached or built) copied into root NAME at /opt/bid-wasm;
#                      says "web toolkit: cached (key KEY)" or "web toolkit: built in N s (key KEY)"
# Inside the root it runs itself with --inside tools | key | build.
set -euo pipefail

web_release=trixie
# The decimal library's source comes from Debian 12 (the version the desktop build on Debian
# 12 links): the archive copy reached here serves Debian 13's intelrdfpmath tarball but not its
# .dsc, and 2.0u2's makefile is the one whose compiler indexes are known (as for Windows).
web_bid_release=bookworm
web_prefix=/opt/bid-wasm
# The tools of the toolkit's build and of the program's (the same root serves both).
web_tools=(emscripten cmake ninja-build make python3 dpkg-dev xz-utils nodejs ca-certificates
  faketime)

# --- Inside the Debian 13 root ----------------------------------------------------------------

web_inside_tools() {
  local mirror
  mirror=$(awk '$1 == "deb" { print $2; exit }' /etc/apt/sources.list)
  [ -n "$mirror" ] || { echo "web toolkit: the root's sources.list names no archive" >&2; return 1; }
  printf 'deb-src %s %s main\n' "$mirror" "$web_bid_release" > /etc/apt/sources.list.d/sources.list
  apt-get update -q
  apt-get install -y -q --no-install-recommends "${web_tools[@]}"
}

# The version of a source package in a suite, as the suite's Sources list has it.
web_source_version() {
  apt-cache madison "$1" | awk -F '|' -v suite="$2" '
    $3 ~ (" " suite "/") && $3 ~ / Sources *$/ { gsub(/ /, "", $2); print $2 }' | sort -V | tail -n 1
}

web_inside_key() {
  local bid
  bid=$(web_source_version intelrdfpmath "$web_bid_release")
  [ -n "$bid" ] || { echo "web toolkit: apt knows no source of intelrdfpmath" >&2; return 1; }
  echo "intelrdfpmath $bid"
  dpkg-query -W -f='${db:Status-Abbrev} ${Package} ${Version} ${Architecture}\n' |
    awk '$1 == "ii" && $2 ~ /^(emscripten|binaryen|nodejs|clang|llvm|lld|libclang|libllvm)/'
  emcc --version | head -n 1
}

web_inside_build() {
  local work=/work/toolkit-build bid bid_src start=$SECONDS
  bid=$(web_inside_key | awk '$1 == "intelrdfpmath" { print $2 }')
  rm -rf "$work" "$web_prefix"
  mkdir -p "$work" "$web_prefix/lib" "$web_prefix/include" "$web_prefix/notices"
  echo "web toolkit: source intelrdfpmath $bid"
  (cd "$work" && apt-get source -q intelrdfpmath="$bid")
  bid_src=$(find "$work" -maxdepth 1 -type d -name 'intelrdfpmath-*' | head -n 1)
  [ -n "$bid_src" ] || { echo "web toolkit: the source is missing" >&2; return 1; }

  # What the page's licence page names: the exact source and the licences.
  printf 'intelrdfpmath %s\n' "$bid" > "$web_prefix/source-versions.txt"
  cp "$bid_src/debian/copyright" "$web_prefix/notices/intelrdfpmath-copyright"
  cp /usr/share/doc/emscripten/copyright "$web_prefix/notices/emscripten-copyright"

  # The by-value variant with explicit rounding and flags (libbidgcc000), as everywhere else;
  # x86 is the 32-bit setting, whose 4-byte long matches wasm32's. The makefile gives no
  # optimisation of its own for this compiler; -Oz, as the page's program is linked, since
  # every visitor downloads it.
  make -C "$bid_src/LIBRARY" -j "$(nproc)" CC=emcc AR_CMD="emar rv" CC_NAME_INDEX=3 CC_INDEX=3 \
    _HOST_OS=Linux _HOST_ARCH=x86 CALL_BY_REF=0 GLOBAL_RND=0 GLOBAL_FLAGS=0 \
    UNCHANGED_BINARY_FLAGS=0 CFLAGS_OPT=-Oz > "$work/bid.log" 2>&1 ||
    { tail -n 40 "$work/bid.log"; echo "web toolkit: the decimal library failed" >&2; return 1; }
  cp "$bid_src/LIBRARY/libbid.a" "$web_prefix/lib/libbidgcc000.a"
  cp "$bid_src"/LIBRARY/src/bid_conf.h "$bid_src"/LIBRARY/src/bid_functions.h "$web_prefix/include/"

  rm -rf "$work"
  echo "web toolkit: built inside the root in $((SECONDS - start)) s"
}

# --- On the host --------------------------------------------------------------------------------

# Only a prefix with every file the program's build and the bundle take from it is complete.
web_complete_files=(lib/libbidgcc000.a include/bid_functions.h include/bid_conf.h
  source-versions.txt notices/intelrdfpmath-copyright notices/emscripten-copyright)

web_root() {
  new_root "$1" "$web_release"
  logged "$roots_work/$1-tools.log" "the tools in the $web_release root" \
    in_root "$1" 'bash packaging/web/toolkit.sh --inside tools'
}

web_key() {
  local inputs clone=$roots_work/$1/work/payclause/packaging/web
  inputs=$(in_root "$1" 'bash packaging/web/toolkit.sh --inside key') || fail "the web toolkit's key"
  # The recipe is what runs inside the root (above the host's part): its commands, not its
  # comments, nor how the host finds and keeps the result. Read from the root's copy of the
  # project, which is what the build there runs (the commit, not the host's work tree with its
  # changes not yet committed).
  { echo "$inputs"; sed '/^# --- On the host/,$d' "$clone/toolkit.sh" | grep -v '^ *#'; } |
    sha256sum | cut -c1-16
}

web_toolkit() {
  local key
  key=$(web_key "$1") || exit 1
  roots_cached_build "$1" "web toolkit" "$key" "${PAYCLAUSE_CACHE:-$HOME/.cache/payclause}/wasm-bid-$key" \
    "$web_prefix" 'bash packaging/web/toolkit.sh --inside build' "${web_complete_files[@]}"
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  cd "$(dirname "$0")/../.."
  case "${1:-}" in
    --inside)
      case "${2:-}" in
        tools) web_inside_tools ;;
        key) web_inside_key ;;
        build) web_inside_build ;;
        *) echo "web toolkit: --inside tools | key | build, not ${2:-nothing}" >&2; exit 2 ;;
      esac
      exit ;;
    "" | --key) ;;
    *) echo "web toolkit: unknown option $1 (toolkit.sh [--key])" >&2; exit 2 ;;
  esac
  prefix=web-toolkit
  source scripts/lib.sh
  source packaging/roots.sh
  roots_init
  trap roots_cleanup EXIT
  web_root toolkit
  if [ "${1:-}" = --key ]; then
    web_key toolkit
  else
    web_toolkit toolkit
  fi
fi
