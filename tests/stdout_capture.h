#pragma once

// Runs a function with standard output pointed at a pipe and returns what it wrote there.

#include <QByteArray>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

template <typename F> QByteArray captureStandardOutput(F &&f)
{
    std::fflush(stdout);
    int fds[2];
    if (pipe(fds) != 0)
        return QByteArray("pipe failed");
    const int saved = dup(STDOUT_FILENO);
    dup2(fds[1], STDOUT_FILENO);
    close(fds[1]);
    f();
    std::fflush(stdout);
    dup2(saved, STDOUT_FILENO);
    close(saved);
    QByteArray out;
    char buf[4096];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0)
        out.append(buf, int(n));
    close(fds[0]);
    return out;
}
