// SPDX-FileCopyrightText: 2026 The payclause developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QIcon>

// The program's icon for the title bar, task bar and window switcher, drawn for each size (the
// resource folder :/icons holds one PNG per size, named by it: 16.png ...). A size's picture is
// read when it is first asked for, not when the icon is made: the toolkit's own icon from files
// decodes every file at once (and looks through the image plugins for each), which a start-up
// on a platform that asks for no icon, or for two sizes of seven, would pay in full.
QIcon programIcon();
