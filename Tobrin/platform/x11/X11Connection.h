#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>

#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QSocketNotifier;
struct _XDisplay;
union _XEvent;

namespace tobrin::x11 {

// X resource and atom numbers, as Xlib spells them (Window, Atom, KeySym are all unsigned long).
using XId = unsigned long;

// Keyboard events the program itself put into the server, so that each input road can tell them from the user's.
// Each road takes a noted event once; notes older than a second are forgotten (the event went elsewhere).
class OwnKeyEvents {
public:
    enum Road : std::uint8_t { grab = 1, raw = 2, local = 4, held = 8 };

    static constexpr std::uint8_t kAllRoads = grab | raw | local | held;
    // Notes an event for the roads given (the others see it as the user's).
    void note(unsigned keycode, bool down, std::uint8_t roads = kAllRoads);
    // True (once per road) when the event matches a note.
    bool take(Road road, unsigned keycode, bool down);
    // Counts every note so far as taken by the roads: a road that begins to listen now never sees those events.
    void settle(std::uint8_t roads);

private:
    struct Note {
        unsigned keycode;
        bool down;
        std::chrono::steady_clock::time_point at;
        std::uint8_t takenBy = 0;
    };
    void forgetOld();
    std::deque<Note> m_notes;
};

// One connection of the program's own to the X server (apart from the toolkit's), read on the Qt main loop.
// Events go to every listener in the order they were added; Xlib errors are caught and counted instead of ending
// the process. Main thread only.
class X11Connection : public QObject {
    Q_OBJECT

public:
    // Opens the display (empty: $DISPLAY); null when no server answers.
    static std::unique_ptr<X11Connection> open(const QByteArray &displayName = {});
    ~X11Connection() override;

    _XDisplay *display() const { return m_display; }
    XId root() const { return m_root; }
    XId atom(const char *name);

    // The major opcode of XInput2 (2.0 or later), or none when the server lacks it.
    std::optional<int> xinputOpcode() const { return m_xinputOpcode; }
    bool hasXTest() const { return m_hasXTest; }
    // Whether the server names the process of each client (X-Resource 1.2 or later).
    bool hasClientIds() const { return m_hasClientIds; }

    using Listener = std::function<void(_XEvent &event)>;
    int addListener(Listener listener);
    void removeListener(int id);

    // Delivers every event read so far, including those Xlib read while waiting for a reply; reads nothing.
    void dispatchPending();
    // Runs the work once the events read so far are delivered: at the end of the delivery under way, else at once.
    // Nothing runs once the context is gone.
    void afterDispatch(const QObject *context, std::function<void()> work);
    // Sends the queued requests to the server.
    void flush();
    // Waits until the server has handled every request sent; returns how many of them failed.
    int sync();

    // Properties of a window; empty or none when it has no such property (or the window is gone).
    QList<XId> cardinals(XId window, XId property, XId type, long maxItems = 1024);
    std::optional<XId> cardinal(XId window, XId property, XId type);
    QByteArray bytes(XId window, XId property, XId type);
    // Sends an EWMH client message about the window to the root window, as pagers and taskbars do.
    void sendRootMessage(XId window, XId messageType, const std::array<long, 5> &data);

    OwnKeyEvents &ownKeyEvents() { return m_ownKeyEvents; }
    // Counts each time the event loop is about to sleep or has woken: what one event told holds only while the
    // count is the one it was read at.
    std::uint64_t loopTurns() const { return m_loopTurns; }

private:
    X11Connection(_XDisplay *display);
    // The socket has data: reads it once, then delivers.
    void readAndDispatch();
    // Before the loop sleeps or after it wakes: sends what waits to be sent and delivers what a round trip read,
    // with no read of the socket (its own notifier tells when it has data).
    void dispatchQueued();

    _XDisplay *m_display;
    XId m_root;
    std::optional<int> m_xinputOpcode;
    bool m_hasXTest = false;
    bool m_hasClientIds = false;
    QHash<QByteArray, XId> m_atoms;
    QSocketNotifier *m_notifier = nullptr;
    std::vector<std::pair<int, Listener>> m_listeners;
    int m_nextListener = 1;
    bool m_dispatching = false;
    std::uint64_t m_loopTurns = 0;
    std::vector<std::pair<QPointer<const QObject>, std::function<void()>>> m_afterDispatch;
    OwnKeyEvents m_ownKeyEvents;
};

} // namespace tobrin::x11
