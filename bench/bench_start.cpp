// SPDX-FileCopyrightText: 2026 The payclause developers
// SPDX-License-Identifier: MIT

// Start-up from outside, as a desktop starts a program: each program started as a process with
// quit_at_start preloaded (its event loop ends at its first turn, the window shown), timed from
// before the process is made to its end, by a blocking wait; the programs started alternately,
// RUNS times each, then the median and the spread of each and the ratio of each median to the
// last program's (the floor). The platform is the environment's (QT_QPA_PLATFORM=offscreen, or
// an X display in DISPLAY).
//   bench_start RUNS PRELOAD NAME=PROGRAM... FLOOR-NAME=PROGRAM
// (bench/README.md runs it for payclause against widgets_window and a bare window.)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char **environ;

namespace {

struct Program
{
    std::string name, path;
    std::vector<double> times; // ms
};

// One start: the process made, waited for, its time; a process that did not end with status
// 0 ends the benchmark.
double started(const Program &program, const std::vector<char *> &environment)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    char *argv[] = {const_cast<char *>(program.path.c_str()), nullptr};
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int error = posix_spawn(&pid, program.path.c_str(), &actions, nullptr, argv,
                                  const_cast<char **>(environment.data()));
    int status = 0;
    if (error == 0)
        waitpid(pid, &status, 0);
    const auto end = std::chrono::steady_clock::now();
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s did not start and end: %s, status %d\n", program.path.c_str(),
                     std::strerror(error), status);
        std::exit(1);
    }
    return std::chrono::duration<double, std::milli>(end - start).count();
}

double at(std::vector<double> sorted, double fraction)
{
    std::sort(sorted.begin(), sorted.end());
    return sorted[size_t(fraction * double(sorted.size() - 1) + 0.5)];
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 5) {
        std::fprintf(stderr, "usage: bench_start RUNS PRELOAD NAME=PROGRAM... FLOOR=PROGRAM\n");
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    std::string preload = std::string("LD_PRELOAD=") + argv[2];
    std::vector<char *> environment;
    for (char **e = environ; *e; ++e) {
        if (std::strncmp(*e, "LD_PRELOAD=", 11) != 0)
            environment.push_back(*e);
    }
    environment.push_back(preload.data());
    environment.push_back(nullptr);
    std::vector<Program> programs;
    for (int i = 3; i < argc; ++i) {
        const char *equals = std::strchr(argv[i], '=');
        if (!equals)
            return 2;
        programs.push_back({std::string(argv[i], size_t(equals - argv[i])), equals + 1, {}});
    }
    for (Program &program : programs) // a first start of each, not counted: files into the cache
        started(program, environment);
    for (int run = 0; run < runs; ++run) {
        for (Program &program : programs)
            program.times.push_back(started(program, environment));
    }
    const char *platform = std::getenv("QT_QPA_PLATFORM");
    std::printf("%d starts each, alternating, on %s:\n", runs,
                platform ? platform : "the X display");
    const double floor = at(programs.back().times, 0.5);
    for (const Program &program : programs) {
        const double median = at(program.times, 0.5);
        std::printf("  %-16s median %6.2f ms  (quartiles %6.2f to %6.2f, all %6.2f to %6.2f)  "
                    "%.3f x %s\n",
                    program.name.c_str(), median, at(program.times, 0.25), at(program.times, 0.75),
                    at(program.times, 0.0), at(program.times, 1.0), median / floor,
                    programs.back().name.c_str());
    }
    return 0;
}
