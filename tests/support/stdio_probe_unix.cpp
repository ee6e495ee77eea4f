// SPDX-FileCopyrightText: 2026 The payclause developers
// SPDX-License-Identifier: MIT

#include "stdio_probe.h"
#include "stdio_probe_posix.h"

#include <cstdio>
#include <thread>
#include <unistd.h>

QByteArray captureStandardOutput(const std::function<void()> &f)
{
    std::fflush(stdout);
    int fds[2];
    if (pipe(fds) != 0)
        return QByteArray("pipe failed");
    // Read while f writes: a pipe holds only so much before the writer waits for a reader.
    QByteArray out;
    std::thread reader([&out, from = fds[0]] {
        char buf[4096];
        ssize_t n;
        while ((n = read(from, buf, sizeof buf)) > 0)
            out.append(buf, int(n));
    });
    const int saved = dup(STDOUT_FILENO);
    dup2(fds[1], STDOUT_FILENO);
    close(fds[1]);
    f();
    std::fflush(stdout);
    dup2(saved, STDOUT_FILENO); // the last write end closes: the reader sees the end
    close(saved);
    reader.join();
    close(fds[0]);
    return out;
}

bool withStandardOutputToAPipeNobodyReads(const std::function<void()> &f)
{
    std::fflush(stdout);
    int fds[2];
    if (pipe(fds) != 0)
        return false;
    close(fds[0]); // nobody will ever read
    return withStandardOutputOnto(fds[1], f);
}
