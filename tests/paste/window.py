# SPDX-FileCopyrightText: 2026 The payclause developers
# SPDX-License-Identifier: MIT
# The window's copy pasted into Writer, case by case (cases.json): the window's copy program
# (tests/support/copy_clause.cpp) computes the case, selects and copies with Ctrl+C, and keeps
# the clipboard while writer.py pastes it into a new document; what arrived is compared with
# the case. Prints a line per case and "N passed, N failed".
#   window.py PIPE COMMAND...   COMMAND: the copy program, or wine and the Windows one (on the
#                               display in DISPLAY, an office on the UNO pipe PIPE)
import subprocess
import sys

from expected import cases, pasted_as


def main():
    pipe, program = sys.argv[1], sys.argv[2:]
    passed = failed = 0
    for case in cases():
        args = [*program, case["rule"] if case["rule"] is not None else "-", case["amount"],
                case["tax"], ",".join(case["rows"])]
        if case["select"] != "all":
            args += [str(n) for n in case["select"]]
        copier = subprocess.Popen(args, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                  stderr=subprocess.PIPE, text=True)
        problem = None
        try:
            lines = []
            for line in copier.stdout:
                lines.append(line.rstrip("\n"))
                if line == "copied\n":
                    break
            if lines[-1:] != ["copied"]:
                problem = f"the window did not copy (exit {copier.wait()}): {copier.stderr.read()}"
            else:
                problem = pasted_as(case, pipe)
        finally:
            copier.stdin.close()
            try:
                copier.wait(timeout=30)
            except subprocess.TimeoutExpired:
                copier.kill()
                copier.wait()
        if problem:
            failed += 1
            print(f"FAIL: {case['name']}: {problem}")
        else:
            passed += 1
            print(f"ok: {case['name']}")
    print(f"{passed} passed, {failed} failed")
    return 1 if failed or not passed else 0


sys.exit(main())
