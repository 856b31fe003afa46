#pragma once

// The real program's studio window as the X server sees it, for the benchmarks that show and close it from outside.

#include <X11/Xlib.h>
#include <chrono>
#include <optional>
#include <string>
#include <thread>

namespace tobrin::bench {

inline constexpr char kStudioTitle[] = "Tobrin — MacBook Air Keyboard Studio";
inline constexpr std::chrono::seconds kWindowWait { 15 };

// The studio window as the X server sees it, found by its title among the window manager's frames.
class StudioDesktop {
public:
    StudioDesktop()
        : m_display(XOpenDisplay(nullptr))
    {
        // Windows come and go while the tree is walked; one gone meanwhile is no error here.
        XSetErrorHandler([](Display *, XErrorEvent *) { return 0; });
    }
    ~StudioDesktop()
    {
        if (m_display)
            XCloseDisplay(m_display);
    }
    bool isOpen() const { return m_display != nullptr; }

    // Waits until the studio window is on screen (true) or off it (false); false when it did not come to that.
    bool waitForStudio(bool shown, std::chrono::steady_clock::duration patience = kWindowWait)
    {
        const auto start = std::chrono::steady_clock::now();
        while (std::chrono::steady_clock::now() - start < patience) {
            if (studio().has_value() == shown)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    // Asks the window manager to close the studio window, as its title bar's button does.
    bool closeStudio()
    {
        const std::optional<Window> window = studio();
        if (!window)
            return false;
        XEvent event {};
        event.xclient.type = ClientMessage;
        event.xclient.window = *window;
        event.xclient.message_type = XInternAtom(m_display, "_NET_CLOSE_WINDOW", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = CurrentTime;
        event.xclient.data.l[1] = 2; // from a pager: the user's wish
        XSendEvent(
            m_display, DefaultRootWindow(m_display), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
        XFlush(m_display);
        return true;
    }

private:
    // The viewable client window with the studio's title.
    std::optional<Window> studio()
    {
        XSync(m_display, False);
        return find(DefaultRootWindow(m_display), 0);
    }
    std::optional<Window> find(Window parent, int depth)
    {
        Window root = 0, up = 0;
        Window *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(m_display, parent, &root, &up, &children, &count))
            return std::nullopt;
        std::optional<Window> found;
        for (unsigned i = 0; i < count && !found; ++i) {
            XWindowAttributes attributes {};
            if (!XGetWindowAttributes(m_display, children[i], &attributes) || attributes.map_state != IsViewable)
                continue;
            if (title(children[i]) == kStudioTitle)
                found = children[i];
            else if (depth < 2)
                found = find(children[i], depth + 1);
        }
        if (children)
            XFree(children);
        return found;
    }
    std::string title(Window window)
    {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char *data = nullptr;
        std::string text;
        if (XGetWindowProperty(m_display, window, XInternAtom(m_display, "_NET_WM_NAME", False), 0, 256, False,
                XInternAtom(m_display, "UTF8_STRING", False), &type, &format, &items, &after, &data)
                == Success
            && data) {
            text.assign(reinterpret_cast<const char *>(data), items);
            XFree(data);
        }
        return text;
    }

    Display *m_display;
};

} // namespace tobrin::bench
