#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The payclause developers
# SPDX-License-Identifier: MIT
# What Orca says of the page in Firefox ESR and in Chromium: the built page (dist/web, from
# packaging/web/build.sh) through the page's scenario (tests/speech/run.sh), one browser after
# the other; the transcripts (every key and what was said) in build-speech/transcripts/, and
# printed.
#   page.sh [PAGE-FOLDER]     (default: dist/web)
set -euo pipefail
cd "$(dirname "$0")/../.."
prefix=speech
source scripts/lib.sh
folder=${1:-dist/web}
[ -f "$folder/index.html" ] || fail "no page in $folder (packaging/web/build.sh builds it)"
bash tests/speech/run.sh --tools
out=build-speech/transcripts
mkdir -p "$out"
status=0
for browser in firefox chromium; do
  echo "$prefix: the page in $browser"
  bash tests/speech/run.sh "$out" "page-$browser" --page "$browser" "$folder" || status=1
  cat "$out/page-$browser.txt"
done
[ "$status" -eq 0 ] || fail "what Orca says of the page"
