// SPDX-License-Identifier: GPL-3.0-or-later
// Times what a user sees on the X desktop, from outside the program: exec to a window's first
// paint, and a synthetic click to the first change of a window (XTest in, XDamage out).
//
//   quenmor_bench_xwatch first-paint TITLE -- COMMAND [ARGS...]
//       Starts COMMAND and prints the milliseconds from just before the start to the first damage
//       of a window titled TITLE, then stops COMMAND.
//   quenmor_bench_xwatch click WINDOW X Y [COUNT]
//       Waits until WINDOW has been still for a while, clicks the left button at screen X Y and
//       prints the milliseconds from just before the press to WINDOW's first change (damage, move,
//       resize, map or unmap); then waits until it is still again. COUNT clicks (1 by default),
//       one line each.
//   quenmor_bench_xwatch still WINDOW MS
//       Returns once WINDOW has not changed for MS milliseconds.
//   quenmor_bench_xwatch drag X1 Y1 X2 Y2
//       Drags with the left button from X1 Y1 to X2 Y2.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// The default for WaitUntilStill, used before the first click and after each one. `still` passes
// its own time.
constexpr int kStillMs = 400;          // a window this long without a change is still
constexpr int kLongestWaitMs = 20000;  // give up on anything after this
constexpr uint8_t kLeftButton = 1;

// Works on the steady clock, so a change of the system time during a run doesn't disturb a result.
double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Ends the whole process with status 2, the same as wrong usage, and writes to stderr so that
// stdout carries only results.
[[noreturn]] void Fail(const std::string& message) {
    std::fprintf(stderr, "quenmor_bench_xwatch: %s\n", message.c_str());
    std::exit(2);
}

// One connection to the X server, used by a single mode for its whole run. Watch asks for events,
// Next hands them out one at a time, and Pointer and MoveTo send input. The constructor ends the
// program if the server can't be reached or lacks an extension.
struct Display {
    xcb_connection_t* connection = nullptr;
    xcb_window_t root = XCB_WINDOW_NONE;
    uint8_t damage_event = 0;

    Display() {
        int screen_number = 0;
        connection = xcb_connect(nullptr, &screen_number);
        if (xcb_connection_has_error(connection))
            Fail("cannot connect to the X server named by DISPLAY");
        auto screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
        // DISPLAY may name a screen other than the first. The walk stops at the last screen, so
        // `screens.data` stays valid for the root below.
        for (int i = 0; i < screen_number && screens.rem > 1; ++i)
            xcb_screen_next(&screens);
        root = screens.data->root;
        const xcb_query_extension_reply_t* damage =
            xcb_get_extension_data(connection, &xcb_damage_id);
        if (!damage || !damage->present)
            Fail("the X server has no DAMAGE extension");
        // Extension events are numbered from a base that the server assigns, so this number is
        // known only at run time.
        damage_event = damage->first_event + XCB_DAMAGE_NOTIFY;
        // DAMAGE expects a client to agree on a version before its other requests. The reply
        // itself isn't needed, only waited for and freed.
        std::free(xcb_damage_query_version_reply(
            connection, xcb_damage_query_version(connection, 1, 1), nullptr));
        const xcb_query_extension_reply_t* test = xcb_get_extension_data(connection, &xcb_test_id);
        if (!test || !test->present)
            Fail("the X server has no XTEST extension");
    }
    ~Display() { xcb_disconnect(connection); }

    // Asks for the events of `event_mask` and for damage of `window`. Only what happens after this
    // is reported, so it must come before the action to be timed.
    void Watch(xcb_window_t window, uint32_t event_mask) const {
        xcb_change_window_attributes(connection, window, XCB_CW_EVENT_MASK, &event_mask);
        // Raw rectangles report each drawing operation. The other levels hold back reports until
        // the damage is subtracted, which this program doesn't do.
        xcb_damage_create(connection, xcb_generate_id(connection), window,
                          XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
        xcb_flush(connection);
    }

    // Tries the UTF-8 title of the newer desktop convention first, then the classic one, and gives
    // an empty string if neither is set. Each try makes two round trips to the server, so call it
    // outside a measured stretch.
    std::string Title(xcb_window_t window) const {
        for (const char* atom_name : {"_NET_WM_NAME", "WM_NAME"}) {
            std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
                xcb_intern_atom_reply(
                    connection,
                    xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(atom_name)),
                                    atom_name),
                    nullptr),
                &std::free);
            if (!atom)
                continue;
            std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> value(
                xcb_get_property_reply(connection,
                                       xcb_get_property(connection, 0, window, atom->atom,
                                                        XCB_GET_PROPERTY_TYPE_ANY, 0, 256),
                                       nullptr),
                &std::free);
            if (value && xcb_get_property_value_length(value.get()) > 0)
                return std::string(static_cast<const char*>(xcb_get_property_value(value.get())),
                                   static_cast<size_t>(xcb_get_property_value_length(value.get())));
        }
        return {};
    }

    // The next event, or none once `deadline` has passed.
    std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> Next(Clock::time_point deadline) {
        while (true) {
            // The queue is looked at before the deadline, so an event that has already arrived is
            // still delivered when time is up.
            if (xcb_generic_event_t* event = xcb_poll_for_event(connection))
                return {event, &std::free};
            if (xcb_connection_has_error(connection))
                Fail("the X server went away");
            if (Clock::now() >= deadline)
                return {nullptr, &std::free};
            // Short sleeps between polls allow a deadline. They add roughly a tenth of a
            // millisecond or a little more to a measured time.
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
    }

    // Only queues the request; the caller flushes. For a button event the server uses the
    // pointer's present place and not x and y, so MoveTo has to come first.
    void Pointer(uint8_t type, uint8_t detail, int x, int y) const {
        xcb_test_fake_input(connection, type, detail, XCB_CURRENT_TIME, root,
                            static_cast<int16_t>(x), static_cast<int16_t>(y), 0);
    }
    void MoveTo(int x, int y) const {
        Pointer(XCB_MOTION_NOTIFY, 0, x, y);
        xcb_flush(connection);
    }
};

// Tells whether `event` is a change of `window` itself; events of other windows don't count.
bool IsChange(const Display& display, const xcb_generic_event_t& event, xcb_window_t window) {
    // The top bit only marks events sent by another client. X errors arrive in the same queue with
    // type 0, match none of the cases and so count as no change.
    const uint8_t type = event.response_type & 0x7f;
    if (type == display.damage_event)
        return reinterpret_cast<const xcb_damage_notify_event_t&>(event).drawable == window;
    if (type == XCB_CONFIGURE_NOTIFY)
        return reinterpret_cast<const xcb_configure_notify_event_t&>(event).window == window;
    if (type == XCB_MAP_NOTIFY)
        return reinterpret_cast<const xcb_map_notify_event_t&>(event).window == window;
    if (type == XCB_UNMAP_NOTIFY)
        return reinterpret_cast<const xcb_unmap_notify_event_t&>(event).window == window;
    return false;
}

// Returns once `window` has not changed for `still_ms`.
void WaitUntilStill(Display& display, xcb_window_t window, int still_ms = kStillMs) {
    const auto give_up = Clock::now() + std::chrono::milliseconds(kLongestWaitMs);
    // The end of the quiet stretch, moved on by each change. With 400 ms, a change after 250 ms
    // moves it to 650 ms from the start, while an event of another window leaves it alone.
    auto still_at = Clock::now() + std::chrono::milliseconds(still_ms);
    while (Clock::now() < give_up) {
        const auto event = display.Next(still_at);
        // No event up to `still_at` means the whole stretch was quiet. The queue is then empty
        // too, so Click doesn't take an old change for the answer to its next press.
        if (!event)
            return;
        if (IsChange(display, *event, window))
            still_at = Clock::now() + std::chrono::milliseconds(still_ms);
    }
    Fail("the window never stood still");
}

// Watches the root for new windows, starts the command, then watches each new window for damage
// until one has the wanted title.
int FirstPaint(const std::string& title, char** command) {
    Display display;
    // Comes before the fork, so that even a window created at once is reported.
    display.Watch(display.root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
    const auto start = Clock::now();
    // The program's start-up trace, when asked for, counts from here (steady_clock is
    // CLOCK_MONOTONIC here).
    const std::string exec_ns = std::to_string(
        std::chrono::duration_cast<std::chrono::nanoseconds>(start.time_since_epoch()).count());
    const pid_t child = fork();
    if (child == 0) {
        setenv("QUENMOR_EXEC_NS", exec_ns.c_str(), 1);
        // Silences the command, so that its output doesn't mix with the one number printed here.
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        execvp(command[0], command);
        // Reached only if execvp failed. _exit leaves the exit handlers and unwritten output
        // copied from the parent alone.
        _exit(127);
    }
    if (child < 0)
        Fail("cannot start the command");
    std::optional<double> painted_ms;
    // Windows whose title didn't match at their first damage. They aren't asked again, which saves
    // round trips on each later damage.
    std::set<xcb_window_t> others;
    const auto give_up = start + std::chrono::milliseconds(kLongestWaitMs);
    while (!painted_ms) {
        const auto event = display.Next(give_up);
        if (!event)
            break;
        const uint8_t type = event->response_type & 0x7f;
        if (type == XCB_CREATE_NOTIFY) {
            const auto& created = reinterpret_cast<const xcb_create_notify_event_t&>(*event);
            // Damage is reported per watched window, so each new one needs its own watch before
            // its painting can be seen.
            display.Watch(created.window, XCB_EVENT_MASK_STRUCTURE_NOTIFY);
        } else if (type == display.damage_event) {
            const xcb_window_t window =
                reinterpret_cast<const xcb_damage_notify_event_t&>(*event).drawable;
            // Taken before Title is called, so that its round trips aren't part of the result.
            const double at_ms = MsSince(start);
            if (!others.count(window)) {
                if (display.Title(window) == title)
                    painted_ms = at_ms;
                else
                    others.insert(window);
            }
        }
    }
    // Stops the command both after a paint and after the wait ran out, and waitpid then collects
    // it, so no process stays behind. Only after that is a missing window reported.
    kill(child, SIGTERM);
    int status = 0;
    waitpid(child, &status, 0);
    if (!painted_ms)
        Fail("no window titled '" + title + "' was painted");
    std::printf("%.2f\n", *painted_ms);
    return 0;
}

int Click(xcb_window_t window, int x, int y, int count) {
    Display display;
    display.Watch(window, XCB_EVENT_MASK_STRUCTURE_NOTIFY);
    // Moving first and then waiting lets any hover effect finish, so it isn't taken for the answer
    // to the click.
    display.MoveTo(x, y);
    WaitUntilStill(display, window);
    for (int click = 0; click < count; ++click) {
        const auto start = Clock::now();
        display.Pointer(XCB_BUTTON_PRESS, kLeftButton, x, y);
        display.Pointer(XCB_BUTTON_RELEASE, kLeftButton, x, y);
        // Press and release leave together, so the time to the first change covers both.
        xcb_flush(display.connection);
        std::optional<double> changed_ms;
        const auto give_up = start + std::chrono::milliseconds(kLongestWaitMs);
        while (!changed_ms) {
            const auto event = display.Next(give_up);
            // A click without any effect within 20 seconds ends the run, including the clicks
            // still to come.
            if (!event)
                Fail("the window did not change after the click");
            if (IsChange(display, *event, window))
                changed_ms = MsSince(start);
        }
        // Still again: the next click starts from here.
        WaitUntilStill(display, window);
        std::printf("%.2f\n", *changed_ms);
        // Each result appears at once even through a pipe, and stays if a later click fails.
        std::fflush(stdout);
    }
    return 0;
}

int Still(xcb_window_t window, int still_ms) {
    Display display;
    display.Watch(window, XCB_EVENT_MASK_STRUCTURE_NOTIFY);
    WaitUntilStill(display, window, still_ms);
    return 0;
}

// Takes at least 210 ms: 30 before the press, ten steps of 15, and 30 before the release. The
// pauses let the program under the pointer see separate movements instead of one jump.
int Drag(int x1, int y1, int x2, int y2) {
    Display display;
    constexpr int kSteps = 10;
    display.MoveTo(x1, y1);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    display.Pointer(XCB_BUTTON_PRESS, kLeftButton, x1, y1);
    xcb_flush(display.connection);
    for (int step = 1; step <= kSteps; ++step) {
        std::this_thread::sleep_for(std::chrono::milliseconds(15));
        // Multiplies before dividing, so small distances aren't lost to whole numbers: from 100 to
        // 105, step 6 gives 103. The last step lands exactly on the end point.
        display.MoveTo(x1 + (x2 - x1) * step / kSteps, y1 + (y2 - y1) * step / kSteps);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    display.Pointer(XCB_BUTTON_RELEASE, kLeftButton, x2, y2);
    xcb_flush(display.connection);
    // A round trip whose answer isn't used. Once it is back, the server has handled the release,
    // so the connection can close.
    std::free(xcb_get_input_focus_reply(display.connection, xcb_get_input_focus(display.connection),
                                        nullptr));
    return 0;
}

// Accepts decimal, 0x and leading-zero octal numbers. The whole text must be used up: "12px" and
// an empty argument both end the program.
int Number(const char* text) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 0);
    if (end == text || *end != '\0')
        Fail(std::string("not a number: ") + text);
    return static_cast<int>(value);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    // Needs at least one word after the `--`. The argument list ends with a null pointer, so its
    // tail can go to execvp as it is.
    if (mode == "first-paint" && argc > 4 && std::string(argv[3]) == "--")
        return FirstPaint(argv[2], argv + 4);
    if (mode == "click" && (argc == 5 || argc == 6))
        return Click(static_cast<xcb_window_t>(std::strtoul(argv[2], nullptr, 0)), Number(argv[3]),
                     Number(argv[4]), argc == 6 ? Number(argv[5]) : 1);
    if (mode == "still" && argc == 4)
        return Still(static_cast<xcb_window_t>(std::strtoul(argv[2], nullptr, 0)), Number(argv[3]));
    if (mode == "drag" && argc == 6)
        return Drag(Number(argv[2]), Number(argv[3]), Number(argv[4]), Number(argv[5]));
    std::fprintf(stderr,
                 "usage: quenmor_bench_xwatch first-paint TITLE -- COMMAND [ARGS...]\n"
                 "       quenmor_bench_xwatch click WINDOW X Y [COUNT]\n"
                 "       quenmor_bench_xwatch still WINDOW MS\n"
                 "       quenmor_bench_xwatch drag X1 Y1 X2 Y2\n");
    return 2;
}
