#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The payclause developers
# SPDX-License-Identifier: MIT
# Every toolkit the release builds link against, built from Debian's sources or found in the
# cache (PAYCLAUSE_CACHE): the one for Windows (packaging/windows/toolkit.sh), the one for the
# browser (packaging/web/toolkit.sh) and those of the package for the 信创 desks
# (packaging/uos-store/toolkit.sh, one a processor), side by side. Each says its state: "cached (key KEY)" or
# "built in N s (key KEY)". Started in the background as soon as a machine is set up, it has
# all cached for that machine's CI run. Needs root (the browser's toolkit is built in a
# Debian 13 root, the store package's in a Debian 11 one).
set -euo pipefail
cd "$(dirname "$0")/.."
prefix=toolkits
source scripts/lib.sh
need_root "the browser's toolkit is built in a brand-new Debian 13 root"
bash packaging/windows/build.sh --tools > /dev/null
bash scripts/setup.sh --package > /dev/null # mmdebstrap, for the Debian 13 root
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
bash packaging/windows/toolkit.sh > "$logs/windows" 2>&1 &
windows=$!
bash packaging/web/toolkit.sh > "$logs/web" 2>&1 &
web=$!
bash packaging/uos-store/toolkit.sh > "$logs/store" 2>&1 &
store=$!
status=0
wait "$windows" || { tail -n 30 "$logs/windows"; status=1; }
grep '^windows toolkit: \(cached (key\|built in \)' "$logs/windows" || echo "windows toolkit: FAILED"
wait "$web" || { tail -n 30 "$logs/web"; status=1; }
grep '^web toolkit: \(cached (key\|built in \)' "$logs/web" || echo "web toolkit: FAILED"
wait "$store" || { tail -n 30 "$logs/store"; status=1; }
grep '^store toolkit [a-z0-9]*: \(cached (key\|built in \)' "$logs/store" || echo "store toolkit: FAILED"
exit "$status"
