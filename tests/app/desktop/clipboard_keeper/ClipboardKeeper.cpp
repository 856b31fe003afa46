// A clipboard manager as desktops run one: it holds the CLIPBOARD_MANAGER selection and, when a program that owns
// the clipboard asks it to keep it as that program ends (SAVE_TARGETS), takes the clipboard's text. Prints "keeper"
// once it runs, then writes the text it was handed to FILE and ends.
// Usage: clipboard-keeper FILE
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <cstdio>
#include <poll.h>

namespace {

// The next event for the window of that type, or false after a second.
bool next(Display *display, Window window, int type, XEvent &event)
{
    for (int slice = 0; slice < 100; ++slice) {
        if (XCheckTypedWindowEvent(display, window, type, &event))
            return true;
        pollfd fd { ConnectionNumber(display), POLLIN, 0 };
        ::poll(&fd, 1, 10);
        XEventsQueued(display, QueuedAfterReading);
    }
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fputs("usage: clipboard-keeper FILE\n", stderr);
        return 2;
    }
    Display *display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fputs("no X display\n", stderr);
        return 1;
    }
    const Atom manager = XInternAtom(display, "CLIPBOARD_MANAGER", False);
    const Atom saveTargets = XInternAtom(display, "SAVE_TARGETS", False);
    const Atom clipboard = XInternAtom(display, "CLIPBOARD", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    const Atom kept = XInternAtom(display, "KEEPER_TEXT", False);
    const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(display, manager, window, CurrentTime);
    XSync(display, False);
    if (XGetSelectionOwner(display, manager) != window) {
        std::fputs("could not become the clipboard manager\n", stderr);
        return 1;
    }
    std::puts("keeper");
    std::fflush(stdout);

    XEvent event;
    for (;;) {
        XNextEvent(display, &event);
        if (event.type == SelectionRequest && event.xselectionrequest.target == saveTargets)
            break;
    }
    const XSelectionRequestEvent request = event.xselectionrequest;
    // The ending program answers for its clipboard while it waits for this request to be answered. A toolkit may
    // miss a request that comes at the wrong moment of its wait, so one unanswered for a second is made again.
    bool answered = false;
    for (int attempt = 0; attempt < 4 && !answered; ++attempt) {
        XConvertSelection(display, clipboard, utf8, kept, window, CurrentTime);
        XFlush(display);
        answered = next(display, window, SelectionNotify, event);
    }
    bool saved = false;
    if (answered && event.xselection.property == kept) {
        Atom type = None;
        int format = 0;
        unsigned long items = 0;
        unsigned long after = 0;
        unsigned char *data = nullptr;
        if (XGetWindowProperty(
                display, window, kept, 0, 1 << 20, True, AnyPropertyType, &type, &format, &items, &after, &data)
                == Success
            && type == utf8) {
            if (std::FILE *file = std::fopen(argv[1], "wb")) {
                std::fwrite(data, 1, items, file);
                saved = std::fclose(file) == 0;
            }
        }
        if (data != nullptr)
            XFree(data);
    }
    XEvent answer {};
    answer.xselection = { .type = SelectionNotify,
        .serial = 0,
        .send_event = True,
        .display = display,
        .requestor = request.requestor,
        .selection = request.selection,
        .target = request.target,
        .property = saved ? request.property : None,
        .time = request.time };
    XSendEvent(display, request.requestor, False, NoEventMask, &answer);
    XCloseDisplay(display);
    return saved ? 0 : 1;
}
