// SPDX-FileCopyrightText: 2026 The payclause developers
// SPDX-License-Identifier: MIT

#pragma once

// The few things the program asks of the operating system directly, one source file per kind
// of system: platform_unix.cpp (Linux and other POSIX systems) and platform_win.cpp (Windows).
// The build picks one; nothing else in the program knows which system it runs on.

#include <cstddef>

namespace platform {

// Gives standard input, output and error a harmless target where the process was started with
// them closed, so that no file the program opens later can take their place and receive the
// trace. (POSIX: /dev/null on descriptors 0 to 2. Windows: nothing to do, since a handle the
// program opens never becomes its standard output.)
void keepStandardStreamsOpen();

// Writes all of the bytes to standard output, unbuffered; false when they could not all be
// written: standard output closed or missing (a Windows program started from a menu has none),
// or a pipe whose reader is gone. Never ends the process (no SIGPIPE).
bool writeStandardOutput(const char *data, std::size_t size);

} // namespace platform
