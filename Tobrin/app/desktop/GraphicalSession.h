#pragma once

namespace tobrin::desktop {

// Whether the program can reach a display. Without one Qt aborts the process with a core-dump signal while it
// starts its platform; the program says instead, in one line, that it needs a graphical session, and ends with
// status 1.
class GraphicalSession {
public:
    // The line printed to standard error when no display can be reached.
    static constexpr const char *missingMessage
        = "Tobrin needs a graphical session (an X11 or Wayland display), and none was found.";

    // True when the environment names an X11 or Wayland display or the arguments or QT_QPA_PLATFORM pick a Qt
    // platform explicitly (offscreen, vnc ...); false when Qt has nothing to try.
    static bool isNamed(int argc, const char *const *argv);

    // Prints the missing-session line and ends the process with status 1.
    [[noreturn]] static void exitMissing();

    // While it lives, a fatal failure of Qt's platform start (a named display that cannot be reached) prints the
    // missing-session line and ends the process with status 1 instead of aborting. Qt's warnings before it, which
    // say what was tried, still reach standard error.
    class StartGuard {
    public:
        StartGuard();
        ~StartGuard();
        StartGuard(const StartGuard &) = delete;
        StartGuard &operator=(const StartGuard &) = delete;
    };
};

} // namespace tobrin::desktop
