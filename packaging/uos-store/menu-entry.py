# SPDX-FileCopyrightText: 2026 The payclause developers
# SPDX-License-Identifier: MIT
# Finds the menu entry by its desktop file ID as GLib does (GNOME, Xfce and UKUI's menus), with
# the command and icon the store package's layout gives it; prints what it found.
#   menu-entry.py APPID OPT
import sys
import gi
gi.require_version("Gio", "2.0")
from gi.repository import Gio
appid, opt = sys.argv[1], sys.argv[2]
app = Gio.DesktopAppInfo.new(appid + ".desktop")
assert app is not None, "no desktop entry " + appid
assert app.get_commandline() == opt + "/files/bin/payclause", app.get_commandline()
assert app.get_icon().to_string() == appid, app.get_icon().to_string()
print("menu entry: %s, %s (%s)" % (app.get_name(), app.get_commandline(), app.get_icon().to_string()))
