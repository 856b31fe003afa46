#pragma once

// The observer's side of a benchmark that times a program from outside on a real X server: the keyboard, played
// through XTest, and a window of the observer's own, made the active one through the window manager as a user's
// click would. What a key brings is waited for on the observer's connection.
// Keys come from the XTest keyboard, the device a program that types also types on. With TOBRIN_BENCH_KEYBOARD=server
// they come from the server's own keyboard instead, as a user's presses do: the server then announces a change of
// keyboard at each switch between that device and the one the taker types on, which its clients hear.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XInput.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <poll.h>
#include <thread>
#include <vector>

namespace tobrin::bench {

class ObserverWindow {
public:
    using Clock = std::chrono::steady_clock;

    ObserverWindow(const char *title, int x, int y, unsigned width, unsigned height)
        : m_display(XOpenDisplay(nullptr))
    {
        if (!m_display)
            return;
        const int screen = DefaultScreen(m_display);
        m_window = XCreateSimpleWindow(m_display, RootWindow(m_display, screen), x, y, width, height, 0,
            BlackPixel(m_display, screen), WhitePixel(m_display, screen));
        XStoreName(m_display, m_window, title);
        XSelectInput(m_display, m_window, KeyPressMask | KeyReleaseMask | StructureNotifyMask);
        XMapRaised(m_display, m_window);
        if (const char *keyboard = std::getenv("TOBRIN_BENCH_KEYBOARD");
            keyboard && std::strcmp(keyboard, "server") == 0)
            m_keyboard = serverKeyboard();
        XSync(m_display, False);
        for (int i = 0; i < 400 && !isViewable(m_window); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        focus();
    }
    virtual ~ObserverWindow()
    {
        if (m_keyboard)
            XCloseDevice(m_display, m_keyboard);
        if (m_display)
            XCloseDisplay(m_display);
    }
    ObserverWindow(const ObserverWindow &) = delete;
    ObserverWindow &operator=(const ObserverWindow &) = delete;

    // Without the server's keyboard where it was asked for, the figures would be of the other road.
    bool isOpen() const
    {
        const char *keyboard = std::getenv("TOBRIN_BENCH_KEYBOARD");
        return m_display != nullptr && (!keyboard || std::strcmp(keyboard, "server") != 0 || m_keyboard != nullptr);
    }

    // Makes the window the active one and forgets what came before.
    void focus()
    {
        XEvent event {};
        event.xclient.type = ClientMessage;
        event.xclient.window = m_window;
        event.xclient.message_type = XInternAtom(m_display, "_NET_ACTIVE_WINDOW", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = 2; // from a pager: taken as the user's wish
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(
            m_display, DefaultRootWindow(m_display), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
        XRaiseWindow(m_display, m_window);
        XSetInputFocus(m_display, m_window, RevertToParent, CurrentTime);
        XSync(m_display, False);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        drain();
    }

    // A press and release of the key, not timed.
    void tapUntimed(KeySym keysym)
    {
        const unsigned keycode = XKeysymToKeycode(m_display, keysym);
        fakeKey(keycode, true);
        fakeKey(keycode, false);
        XSync(m_display, False);
    }

    // F5 pressed and released; the time until the Control+B the benchmarks bind it to arrives in the window, or none.
    std::optional<Clock::duration> pressF5(Clock::duration giveUp)
    {
        drain();
        return timedTap(XK_F5, giveUp,
            [this](const XEvent &event) { return isControlChord(event, XK_b) && event.xkey.window == m_window; });
    }

protected:
    // A press of the key with Control held.
    static bool isControlChord(const XEvent &event, KeySym keysym)
    {
        if (event.type != KeyPress)
            return false;
        XKeyEvent key = event.xkey;
        return XLookupKeysym(&key, 0) == keysym && (key.state & ControlMask) != 0;
    }

    // A press and release of the key; the time until an event the test accepts arrives, or none.
    std::optional<Clock::duration> timedTap(
        KeySym keysym, Clock::duration giveUp, const std::function<bool(const XEvent &)> &isResult)
    {
        const unsigned keycode = XKeysymToKeycode(m_display, keysym);
        const auto start = Clock::now();
        fakeKey(keycode, true);
        fakeKey(keycode, false);
        XFlush(m_display);
        while (Clock::now() - start < giveUp) {
            while (XPending(m_display) > 0) {
                XEvent event;
                XNextEvent(m_display, &event);
                if (isResult(event))
                    return Clock::now() - start;
                forget(event);
            }
            pollfd fd { ConnectionNumber(m_display), POLLIN, 0 };
            (void)poll(&fd, 1, 1);
        }
        return std::nullopt;
    }

    // Reads and forgets every event that has come.
    void drain()
    {
        while (XPending(m_display) > 0) {
            XEvent event;
            XNextEvent(m_display, &event);
            forget(event);
        }
    }
    // Called for each event that drain() or a timed tap passes over.
    virtual void forget(const XEvent &) { }

    bool isViewable(Window window)
    {
        XWindowAttributes attributes {};
        return XGetWindowAttributes(m_display, window, &attributes) && attributes.map_state == IsViewable;
    }

    // A property of 32-bit items, empty when it is missing.
    std::vector<unsigned long> windowProperty(Window window, const char *name)
    {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char *data = nullptr;
        std::vector<unsigned long> values;
        if (XGetWindowProperty(m_display, window, XInternAtom(m_display, name, False), 0, 4096, False, AnyPropertyType,
                &type, &format, &count, &after, &data)
                == Success
            && data && format == 32) {
            const auto *longs = reinterpret_cast<const unsigned long *>(data);
            values.assign(longs, longs + count);
        }
        if (data)
            XFree(data);
        return values;
    }

    Display *m_display;
    Window m_window = 0;

private:
    // The server's keyboard device: the first keyboard that is not an XTest one.
    XDevice *serverKeyboard()
    {
        XDevice *device = nullptr;
        int count = 0;
        XDeviceInfo *devices = XListInputDevices(m_display, &count);
        for (int i = 0; i < count && !device; ++i) {
            if (devices[i].use == IsXExtensionKeyboard && std::strstr(devices[i].name, "XTEST") == nullptr)
                device = XOpenDevice(m_display, devices[i].id);
        }
        if (devices)
            XFreeDeviceList(devices);
        return device;
    }

    void fakeKey(unsigned keycode, bool down)
    {
        if (m_keyboard)
            XTestFakeDeviceKeyEvent(m_display, m_keyboard, keycode, down ? True : False, nullptr, 0, CurrentTime);
        else
            XTestFakeKeyEvent(m_display, keycode, down ? True : False, CurrentTime);
    }

    XDevice *m_keyboard = nullptr;
};

} // namespace tobrin::bench
