// SPDX-FileCopyrightText: 2026 The payclause developers
// SPDX-License-Identifier: MIT

#include "stdio_probe.h"

#include <QDir>
#include <QTemporaryFile>

#include <cstdio>
#include <windows.h>

namespace {

// Runs f with STD_OUTPUT_HANDLE set to `handle`, and gives the old one back.
void withStandardOutputHandle(HANDLE handle, const std::function<void()> &f)
{
    std::fflush(stdout);
    const HANDLE saved = GetStdHandle(STD_OUTPUT_HANDLE);
    SetStdHandle(STD_OUTPUT_HANDLE, handle);
    f();
    std::fflush(stdout);
    SetStdHandle(STD_OUTPUT_HANDLE, saved);
}

} // namespace

QByteArray captureStandardOutput(const std::function<void()> &f)
{
    // A file, not a pipe: what f writes never waits for a reader.
    QTemporaryFile file(QDir::tempPath() + QStringLiteral("/payclause-stdout-XXXXXX"));
    if (!file.open())
        return QByteArray("temporary file failed");
    const std::wstring path = QDir::toNativeSeparators(file.fileName()).toStdWString();
    const HANDLE out = CreateFileW(path.c_str(), GENERIC_WRITE,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (out == INVALID_HANDLE_VALUE)
        return QByteArray("CreateFile failed");
    withStandardOutputHandle(out, f);
    CloseHandle(out);
    return file.readAll();
}

void withStandardOutputClosed(const std::function<void()> &f)
{
    withStandardOutputHandle(nullptr, f);
}

bool withStandardOutputToAPipeNobodyReads(const std::function<void()> &f)
{
    HANDLE reader = nullptr;
    HANDLE writer = nullptr;
    if (!CreatePipe(&reader, &writer, nullptr, 0))
        return false;
    CloseHandle(reader); // nobody will ever read
    withStandardOutputHandle(writer, f);
    // Windows has no broken-pipe signal to leave behind; what is checked is that f really met
    // a broken pipe: a write to it fails as one.
    DWORD written = 0;
    const bool broken = !WriteFile(writer, "x", 1, &written, nullptr) &&
                        (GetLastError() == ERROR_NO_DATA || GetLastError() == ERROR_BROKEN_PIPE);
    CloseHandle(writer);
    return broken;
}
