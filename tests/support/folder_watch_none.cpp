// SPDX-FileCopyrightText: 2026 The payclause developers
// SPDX-License-Identifier: MIT

#include "stdio_probe.h"

// Where the system tells no one about a file being opened for reading: Windows reports
// changes to a folder only, and the browser's in-memory file system reports nothing.
struct FolderOpenWatch::State
{
};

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
