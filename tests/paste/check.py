# SPDX-FileCopyrightText: 2026 The payclause developers
# SPDX-License-Identifier: MIT
# One case of cases.json pasted into Writer and compared, for a driver in another language
# (the page's, tests/page/paste.mjs): prints "ok" or what went wrong, exits 0 or 1.
#   check.py NUMBER PIPE    NUMBER: the case's place in cases.json, from 0
import sys

from expected import cases, pasted_as

problem = pasted_as(cases()[int(sys.argv[1])], sys.argv[2])
print(problem or "ok")
sys.exit(1 if problem else 0)
