"""Prints the text of the running payclause's result pane (计算结果) as a screen reader reads
it over the AT-SPI bus, one line of the pane per line. Run with /usr/bin/python3 (pyatspi)."""

import sys

from atspi_app import find_app, walk


def main():
    app = find_app("payclause")
    for node in walk(app):
        if node.name == "计算结果":
            text = node.queryText()
            print(text.getText(0, text.characterCount))
            return
    sys.exit("no result pane 计算结果 on the accessibility bus")


main()
