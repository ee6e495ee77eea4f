#!/usr/bin/env bash
# Every toolkit the release builds link against, built from Debian's sources or found in the
# cache (PAYCLAUSE_CACHE): the one for Windows (packaging/windows/toolkit.sh) and the one for the
# browser (packaging/web/toolkit.sh), side by side. Each says its state: "cached (key KEY)" or
# "built in N s (key KEY)". Started in the background as soon as a machine is set up, it has
# both cached for that machine's CI run. Needs root (the browser's toolkit is built in a
# Debian 13 root).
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
status=0
wait "$windows" || { tail -n 30 "$logs/windows"; status=1; }
grep '^windows toolkit: \(cached (key\|built in \)' "$logs/windows" || echo "windows toolkit: FAILED"
wait "$web" || { tail -n 30 "$logs/web"; status=1; }
grep '^web toolkit: \(cached (key\|built in \)' "$logs/web" || echo "web toolkit: FAILED"
exit "$status"
