// SPDX-FileCopyrightText: 2026 The payclause developers
// SPDX-License-Identifier: MIT

// Time from starting the payclause process to its window being mapped on the display, measured
// as a whole process (fork, exec, Qt start-up, window construction, show). Needs an X display:
//   xvfb-run -a build/bench/bench_startup

#include <benchmark/benchmark.h>
#include <xcb/xcb.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Interns the name, creating the atom if the server does not have it yet (the 0 is
// only_if_exists), so it can run before any window has used the name. A failed request gives
// XCB_ATOM_NONE.
xcb_atom_t atom(xcb_connection_t *c, const char *name)
{
    xcb_intern_atom_reply_t *r =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::strlen(name), name), nullptr);
    const xcb_atom_t a = r ? r->atom : XCB_ATOM_NONE;
    std::free(r);
    return a;
}

bool isPayclauseWindow(xcb_connection_t *c, xcb_window_t w, xcb_atom_t netWmName, xcb_atom_t utf8)
{
    // The length 256 counts 32-bit units, so up to 1024 bytes of the title are read.
    xcb_get_property_reply_t *r =
        xcb_get_property_reply(c, xcb_get_property(c, 0, w, netWmName, utf8, 0, 256), nullptr);
    bool found = false;
    // The reply is null when the request fails, for example because the window is already
    // destroyed; that counts as no match.
    if (r) {
        // The property value carries no terminating zero, so its length bounds the string.
        const std::string name(static_cast<const char *>(xcb_get_property_value(r)),
                               size_t(xcb_get_property_value_length(r)));
        found = name.find("By quenfar") != std::string::npos;
        std::free(r);
    }
    return found;
}

void BM_StartToWindowShown(benchmark::State &state)
{
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        state.SkipWithError("no X display (run it under xvfb-run -a)");
        return;
    }
    xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    // Selected on the root before the first fork, so that the mapping of a top-level window cannot
    // be missed.
    xcb_change_window_attributes(c, screen->root, XCB_CW_EVENT_MASK, &mask);
    const xcb_atom_t netWmName = atom(c, "_NET_WM_NAME");
    const xcb_atom_t utf8 = atom(c, "UTF8_STRING");
    xcb_flush(c);

    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const pid_t pid = fork();
        if (pid == 0) {
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
            setenv("QT_QPA_PLATFORM", "xcb", 1);
            execl(PAYCLAUSE_BINARY, "payclause", static_cast<char *>(nullptr));
            // _exit, not exit: the child must not run the exit handlers or flush the buffers it
            // copied from the benchmark.
            _exit(127);
        }
        bool shown = false;
        while (!shown) {
            xcb_generic_event_t *e = xcb_wait_for_event(c);
            // Null means the connection broke; the child is still ended and reaped below before
            // the error is reported.
            if (!e)
                break;
            // The top bit marks events sent by another client, so it is masked off before
            // comparing.
            if ((e->response_type & 0x7f) == XCB_MAP_NOTIFY) {
                auto *map = reinterpret_cast<xcb_map_notify_event_t *>(e);
                shown = isPayclauseWindow(c, map->window, netWmName, utf8);
            }
            std::free(e);
        }
        const auto end = std::chrono::steady_clock::now();
        // Taken before the kill and the wait, so the program's shutdown is not counted.
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        kill(pid, SIGTERM);
        // Reaps the child, so that runs never overlap.
        waitpid(pid, nullptr, 0);
        if (!shown) {
            state.SkipWithError("the window never appeared");
            break;
        }
    }
    xcb_disconnect(c);
}
BENCHMARK(BM_StartToWindowShown)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
