# SPDX-FileCopyrightText: 2026 The payclause developers
# SPDX-License-Identifier: MIT
"""The running payclause as a screen reader finds it over the AT-SPI bus: its application
object, and every object of its window in turn. Run with /usr/bin/python3 (pyatspi)."""

import sys
import time

import pyatspi


def find_app(name, seconds=60):
    deadline = time.time() + seconds
    while time.time() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and app.name == name and app.childCount > 0:
                return app
        time.sleep(0.5)
    sys.exit("no application %r on the accessibility bus" % name)


def walk(node):
    yield node
    for child in node:
        if child is not None:
            yield from walk(child)
