// SPDX-FileCopyrightText: 2026 The payclause developers
// SPDX-License-Identifier: MIT

#pragma once

// The POSIX part of the standard-output probe (stdio_probe_posix.cpp), under the Linux side
// (stdio_probe_unix.cpp).

#include <functional>

// Runs f with standard output on descriptor fd, which it takes over (closes); true when f left
// no broken-pipe signal pending for the process.
bool withStandardOutputOnto(int fd, const std::function<void()> &f);
