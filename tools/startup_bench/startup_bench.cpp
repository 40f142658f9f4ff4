// Measures exec-to-mapped-window time: starts a program, waits for the X server to map a top-level
// window with the given title, asks it to close, and prints the median over several runs.
//   startup_bench <runs> <title> <program> [<title> <program> ...]
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

xcb_atom_t atom(xcb_connection_t* c, const char* name)
{
    auto* reply = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::strlen(name), name), nullptr);
    const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return result;
}

std::string windowTitle(xcb_connection_t* c, xcb_window_t window)
{
    auto* reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, atom(c, "_NET_WM_NAME"), XCB_GET_PROPERTY_TYPE_ANY, 0, 256), nullptr);
    if (!reply || xcb_get_property_value_length(reply) == 0) {
        std::free(reply);
        reply = xcb_get_property_reply(c, xcb_get_property(c, 0, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 0, 256), nullptr);
    }
    std::string title;
    if (reply)
        title.assign(static_cast<const char*>(xcb_get_property_value(reply)), xcb_get_property_value_length(reply));
    std::free(reply);
    return title;
}

void requestClose(xcb_connection_t* c, xcb_window_t window)
{
    xcb_client_message_event_t event {};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = atom(c, "WM_PROTOCOLS");
    event.data.data32[0] = atom(c, "WM_DELETE_WINDOW");
    xcb_send_event(c, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    xcb_flush(c);
}

// One run: milliseconds from exec to the mapped window, or a negative value on failure.
double measure(const std::string& title, const std::string& program)
{
    // The display may be starting or resetting when a run begins: try for two seconds before counting the
    // run as failed.
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    for (int attempt = 0; xcb_connection_has_error(c) && attempt < 40; ++attempt) {
        xcb_disconnect(c);
        usleep(50 * 1000);
        c = xcb_connect(nullptr, nullptr);
    }
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return -1;
    }
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, screen->root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);

    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    double elapsed = -1;
    while (xcb_generic_event_t* event = xcb_wait_for_event(c)) {
        if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY) {
            auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
            if (windowTitle(c, map->window) == title) {
                elapsed = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
                requestClose(c, map->window);
                std::free(event);
                break;
            }
        }
        std::free(event);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    xcb_disconnect(c);
    return elapsed;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4 || (argc - 2) % 2 != 0) {
        std::fprintf(stderr, "usage: %s <runs> <title> <program> [<title> <program> ...]\n", argv[0]);
        return 2;
    }
    // A connection the X server drops (it resets when its last client leaves, unless told not to) must fail
    // the run, not end the tool.
    std::signal(SIGPIPE, SIG_IGN);
    const int runs = std::max(1, std::atoi(argv[1]));
    const int programs = (argc - 2) / 2;
    // Runs of the programs alternate, so that a busy machine slows each of them alike and the ratio holds.
    std::vector<std::vector<double>> times(static_cast<std::size_t>(programs));
    for (int run = 0; run < runs; ++run)
        for (int p = 0; p < programs; ++p)
            times[std::size_t(p)].push_back(measure(argv[2 + 2 * p], argv[3 + 2 * p]));
    std::vector<double> medians;
    for (int p = 0; p < programs; ++p) {
        // A failed run has no time; counting it would pull the median down.
        auto& t = times[std::size_t(p)];
        const auto failed = std::erase_if(t, [](double ms) { return ms < 0; });
        if (t.empty()) {
            std::printf("%-40s failed in all %d runs\n", argv[3 + 2 * p], runs);
            return 1;
        }
        std::sort(t.begin(), t.end());
        medians.push_back(t[t.size() / 2]);
        std::printf("%-40s median %7.1f ms  (min %.1f, max %.1f, %zu runs", argv[3 + 2 * p], medians.back(), t.front(),
            t.back(), t.size());
        if (failed > 0)
            std::printf(", %zu failed", std::size_t(failed));
        std::printf(")\n");
    }
    // The first program against the last: the program beside its floor.
    if (programs >= 2 && medians.back() > 0)
        std::printf("ratio %s / %s: %.2f\n", argv[2], argv[argc - 2], medians.front() / medians.back());
    return 0;
}
