#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The payclause developers
# SPDX-License-Identifier: MIT
# Every bill of materials in FOLDER (default dist/): each component from a Debian source
# package the newest of that source in a supported release, or listed with why
# (packaging/sbom/fresh.py, packaging/sbom/not-newest.tsv), against the archive as this
# machine's apt reaches it now.
#   fresh.sh --fetch    only the archive's source indexes as they are now, into build-fresh/
#                       (CI's set-up, before anything is built)
#   fresh.sh [FOLDER]   the check, against build-fresh/ (fetched first if empty)
set -euo pipefail
cd "$(dirname "$0")/../.."
prefix=fresh
source scripts/lib.sh
if [ "${1:-}" = --fetch ]; then
  rm -rf build-fresh
  exec python3 packaging/sbom/fresh.py --fetch build-fresh "$(archive_uri)" "$(security_uri)"
fi
python3 packaging/sbom/fresh.py "${1:-dist}" build-fresh "$(archive_uri)" "$(security_uri)"
