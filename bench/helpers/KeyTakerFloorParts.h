#pragma once

// What the minimal key takers share: the grab of F5 under every lock combination and the Control+B stroke.

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <initializer_list>

namespace tobrin::bench {

struct FloorKeys {
    unsigned f5;
    unsigned control;
    unsigned b;
};

// Grabs F5 on the root window; Caps Lock and Num Lock must not hide the key from the grab.
inline FloorKeys grabF5(Display *display)
{
    const FloorKeys keys { XKeysymToKeycode(display, XK_F5), XKeysymToKeycode(display, XK_Control_L),
        XKeysymToKeycode(display, XK_b) };
    for (const unsigned locks : { 0U, unsigned { LockMask }, unsigned { Mod2Mask }, unsigned { LockMask | Mod2Mask } })
        XGrabKey(
            display, static_cast<int>(keys.f5), locks, DefaultRootWindow(display), False, GrabModeAsync, GrabModeAsync);
    XFlush(display);
    return keys;
}

// Control+B pressed (down) or let go, inside a server grab so that nothing comes between the two keys.
inline void fakeKeys(Display *display, const FloorKeys &keys, bool down)
{
    XGrabServer(display);
    XTestFakeKeyEvent(display, down ? keys.control : keys.b, down ? True : False, CurrentTime);
    XTestFakeKeyEvent(display, down ? keys.b : keys.control, down ? True : False, CurrentTime);
    XUngrabServer(display);
    XFlush(display);
}

// Reads the next event; true when it is a press of F5, whose keyboard grab is then given back at once.
inline bool readF5Press(Display *display, const FloorKeys &keys)
{
    XEvent event;
    XNextEvent(display, &event);
    if (event.type != KeyPress || event.xkey.keycode != keys.f5)
        return false;
    XUngrabKeyboard(display, event.xkey.time);
    XFlush(display);
    return true;
}

} // namespace tobrin::bench
