#include "stdio_probe.h"
#include "stdio_probe_posix.h"

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

// The browser's side: emscripten's C library, one thread and an in-memory file system. What
// standard output receives is caught in a file there, which holds any amount without a reader
// running beside the writer.

QByteArray captureStandardOutput(const std::function<void()> &f)
{
    std::fflush(stdout);
    const char *const path = "/tmp/payclause-captured-stdout";
    const int file = open(path, O_RDWR | O_CREAT | O_TRUNC, 0600);
    if (file < 0)
        return QByteArray("open failed");
    const int saved = dup(STDOUT_FILENO);
    dup2(file, STDOUT_FILENO);
    f();
    std::fflush(stdout);
    dup2(saved, STDOUT_FILENO);
    close(saved);
    QByteArray out;
    lseek(file, 0, SEEK_SET);
    char buf[4096];
    ssize_t n;
    while ((n = read(file, buf, sizeof buf)) > 0)
        out.append(buf, int(n));
    close(file);
    unlink(path);
    return out;
}

// No pipe is ever a page's standard output (the console is), and emscripten's pipes throw a
// JavaScript error on a write whose reader is gone instead of failing it. A descriptor that
// refuses every write stands in: a file opened for reading only.
bool withStandardOutputToAPipeNobodyReads(const std::function<void()> &f)
{
    std::fflush(stdout);
    const char *const path = "/tmp/payclause-unwritable-stdout";
    const int made = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (made < 0)
        return false;
    close(made);
    const int unwritable = open(path, O_RDONLY);
    if (unwritable < 0)
        return false;
    const bool noSignalLeft = withStandardOutputOnto(unwritable, f);
    unlink(path);
    return noSignalLeft;
}
