/*
 * Swaps descriptor 1 for a pipe or leaves it closed while a callback runs, then puts the saved
 * duplicate back. The swap holds for the whole process, so other threads' output is redirected
 * too. The folder watch is separate and polls an inotify queue.
 */
#include "stdio_probe.h"

#include <QFile>

#include <csignal>
#include <cstdio>
#include <sys/inotify.h>
#include <thread>
#include <unistd.h>

QByteArray captureStandardOutput(const std::function<void()> &f)
{
    // Text buffered earlier must go to the old output, or it would turn up in the capture.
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
    // A copy left open here would keep the reader from seeing the end, and join would never
    // return.
    close(fds[1]);
    f();
    std::fflush(stdout);
    dup2(saved, STDOUT_FILENO); // the last write end closes: the reader sees the end
    close(saved);
    reader.join();
    close(fds[0]);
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
    // SIGPIPE stays pending only while it is blocked; otherwise it is delivered during f.
    const bool pipeSignalLeft = sigismember(&pending, SIGPIPE) == 1;
    dup2(saved, STDOUT_FILENO);
    close(saved);
    return !pipeSignalLeft;
}

struct FolderOpenWatch::State
{
    int watch = -1;
};

FolderOpenWatch::FolderOpenWatch(const QString &folder) : m(new State)
{
    m->watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m->watch >= 0 && inotify_add_watch(m->watch, QFile::encodeName(folder).constData(),
                                           IN_OPEN | IN_ACCESS) < 0) {
        close(m->watch);
        m->watch = -1;
    }
}

FolderOpenWatch::~FolderOpenWatch()
{
    if (m->watch >= 0)
        close(m->watch);
}

bool FolderOpenWatch::available() const
{
    return m->watch >= 0;
}

bool FolderOpenWatch::sawOpen()
{
    char events[4096];
    // Reading removes events from the queue; when it is empty, the non-blocking read fails at once
    // and gives false.
    return m->watch >= 0 && read(m->watch, events, sizeof events) > 0;
}
