# SPDX-FileCopyrightText: 2026 The payclause developers
# SPDX-License-Identifier: MIT
"""Prints the text of the running payclause's result pane (计算结果), or of the text field of
the accessible name given as the argument (规则, the rule editor), as a screen reader reads it
over the AT-SPI bus, one line of it per line. Run with /usr/bin/python3 (pyatspi)."""

import sys

from atspi_app import find_app, walk


def main():
    name = sys.argv[1] if len(sys.argv) > 1 else "计算结果"
    app = find_app("payclause")
    for node in walk(app):
        if node.name == name:
            text = node.queryText()
            print(text.getText(0, text.characterCount))
            return
    sys.exit("no text field %s on the accessibility bus" % name)


main()
