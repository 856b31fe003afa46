// The least a resident program that takes F5 and types Control+B can do: a passive grab of F5, and on its press the
// keyboard given back, Control+B pressed through XTest inside a server grab, and let go 15 ms later from the poll's
// timeout. Plain Xlib and poll, no toolkit, no log: the floor under the real program's processor time per press.

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <algorithm>
#include <chrono>
#include <optional>
#include <poll.h>

namespace {

using Clock = std::chrono::steady_clock;

void fakeKeys(Display *display, unsigned control, unsigned b, bool down)
{
    XGrabServer(display);
    XTestFakeKeyEvent(display, down ? control : b, down ? True : False, CurrentTime);
    XTestFakeKeyEvent(display, down ? b : control, down ? True : False, CurrentTime);
    XUngrabServer(display);
    XFlush(display);
}

} // namespace

int main()
{
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return 1;
    const Window root = DefaultRootWindow(display);
    const unsigned f5 = XKeysymToKeycode(display, XK_F5);
    const unsigned control = XKeysymToKeycode(display, XK_Control_L);
    const unsigned b = XKeysymToKeycode(display, XK_b);
    // Caps Lock and Num Lock must not hide the key from the grab.
    for (const unsigned locks : { 0U, unsigned { LockMask }, unsigned { Mod2Mask }, unsigned { LockMask | Mod2Mask } })
        XGrabKey(display, static_cast<int>(f5), locks, root, False, GrabModeAsync, GrabModeAsync);
    XFlush(display);
    std::optional<Clock::time_point> releaseDue;
    for (;;) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type != KeyPress || event.xkey.keycode != f5)
                continue;
            XUngrabKeyboard(display, event.xkey.time);
            XFlush(display);
            // A press while the last stroke is down gives that stroke its key-up first.
            if (releaseDue)
                fakeKeys(display, control, b, false);
            fakeKeys(display, control, b, true);
            releaseDue = Clock::now() + std::chrono::milliseconds(15);
        }
        int timeout = -1;
        if (releaseDue) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(*releaseDue - Clock::now());
            timeout = static_cast<int>(std::max<long long>(0, left.count()));
        }
        pollfd connection { ConnectionNumber(display), POLLIN, 0 };
        if (poll(&connection, 1, timeout) == 0 && releaseDue) {
            fakeKeys(display, control, b, false);
            releaseDue.reset();
        }
    }
}
