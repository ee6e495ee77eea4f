// SPDX-FileCopyrightText: 2026 The payclause developers
// SPDX-License-Identifier: MIT

#pragma once

// What the tests do to the process's standard output, and how they see files being opened,
// with one source file per kind of system: stdio_probe_unix.cpp (with the POSIX part in
// stdio_probe_posix.cpp) and stdio_probe_win.cpp; the watch is folder_watch_inotify.cpp on
// Linux, folder_watch_none.cpp elsewhere.

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

// Runs f with standard output pointed elsewhere and returns what it wrote there.
QByteArray captureStandardOutput(const std::function<void()> &f);

// Runs f with no standard output at all (closed, as for a program started without one).
void withStandardOutputClosed(const std::function<void()> &f);

// Runs f with standard output a pipe whose reader is gone. Returns false when f left a
// broken-pipe signal pending for the process (POSIX), or when the pipe was not broken after
// all (Windows, which has no such signal); true otherwise.
bool withStandardOutputToAPipeNobodyReads(const std::function<void()> &f);

// Watches one folder for its files being opened or read.
class FolderOpenWatch
{
public:
    explicit FolderOpenWatch(const QString &folder);
    ~FolderOpenWatch();
    FolderOpenWatch(const FolderOpenWatch &) = delete;
    FolderOpenWatch &operator=(const FolderOpenWatch &) = delete;

    // False where the system tells no one about opens (then sawOpen means nothing).
    bool available() const;
    // Whether a file in the folder was opened or read since the watch began.
    bool sawOpen();

private:
    struct State;
    std::unique_ptr<State> m;
};
