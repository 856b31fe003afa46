// The least a key-sending command can be: opens the display, types Control+B through XTest and exits. The
// press-to-result benchmark binds it in the hotkey daemons it measures the program beside.

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

int main()
{
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return 1;
    const unsigned control = XKeysymToKeycode(display, XK_Control_L);
    const unsigned b = XKeysymToKeycode(display, XK_b);
    XTestFakeKeyEvent(display, control, True, CurrentTime);
    XTestFakeKeyEvent(display, b, True, CurrentTime);
    XTestFakeKeyEvent(display, b, False, CurrentTime);
    XTestFakeKeyEvent(display, control, False, CurrentTime);
    XSync(display, False);
    XCloseDisplay(display);
    return 0;
}
