# SPDX-FileCopyrightText: 2026 The payclause developers
# SPDX-License-Identifier: MIT
# What a case of cases.json must paste as, in writer.py's form: each paragraph of the
# document's default style ("Standard", or the heading's style the case names), nothing set on
# it directly, and its runs as the case gives them (without runs: the whole text, nothing set
# directly); a table as its cells' texts.
import json
import os
import subprocess
import time

HERE = os.path.dirname(os.path.abspath(__file__))


def cases():
    with open(os.path.join(HERE, "cases.json"), encoding="utf-8") as f:
        return json.load(f)["cases"]


def expected(case):
    paragraphs = []
    for p in case["paragraphs"]:
        if "table" in p:
            paragraphs.append({"table": p["table"]})
            continue
        runs = p.get("runs")
        if runs is None:
            runs = [[p["text"]]] if p["text"] else []
        paragraphs.append({
            "text": p["text"], "style": p.get("style", "Standard"), "direct": [],
            "runs": [{"text": r[0], "marks": sorted(r[1:])} for r in runs],
        })
    return paragraphs


def compared(case, arrived):
    """None when what arrived is what the case expects, else the difference, said."""
    want = expected(case)
    if arrived == want:
        return None
    return ("expected " + json.dumps(want, ensure_ascii=False) +
            "\n    arrived  " + json.dumps(arrived, ensure_ascii=False))


def pasted_as(case, pipe):
    """Pastes the clipboard into a new Writer document (writer.py) and compares what arrived
    with the case: None when it is what the case expects, else what went wrong. Called once
    the copy is on the clipboard; it first waits 2 s, the time for which the office's X11
    clipboard keeps the list of formats it last read (LibreOffice's SelectionManager), so that
    the paste reads the new owner's."""
    time.sleep(2.1)
    try:
        pasted = subprocess.run(["/usr/bin/python3", os.path.join(HERE, "writer.py"), pipe],
                                capture_output=True, text=True, timeout=120)
    except subprocess.TimeoutExpired:
        return "Writer's paste did not end in 120 s (a box of the office's on the display?)"
    if pasted.returncode != 0:
        return "Writer's paste failed: " + pasted.stderr.strip()
    return compared(case, json.loads(pasted.stdout))
