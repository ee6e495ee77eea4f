#!/bin/sh
# SPDX-FileCopyrightText: 2026 The payclause developers
# SPDX-License-Identifier: MIT
# Builds a manual page: build-page.sh PAGE.scd PAGE.roff
# groff breaks lines only at spaces, and Chinese text has none, so every Han character and
# every full-width punctuation mark (but an opening bracket) gets a zero-width break point.
set -e
scdoc < "$1" |
  perl -CSD -pe 's/([\p{Han}\x{3001}-\x{3002}\x{FF01}-\x{FF07}\x{FF09}-\x{FF60}])/$1\\:/g' > "$2.part"
mv "$2.part" "$2"
