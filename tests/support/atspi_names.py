# SPDX-FileCopyrightText: 2026 The payclause developers
# SPDX-License-Identifier: MIT
"""What a screen reader reads from the running payclause over the AT-SPI bus: the role and name
of every text field and label of its window, one per line, after pressing 增加付款次数 once
through the button's own action. Run with /usr/bin/python3 (pyatspi)."""

import sys
import time

import pyatspi

from atspi_app import find_app, walk


def main():
    app = find_app("payclause")
    for node in walk(app):
        # By role, not by the role's name: at-spi2 names it "push button" in older releases
        # and "button" in newer ones.
        if node.getRole() == pyatspi.ROLE_PUSH_BUTTON and node.name == "增加付款次数":
            node.queryAction().doAction(0)
            break
    else:
        sys.exit("no button 增加付款次数")
    time.sleep(2)
    for node in walk(app):
        if node.getRoleName() in ("text", "label"):
            description = node.description
            print("%s|%s|%s" % (node.getRoleName(), node.name, "described" if description else ""))


main()
