// SPDX-FileCopyrightText: 2026 The payclause developers
// SPDX-License-Identifier: MIT

#include "stdio_probe_posix.h"
#include "stdio_probe.h"

#include <csignal>
#include <cstdio>
#include <unistd.h>

// Both functions swap descriptor 1 only while f runs, keeping a duplicate of the original to put
// back.
void withStandardOutputClosed(const std::function<void()> &f)
{
    std::fflush(stdout);
    const int saved = dup(STDOUT_FILENO);
    close(STDOUT_FILENO);
    f();
    dup2(saved, STDOUT_FILENO);
    close(saved);
}

bool withStandardOutputOnto(int fd, const std::function<void()> &f)
{
    // Text buffered earlier must reach the original output, not fd.
    std::fflush(stdout);
    const int saved = dup(STDOUT_FILENO);
    dup2(fd, STDOUT_FILENO);
    close(fd);
    f();
    sigset_t pending;
    // Only a blocked SIGPIPE can show here; an ignored or delivered one is not pending.
    sigpending(&pending);
    const bool pipeSignalLeft = sigismember(&pending, SIGPIPE) == 1;
    dup2(saved, STDOUT_FILENO);
    close(saved);
    return !pipeSignalLeft;
}
