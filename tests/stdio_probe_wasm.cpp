#include "stdio_probe.h"

#include <cstdio>
#include <fcntl.h>
#include <signal.h>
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

void withStandardOutputClosed(const std::function<void()> &f)
{
    std::fflush(stdout);
    const int saved = dup(STDOUT_FILENO);
    close(STDOUT_FILENO);
    f();
    dup2(saved, STDOUT_FILENO);
    close(saved);
}

bool withStandardOutputToAPipeNobodyReads(const std::function<void()> &f)
{
    std::fflush(stdout);
    int fds[2];
    if (pipe(fds) != 0)
        return false;
    close(fds[0]); // nobody will ever read
    const int saved = dup(STDOUT_FILENO);
    dup2(fds[1], STDOUT_FILENO);
    close(fds[1]);
    f();
    sigset_t pending;
    sigpending(&pending);
    const bool pipeSignalLeft = sigismember(&pending, SIGPIPE) == 1;
    dup2(saved, STDOUT_FILENO);
    close(saved);
    return !pipeSignalLeft;
}

struct FolderOpenWatch::State
{
};

// The browser's file system reports no opens.
FolderOpenWatch::FolderOpenWatch(const QString &) : m(new State) {}

FolderOpenWatch::~FolderOpenWatch() = default;

bool FolderOpenWatch::available() const
{
    return false;
}

bool FolderOpenWatch::sawOpen()
{
    return false;
}
