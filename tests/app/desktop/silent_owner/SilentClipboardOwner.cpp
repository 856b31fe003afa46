// A client that takes the clipboard and never answers anyone who asks for it, as a hung program that copied does.
// Prints "owner" once the clipboard is its own, then waits to be ended.
#include <X11/Xlib.h>
#include <cstdio>
#include <unistd.h>

int main()
{
    Display *display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fputs("no X display\n", stderr);
        return 1;
    }
    const Atom clipboard = XInternAtom(display, "CLIPBOARD", False);
    const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(display, clipboard, window, CurrentTime);
    XSync(display, False);
    if (XGetSelectionOwner(display, clipboard) != window) {
        std::fputs("could not take the clipboard\n", stderr);
        return 1;
    }
    std::puts("owner");
    std::fflush(stdout);
    // The connection is never read again: every request for the clipboard waits for ever.
    for (;;)
        pause();
}
