// SPDX-FileCopyrightText: 2026 The payclause developers
// SPDX-License-Identifier: MIT

#include "platform.h"

#include <windows.h>

namespace platform {

void keepStandardStreamsOpen()
{
    // A handle the program opens never takes the place of a missing standard output.
}

bool writeStandardOutput(const char *data, std::size_t size)
{
    // A GUI program has a standard output only when whoever started it redirected it (to a
    // file, a pipe or a console); started from the Start menu it has none and writes nothing.
    const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    if (out == nullptr || out == INVALID_HANDLE_VALUE)
        return size == 0;
    while (size > 0) {
        const DWORD chunk = size > 0x40000000u ? 0x40000000u : DWORD(size);
        DWORD written = 0;
        // A pipe whose reader is gone fails with ERROR_NO_DATA or ERROR_BROKEN_PIPE.
        if (!WriteFile(out, data, chunk, &written, nullptr) || written == 0)
            return false;
        data += written;
        size -= written;
    }
    return true;
}

} // namespace platform
