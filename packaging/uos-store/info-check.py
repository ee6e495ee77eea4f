# SPDX-FileCopyrightText: 2026 The payclause developers
# SPDX-License-Identifier: MIT
# Checks the store's info file of a package: its appid, version and processor, a name, and
# every permission the store knows, each one false.
#   info-check.py INFO APPID VERSION ARCH
import json, sys
info = json.load(open(sys.argv[1], encoding="utf-8"))
_, _, appid, version, arch = sys.argv
assert info["appid"] == appid, info["appid"]
assert info["version"] == version, info["version"]
assert info["arch"] == [arch], info["arch"]
assert info["name"], "no name"
keys = {"autostart", "notification", "trayicon", "clipboard", "account", "bluetooth",
        "camera", "audio_record", "installed_apps"}
assert set(info["permissions"]) == keys, sorted(info["permissions"])
assert not any(info["permissions"].values()), info["permissions"]
