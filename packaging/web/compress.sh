#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The payclause developers
# SPDX-License-Identifier: MIT
# Beside each big file of a page's folder (a .wasm, .js, .html, .txt or .webmanifest over
# 1 KB) its .br and .gz, for a server that serves them (the test server does).
#   compress.sh FOLDER
set -euo pipefail
[ $# -eq 1 ] && [ -d "$1" ] || { echo "usage: compress.sh FOLDER" >&2; exit 2; }
find "$1" -type f \( -name '*.wasm' -o -name '*.js' -o -name '*.html' -o -name '*.txt' \
  -o -name '*.webmanifest' -o -name '*.svg' \) -size +1k -print0 | while IFS= read -r -d '' f; do
  brotli -q 11 -k -f "$f"
  gzip -9 -k -n -f "$f"
done
