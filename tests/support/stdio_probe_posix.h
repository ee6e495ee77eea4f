#pragma once

// What the POSIX sides of the standard-output probe share (stdio_probe_posix.cpp): the Linux
// one (stdio_probe_unix.cpp) and the browser's (stdio_probe_wasm.cpp).

#include <functional>

// Runs f with standard output on descriptor fd, which it takes over (closes); true when f left
// no broken-pipe signal pending for the process.
bool withStandardOutputOnto(int fd, const std::function<void()> &f);
