// SPDX-FileCopyrightText: 2026 The payclause developers
// SPDX-License-Identifier: MIT

#include "stdio_probe.h"

#include <QFile>

#include <sys/inotify.h>
#include <unistd.h>

// Linux tells of every open and read of a file in a watched folder (inotify).
struct FolderOpenWatch::State
{
    int watch = -1;
};

FolderOpenWatch::FolderOpenWatch(const QString &folder) : m(new State)
{
    m->watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m->watch >= 0 && inotify_add_watch(m->watch, QFile::encodeName(folder).constData(),
                                           IN_OPEN | IN_ACCESS) < 0) {
        // A folder that cannot be watched ends like a failed init, at -1.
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
    // Each read removes the events it returns.
    return m->watch >= 0 && read(m->watch, events, sizeof events) > 0;
}
