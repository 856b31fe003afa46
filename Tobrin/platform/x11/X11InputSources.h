#pragma once

#include "Tobrin/platform/InputSources.h"
#include "Tobrin/platform/x11/X11Keyboard.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tobrin::x11 {

class LocalKeyFilter;

// The input roads on X11. The session tap is a set of asynchronous passive grabs on the root window for the keys
// the core takes: a grabbed press reaches the core only, and its release goes to the focused window. The HID monitor is
// XInput2's raw key events of every keyboard (observe only). The local monitor is the program's own Qt key events. The
// HID tap and the global monitor do not exist here.
// A combination of a bound key that another client grabbed first (the window manager's Alt+F4) is that client's: its
// press reaches no road here, so that only one program acts on it.
// The server sends raw events of every key to whoever listens, so the program listens only while it needs them:
// while every key is watched (then the session tap reports the keys it does not take as well, and the repeats of a
// key held in the program's window, which the raw road never reports), while a key the tap took is down (its release
// and repeats come that way), and while the event poster types. Keys it does not take then cost it nothing.
class X11InputSources : public InputSources {
public:
    X11InputSources(X11Connection &connection, X11Keyboard &keyboard);
    ~X11InputSources() override;

    // Grabs exactly the keys last set (nothing while the session tap is absent or disabled).
    void refreshGrabs();
    // The keys grabbed now, as X keycodes.
    QList<unsigned> grabbedKeycodes() const { return m_grabbed; }
    // Called once when another client holds a key of the plan in every combination, so that the tap gets none of
    // its presses; again only after the key was the tap's in some combination in between.
    void setHeldKeyNotice(std::function<void(const KeyGrab &)> notice) { m_heldKeyNotice = std::move(notice); }

    bool create(InputRoad road, Handler handler) override;
    void enable(InputRoad road) override;
    void disable(InputRoad road) override;
    void remove(InputRoad road) override;
    bool exists(InputRoad road) const override;
    bool isEnabled(InputRoad road) const override;
    void setKeyGrabs(QList<KeyGrab> grabs) override;
    void setWatchesEveryKey(bool watch) override;
    void runAfterVerdict(std::function<void()> work) override;
    // Keeps the raw events coming while held: the event poster follows the keys the user holds during its strokes.
    void holdRawEvents(bool hold);
    // Whether the program listens to the raw key events now.
    bool listensToRawEvents() const { return m_rawSelected; }
    // Sends the program's own stroke of a key with the key's grab lifted around it, so that it reaches the
    // focused window.
    void withoutGrab(unsigned keycode, const std::function<void()> &send);
    // True while the work of a grabbed press runs, on the loop's turn that read the press, when the press's event
    // showed no modifier key held and the pressed key is none: what that work types has nothing of the user's to
    // lift or borrow.
    bool pressHeldNoModifiers() const { return m_bareModifiersTurn == m_connection.loopTurns(); }

private:
    struct Road {
        Handler handler;
        bool exists = false;
        bool enabled = false;
    };
    Road &road(InputRoad r) { return m_roads[static_cast<std::size_t>(r)]; }
    const Road &road(InputRoad r) const { return m_roads[static_cast<std::size_t>(r)]; }
    InputVerdict deliver(InputRoad r, const InputEvent &event);
    // A key event of the program's own windows: the local monitor's, and the session tap's watch of a repeat.
    InputVerdict onLocalKey(const InputEvent &event);
    void onEvent(union _XEvent &event);
    void onGrabbedKey(union _XEvent &event);
    void onRawKey(union _XEvent &event);
    // The event the core sees for a transition of the key, with the modifier flags given.
    InputEvent keyEvent(unsigned keycode, bool down, bool repeat, std::uint64_t flags) const;
    static InputEvent releaseOf(const InputEvent &press);
    // Ends the kept press of the key: the session tap hears its release.
    void releaseKeptPress(unsigned keycode);
    bool needsRawEvents() const;
    // Starts or stops listening to the raw events as needed; on start, catches up with what was missed.
    void updateRawSelection();
    void selectRawEvents(bool on);
    // The modifier flags of the keys held now, as the raw road reports them.
    std::uint64_t heldFlags() const;
    // Sets the Caps Lock state to what it was before the last taken Caps Lock press.
    void restoreCapsLock();
    void ungrabAll();
    // Grabs the key in the state (every state for none); true when another client holds every one of them.
    bool grab(unsigned keycode, unsigned requiredState);
    // Grabs the key in each state; returns those another client holds already.
    QList<unsigned> grabEach(unsigned keycode, QList<unsigned> states);
    std::optional<unsigned> keycodeOf(const KeyGrab &grab) const;

    X11Connection &m_connection;
    X11Keyboard &m_keyboard;
    int m_listener = 0;
    std::array<Road, kInputRoadCount> m_roads {};
    QList<KeyGrab> m_keyGrabs;
    QList<unsigned> m_grabbed;
    // Per key, the modifier states (X masks) in which another client held it already when it was grabbed.
    QHash<unsigned, QList<unsigned>> m_refused;
    // Keys another client holds in every combination that were told of, until the tap gets one of them again.
    QSet<unsigned> m_toldHeld;
    std::function<void(const KeyGrab &)> m_heldKeyNotice;
    // Per key, whether its last raw press was the keyboard's own repeat.
    QHash<unsigned, bool> m_repeating;
    bool m_watchesEveryKey = false;
    bool m_rawHeld = false;
    bool m_rawSelected = false;
    // Every key held, while the raw road listens: its modifiers are the flags of the keys it reads. The window's
    // repeats come on another connection and can trail the raw release; one that does is stale.
    QSet<unsigned> m_heldKeys;
    // Keys whose press the session tap kept, with the event it made of it: their release goes to the focused
    // window (the grab ends with the press), and the tap learns of it from the raw road.
    QHash<unsigned, InputEvent> m_keptPresses;
    // Whether Caps Lock was on before the taken press of the Caps Lock key, until its release.
    std::optional<bool> m_capsLockBefore;
    std::unique_ptr<LocalKeyFilter> m_localFilter;
    // Runs the work that waits for a grab's event that did not come with the raw press.
    void runHeldWork();

    // While a grabbed key is being decided, or its raw press (which comes first) is delivered: the work that waits
    // until the keyboard is let go.
    bool m_deciding = false;
    std::vector<std::function<void()>> m_afterVerdict;
    // The loop's turn of the press whose work runs now, when it held no modifier (see pressHeldNoModifiers).
    std::optional<std::uint64_t> m_bareModifiersTurn;
    // What a taken Caps Lock press started, until the key is let go.
    std::vector<std::function<void()>> m_afterCapsLockRelease;
    // Receives the late run of held work.
    QObject m_context;
};

} // namespace tobrin::x11
