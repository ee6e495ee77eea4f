// SPDX-FileCopyrightText: 2026 The payclause developers
// SPDX-License-Identifier: MIT

// Starts a program with its standard output closed, or pointed at a pipe whose reader is gone,
// in place of itself (same process). Usage: stdout_as closed|unread PROGRAM [ARGUMENT...]

#include <cstdio>
#include <cstring>
#include <unistd.h>

int main(int argc, char **argv)
{
    if (argc < 3)
        return 2;
    if (std::strcmp(argv[1], "closed") == 0) {
        close(STDOUT_FILENO);
    } else if (std::strcmp(argv[1], "unread") == 0) {
        int fds[2];
        if (pipe(fds) != 0)
            return 2;
        close(fds[0]); // nobody will ever read
        dup2(fds[1], STDOUT_FILENO);
        close(fds[1]);
    } else {
        return 2;
    }
    execvp(argv[2], argv + 2);
    std::perror(argv[2]);
    return 127;
}
