#pragma once

// The observer of a benchmark that presses F5 for a taker and waits for the Control+B it is bound to in a real
// terminal (xterm), the window a person types into. In the terminal, cat reads the tty raw and without echo and
// passes every byte on to a pipe of this process's, so each press is timed until its Control+B (0x02) comes out of
// the terminal. The keys are played through XTest; the terminal is made the active window through the window
// manager, as a user's click would.

#include "bench/ProgramHome.h"

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace tobrin::bench {

using namespace Qt::Literals::StringLiterals;

class TerminalObserver {
public:
    using Clock = std::chrono::steady_clock;
    // A press that brings nothing by then brought nothing at all.
    static constexpr std::chrono::seconds kGiveUp { 3 };
    static constexpr std::chrono::seconds kTerminalStart { 10 };
    // How long F5 is held: as long as `xdotool key` holds a key (half its 12 ms delay), so that the figures match
    // a measurement made with it. The program follows a held bound key until it is let go, which a key let go
    // before the program sees its press would skip.
    static constexpr std::chrono::milliseconds kHold { 6 };

    explicit TerminalObserver(const QString &title)
        : m_display(XOpenDisplay(nullptr))
    {
        if (!m_display || !m_folder.isValid())
            return;
        const QString pipe = m_folder.filePath(u"keys"_s);
        if (mkfifo(pipe.toLocal8Bit().constData(), 0600) != 0)
            return;
        // Opened before the terminal starts, so that its writer does not wait for a reader.
        m_keys = open(pipe.toLocal8Bit().constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (m_keys < 0)
            return;
        // Once the tty is raw, the shell says "R" and the window xterm gave it, then cat passes on every byte typed.
        const QString command = u"exec >\"$1\" && stty raw -echo && printf 'R%s\\n' \"$WINDOWID\" && exec cat"_s;
        // "fixed": a core font every X server has, or xterm warns of the one it looks for first.
        const QStringList arguments = { u"-title"_s, title, u"-geometry"_s, u"80x24+100+100"_s, u"-fn"_s, u"fixed"_s,
            u"-e"_s, u"sh"_s, u"-c"_s, command, u"sh"_s, pipe };
        m_terminal.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_terminal.setStandardOutputFile(QProcess::nullDevice());
        m_terminal.start(u"xterm"_s, arguments);
        if (!m_terminal.waitForStarted(5000))
            return;
        const std::optional<QByteArray> line = readLine();
        if (!line || !line->startsWith('R'))
            return;
        m_window = clientWindow(static_cast<Window>(line->mid(1).toULong()));
        if (m_window == 0)
            return;
        for (int i = 0; i < 400 && !isViewable(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        focus();
    }
    ~TerminalObserver()
    {
        stopProcess(m_terminal);
        if (m_keys >= 0)
            close(m_keys);
        if (m_display)
            XCloseDisplay(m_display);
    }
    TerminalObserver(const TerminalObserver &) = delete;
    TerminalObserver &operator=(const TerminalObserver &) = delete;

    bool isOpen() const { return m_window != 0 && m_terminal.state() == QProcess::Running; }

    // Makes the terminal the active window and forgets what was typed before.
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

    // One press and release of F5; the time until a Control+B comes out of the terminal, or none. F5 is let go
    // kHold after it went down, whenever the shortcut comes. Unless the earlier keys are kept, what an earlier press
    // brought late is dropped first.
    std::optional<Clock::duration> press(Clock::duration giveUp = kGiveUp, bool keepEarlier = false)
    {
        if (!keepEarlier)
            drain();
        const unsigned keycode = XKeysymToKeycode(m_display, XK_F5);
        const auto start = Clock::now();
        XTestFakeKeyEvent(m_display, keycode, True, CurrentTime);
        XFlush(m_display);
        bool down = true;
        const auto letGo = [&] {
            if (!down)
                return;
            std::this_thread::sleep_until(start + kHold);
            XTestFakeKeyEvent(m_display, keycode, False, CurrentTime);
            XFlush(m_display);
            down = false;
        };
        std::optional<Clock::duration> took;
        while (!took && Clock::now() - start < giveUp) {
            if (down && Clock::now() >= start + kHold)
                letGo();
            char byte = 0;
            const ssize_t got = read(m_keys, &byte, 1);
            if (got == 1) {
                if (byte == kControlB)
                    took = Clock::now() - start;
                continue;
            }
            if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR))
                break; // the terminal is gone
            wait(down ? start + kHold : start + giveUp);
        }
        letGo();
        return took;
    }

    // Whether the keyboard's focus is in the terminal, to tell a shortcut lost on its way from one typed elsewhere.
    bool hasFocus()
    {
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(m_display, &focus, &revert);
        while (focus != 0 && focus != PointerRoot && focus != m_window) {
            Window root = 0, parent = 0;
            Window *children = nullptr;
            unsigned count = 0;
            if (!XQueryTree(m_display, focus, &root, &parent, &children, &count))
                return false;
            if (children)
                XFree(children);
            focus = parent == root ? 0 : parent;
        }
        return focus == m_window;
    }

private:
    static constexpr char kControlB = 0x02;

    // Waits until the pipe has something to read, or until then.
    void wait(Clock::time_point until)
    {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now()).count();
        pollfd fd { m_keys, POLLIN, 0 };
        (void)poll(&fd, 1, static_cast<int>(std::max<std::chrono::milliseconds::rep>(left, 0)));
    }

    // The first line the terminal's shell writes, once it has written it.
    std::optional<QByteArray> readLine()
    {
        QByteArray line;
        const auto start = Clock::now();
        while (Clock::now() - start < kTerminalStart) {
            char byte = 0;
            const ssize_t got = read(m_keys, &byte, 1);
            if (got == 1) {
                if (byte == '\n')
                    return line;
                line += byte;
            } else if (m_terminal.state() != QProcess::Running) {
                return std::nullopt;
            } else {
                wait(Clock::now() + std::chrono::milliseconds(50));
            }
        }
        return std::nullopt;
    }

    // Everything typed so far, read and forgotten.
    void drain()
    {
        char bytes[256];
        while (read(m_keys, bytes, sizeof bytes) > 0) { }
    }

    // The top-level window the window manager knows (the one with WM_STATE) that holds the given one.
    Window clientWindow(Window window)
    {
        const Atom state = XInternAtom(m_display, "WM_STATE", False);
        // The window manager sets WM_STATE once it has taken the window in.
        for (int i = 0; i < 200; ++i) {
            for (Window at = window; at != 0;) {
                Atom type = None;
                int format = 0;
                unsigned long count = 0, after = 0;
                unsigned char *data = nullptr;
                const bool managed = XGetWindowProperty(m_display, at, state, 0, 2, False, AnyPropertyType, &type,
                                         &format, &count, &after, &data)
                        == Success
                    && type != None;
                if (data)
                    XFree(data);
                if (managed)
                    return at;
                Window root = 0, parent = 0;
                Window *children = nullptr;
                unsigned childCount = 0;
                if (!XQueryTree(m_display, at, &root, &parent, &children, &childCount))
                    break;
                if (children)
                    XFree(children);
                at = parent == root ? 0 : parent;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        return 0;
    }

    bool isViewable()
    {
        XWindowAttributes attributes {};
        return XGetWindowAttributes(m_display, m_window, &attributes) && attributes.map_state == IsViewable;
    }

    Display *m_display;
    QTemporaryDir m_folder;
    int m_keys = -1;
    QProcess m_terminal;
    Window m_window = 0;
};

} // namespace tobrin::bench
