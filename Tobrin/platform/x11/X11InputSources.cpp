#include "Tobrin/platform/x11/X11InputSources.h"

#include "Tobrin/platform/OwnEventMarker.h"
#include "Tobrin/platform/x11/LocalKeyFilter.h"

#include <QDebug>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

namespace tobrin::x11 {

namespace {

constexpr unsigned kAllModifierBits
    = ShiftMask | LockMask | ControlMask | Mod1Mask | Mod2Mask | Mod3Mask | Mod4Mask | Mod5Mask;
constexpr std::uint16_t kCapsLockKeyCode = 57;

} // namespace

X11InputSources::X11InputSources(X11Connection &connection, X11Keyboard &keyboard)
    : m_connection(connection)
    , m_keyboard(keyboard)
{
    m_listener = connection.addListener([this](XEvent &event) { onEvent(event); });
    // Another layout or keyboard may put the keys on other keycodes.
    keyboard.setChangeListener([this] { refreshGrabs(); });
}

X11InputSources::~X11InputSources()
{
    m_keyboard.setChangeListener({});
    if (m_rawSelected)
        selectRawEvents(false);
    ungrabAll();
    m_connection.removeListener(m_listener);
    m_connection.flush();
}

void X11InputSources::setKeyGrabs(QList<KeyGrab> grabs)
{
    m_keyGrabs = std::move(grabs);
    refreshGrabs();
}

void X11InputSources::setWatchesEveryKey(bool watch)
{
    m_watchesEveryKey = watch;
    updateRawSelection();
}

void X11InputSources::holdRawEvents(bool hold)
{
    m_rawHeld = hold;
    updateRawSelection();
}

bool X11InputSources::needsRawEvents() const { return m_watchesEveryKey || m_rawHeld || !m_keptPresses.isEmpty(); }

void X11InputSources::selectRawEvents(bool on)
{
    // Raw events of every keyboard, also while another client grabs it; an empty mask stops them.
    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    if (on) {
        XISetMask(bits, XI_RawKeyPress);
        XISetMask(bits, XI_RawKeyRelease);
    }
    XIEventMask mask { XIAllMasterDevices, static_cast<int>(sizeof bits), bits };
    XISelectEvents(m_connection.display(), m_connection.root(), &mask, 1);
}

void X11InputSources::updateRawSelection()
{
    if (!m_connection.xinputOpcode() || needsRawEvents() == m_rawSelected)
        return;
    m_rawSelected = !m_rawSelected;
    selectRawEvents(m_rawSelected);
    if (!m_rawSelected) {
        m_connection.flush();
        m_repeating.clear();
        m_heldKeys.clear();
        return;
    }
    // The program's earlier keys went by before the road listened. What the keyboard did meanwhile is read after
    // the selection, so that nothing falls between the two.
    m_connection.ownKeyEvents().settle(OwnKeyEvents::raw | OwnKeyEvents::held);
    char keys[32] = {};
    XQueryKeymap(m_connection.display(), keys);
    const auto isDown
        = [&keys](unsigned keycode) { return keycode < 256 && (keys[keycode / 8] & (1 << (keycode % 8))); };
    for (unsigned keycode = 8; keycode < 256; ++keycode) {
        if (isDown(keycode))
            m_heldKeys.insert(keycode);
    }
    QList<unsigned> letGo;
    for (auto it = m_keptPresses.cbegin(); it != m_keptPresses.cend(); ++it) {
        if (!isDown(it.key()))
            letGo.append(it.key());
    }
    for (unsigned keycode : std::as_const(letGo))
        releaseKeptPress(keycode);
    if (!letGo.isEmpty())
        updateRawSelection();
}

std::uint64_t X11InputSources::heldFlags() const
{
    unsigned state = 0;
    for (unsigned keycode : m_heldKeys)
        state |= m_keyboard.modifierMaskOf(keycode);
    return m_keyboard.flagsFromState(state);
}

bool X11InputSources::create(InputRoad r, Handler handler)
{
    switch (r) {
    case InputRoad::sessionTap:
        break;
    case InputRoad::hidMonitor:
        // Without XInput2 the monitor is kept all the same; it reports nothing.
        road(r) = { std::move(handler), true, true };
        return m_connection.xinputOpcode().has_value();
    case InputRoad::localMonitor:
        road(r) = { std::move(handler), true, true };
        if (!m_localFilter)
            m_localFilter = std::make_unique<LocalKeyFilter>(
                m_connection, m_keyboard, [this](const InputEvent &event) { return onLocalKey(event); });
        m_localFilter->setEnabled(true);
        return true;
    case InputRoad::hidTap:
    case InputRoad::globalMonitor:
        // X11 has no second tap, and no way to watch other applications' keys apart from the raw road.
        return false;
    }
    road(r) = { std::move(handler), true, true };
    refreshGrabs();
    return true;
}

void X11InputSources::enable(InputRoad r)
{
    if (!road(r).exists || road(r).enabled)
        return;
    road(r).enabled = true;
    if (r == InputRoad::sessionTap)
        refreshGrabs();
    if (r == InputRoad::localMonitor && m_localFilter)
        m_localFilter->setEnabled(true);
}

void X11InputSources::disable(InputRoad r)
{
    if (!road(r).exists)
        return;
    road(r).enabled = false;
    if (r == InputRoad::sessionTap) {
        ungrabAll();
        updateRawSelection();
    }
    if (r == InputRoad::localMonitor && m_localFilter)
        m_localFilter->setEnabled(false);
}

void X11InputSources::remove(InputRoad r)
{
    if (!road(r).exists)
        return;
    road(r) = {};
    if (r == InputRoad::sessionTap) {
        ungrabAll();
        updateRawSelection();
    }
    if (r == InputRoad::localMonitor)
        m_localFilter.reset();
}

bool X11InputSources::exists(InputRoad r) const { return road(r).exists; }
bool X11InputSources::isEnabled(InputRoad r) const { return road(r).exists && road(r).enabled; }

InputVerdict X11InputSources::onLocalKey(const InputEvent &event)
{
    // The keyboard's own repeats go only to the focused window, never to the raw road: a key held in the program's
    // window reaches the session tap's watch through here, so each repeat lights it again.
    if (m_watchesEveryKey && event.type == InputEventType::keyDown && event.autorepeat != 0
        && event.userData != kOwnEventMarker) {
        const std::optional<unsigned> keycode = m_keyboard.keycodeForMac(event.keyCode);
        if (!keycode || (m_heldKeys.contains(*keycode) && !m_grabbed.contains(*keycode)))
            deliver(InputRoad::sessionTap, event);
    }
    return deliver(InputRoad::localMonitor, event);
}

InputVerdict X11InputSources::deliver(InputRoad r, const InputEvent &event)
{
    if (!isEnabled(r) || !road(r).handler)
        return InputVerdict::pass;
    // The handler may remove its own road.
    const Handler handler = road(r).handler;
    return handler(event);
}

void X11InputSources::ungrabAll()
{
    for (unsigned keycode : std::as_const(m_grabbed))
        XUngrabKey(m_connection.display(), static_cast<int>(keycode), AnyModifier, m_connection.root());
    m_grabbed.clear();
    m_refused.clear();
    m_connection.flush();
}

bool X11InputSources::grab(unsigned keycode, unsigned requiredState)
{
    // Asynchronous: the keyboard never waits for the core, so a stopped or busy program holds back only the bound
    // key itself (the server ends the grab when the key comes up). The price is that a press cannot be handed on,
    // so only keys the core will take are grabbed.
    QList<unsigned> states;
    if (requiredState == 0) {
        states.reserve(kAllModifierBits + 1);
        for (unsigned modifiers = 0; modifiers <= kAllModifierBits; ++modifiers)
            states.append(modifiers);
    } else {
        // Exactly the required modifiers: the server walks the root window's grabs on every press in any program,
        // so only the lock modifiers, which must not hide the key, add combinations.
        states = X11Keyboard::withEveryLockCombination(requiredState, m_keyboard.lockMask());
    }
    // What another client held at the last grab is still its own when the grab comes back after the program's own
    // stroke; only the rest is tried.
    QList<unsigned> refused = m_refused.value(keycode);
    QList<unsigned> untried = states;
    untried.removeIf([&refused](unsigned state) { return refused.contains(state); });
    if (requiredState == 0 && refused.isEmpty()) {
        XGrabKey(m_connection.display(), static_cast<int>(keycode), AnyModifier, m_connection.root(), False,
            GrabModeAsync, GrabModeAsync);
        // Else another client holds some combination: the others are taken one by one.
        if (m_connection.sync() == 0)
            untried.clear();
    }
    if (!untried.isEmpty())
        refused += grabEach(keycode, untried);
    if (!m_grabbed.contains(keycode))
        m_grabbed.append(keycode);
    if (refused.isEmpty())
        return false;
    if (m_refused.value(keycode) != refused)
        qWarning("Key %u is grabbed by another program in %lld of its combinations; those presses are left to it.",
            keycode, static_cast<long long>(refused.size()));
    m_refused.insert(keycode, refused);
    return refused.size() == states.size();
}

QList<unsigned> X11InputSources::grabEach(unsigned keycode, QList<unsigned> states)
{
    for (unsigned modifiers : std::as_const(states))
        XGrabKey(m_connection.display(), static_cast<int>(keycode), modifiers, m_connection.root(), False,
            GrabModeAsync, GrabModeAsync);
    const int failed = m_connection.sync();
    if (failed == 0)
        return {};
    if (failed >= states.size())
        return states;
    // A window manager holds a few combinations of a key, or all of them: halving finds them in few round trips.
    // Grabbing a state again that is the program's already changes nothing.
    const qsizetype half = states.size() / 2;
    return grabEach(keycode, states.first(half)) + grabEach(keycode, states.sliced(half));
}

std::optional<unsigned> X11InputSources::keycodeOf(const KeyGrab &k) const
{
    return k.mediaKeyType ? m_keyboard.keycodeForMediaKeyType(*k.mediaKeyType) : m_keyboard.keycodeForMac(k.keyCode);
}

void X11InputSources::refreshGrabs()
{
    ungrabAll();
    if (isEnabled(InputRoad::sessionTap)) {
        for (const KeyGrab &k : std::as_const(m_keyGrabs)) {
            const std::optional<unsigned> keycode = keycodeOf(k);
            if (!keycode)
                continue;
            if (!grab(*keycode, m_keyboard.stateFromFlags(k.requiredFlags)))
                m_toldHeld.remove(*keycode);
            else if (!m_toldHeld.contains(*keycode)) {
                m_toldHeld.insert(*keycode);
                if (m_heldKeyNotice)
                    m_heldKeyNotice(k);
            }
        }
    }
    updateRawSelection();
    m_connection.flush();
}

void X11InputSources::withoutGrab(unsigned keycode, const std::function<void()> &send)
{
    if (!m_grabbed.contains(keycode)) {
        send();
        return;
    }
    // The grab would take the program's own press away from the focused window for good. XTest input is handled
    // as its request is, so the key is free exactly for the stroke.
    Display *dpy = m_connection.display();
    XUngrabKey(dpy, static_cast<int>(keycode), AnyModifier, m_connection.root());
    send();
    for (const KeyGrab &k : std::as_const(m_keyGrabs)) {
        if (keycodeOf(k) == keycode)
            grab(keycode, m_keyboard.stateFromFlags(k.requiredFlags));
    }
    m_connection.flush();
}

void X11InputSources::onEvent(XEvent &event)
{
    if ((event.type == KeyPress || event.type == KeyRelease) && event.xkey.window == m_connection.root())
        onGrabbedKey(event);
    else if (event.type == GenericEvent && m_connection.xinputOpcode() == event.xcookie.extension && event.xcookie.data
        && (event.xcookie.evtype == XI_RawKeyPress || event.xcookie.evtype == XI_RawKeyRelease))
        onRawKey(event);
}

InputEvent X11InputSources::keyEvent(unsigned keycode, bool down, bool repeat, std::uint64_t flags) const
{
    InputEvent input;
    input.flags = flags;
    if (const auto media = m_keyboard.mediaKeyTypeFor(keycode)) {
        input.type = InputEventType::systemDefined;
        input.subtype = kMediaKeySubtype;
        input.data1 = InputEvent::mediaData1(*media, down, repeat);
    } else {
        input.keyCode = m_keyboard.macKeyCodeFor(keycode).value_or(0);
        if (const std::uint64_t own = m_keyboard.ownFlag(input.keyCode)) {
            input.type = InputEventType::flagsChanged;
            input.flags = (input.flags & ~own) | (down ? own : 0);
        } else {
            input.type = down ? InputEventType::keyDown : InputEventType::keyUp;
            input.autorepeat = repeat ? 1 : 0;
        }
    }
    return input;
}

void X11InputSources::onGrabbedKey(XEvent &event)
{
    const XKeyEvent &key = event.xkey;
    const bool down = event.type == KeyPress;
    const unsigned keycode = key.keycode;

    const bool repeat = down && m_repeating.value(keycode, false);
    InputEvent input = keyEvent(keycode, down, repeat, m_keyboard.flagsFromState(key.state));
    if (m_connection.ownKeyEvents().take(OwnKeyEvents::grab, keycode, down))
        input.userData = kOwnEventMarker;
    if (!down && m_keptPresses.contains(keycode)) {
        // A busy moment lets a tap's release come through the grab before it ends: it is the kept press's release,
        // as the raw road would read it, so the lock is put back and an action waiting for it runs.
        releaseKeptPress(keycode);
        updateRawSelection();
        return;
    }

    m_deciding = true;
    const InputVerdict verdict = deliver(InputRoad::sessionTap, input);
    m_deciding = false;
    Display *dpy = m_connection.display();
    const bool takenCapsLock = down && verdict == InputVerdict::swallow && input.type == InputEventType::flagsChanged
        && input.keyCode == kCapsLockKeyCode;
    if (down && verdict == InputVerdict::swallow) {
        m_keptPresses.insert(keycode, input);
        if (takenCapsLock) {
            // The server toggled the lock on the press already; the state before it is in the event.
            m_capsLockBefore = (key.state & LockMask) != 0;
            restoreCapsLock();
        }
    } else if (!down)
        m_keptPresses.remove(keycode);
    if (down) {
        // The grab ends at once, so that the keys the action types and the user's next keys go to the focused
        // window rather than here. A press the core passes is lost: the grab plan names only keys the core takes,
        // and only a change of plan racing the press gets here.
        XUngrabKeyboard(dpy, key.time);
        m_connection.flush();
    }
    // A kept press's release comes on the raw road, unless it came through the grab: a quick tap's release is
    // mostly read with its press, so the road opens once the events read so far are handled. One missed meanwhile
    // is read from the keymap as the road opens.
    if (!m_keptPresses.isEmpty() && !m_rawSelected)
        m_connection.afterDispatch(&m_context, [this] { updateRawSelection(); });
    else
        updateRawSelection();
    // Only now, with the keyboard running again, does the action take its time.
    std::vector<std::function<void()>> work;
    work.swap(m_afterVerdict);
    if (takenCapsLock && m_connection.xinputOpcode()) {
        // While Caps Lock is held the server adds Lock to every key, whatever the lock's state: what the action
        // types waits for the release, which the raw road reports.
        for (std::function<void()> &w : work)
            m_afterCapsLockRelease.push_back(std::move(w));
        return;
    }
    // The press's event tells which modifiers were held as it came; the keys its work types right away need no
    // read of the keymap when none were. One the user presses in the moment between is not seen then.
    if ((key.state & m_keyboard.heldModifierMask()) == 0 && m_keyboard.modifierMaskOf(keycode) == 0)
        m_bareModifiersTurn = m_connection.loopTurns();
    for (const std::function<void()> &w : work)
        w();
    m_bareModifiersTurn.reset();
}

void X11InputSources::runAfterVerdict(std::function<void()> work)
{
    if (m_deciding)
        m_afterVerdict.push_back(std::move(work));
    else
        work();
}

void X11InputSources::restoreCapsLock()
{
    if (!m_capsLockBefore)
        return;
    XkbLockModifiers(m_connection.display(), XkbUseCoreKbd, LockMask, *m_capsLockBefore ? LockMask : 0);
    m_connection.flush();
}

InputEvent X11InputSources::releaseOf(const InputEvent &press)
{
    InputEvent release = press;
    release.autorepeat = 0;
    switch (press.type) {
    case InputEventType::systemDefined:
        release.data1 = InputEvent::mediaData1(press.mediaKeyType(), false);
        break;
    case InputEventType::flagsChanged:
        // The key's own modifier bit is the one that was added for the press.
        release.flags = 0;
        break;
    default:
        release.type = InputEventType::keyUp;
        break;
    }
    return release;
}

void X11InputSources::releaseKeptPress(unsigned keycode)
{
    const auto kept = m_keptPresses.constFind(keycode);
    if (kept == m_keptPresses.cend())
        return;
    const InputEvent release = releaseOf(*kept);
    m_keptPresses.erase(kept);
    // A lock that was on before the press goes off on the release: put it back once more.
    const bool capsLock = release.type == InputEventType::flagsChanged && release.keyCode == kCapsLockKeyCode;
    if (capsLock) {
        restoreCapsLock();
        m_capsLockBefore.reset();
    }
    deliver(InputRoad::sessionTap, release);
    if (capsLock) {
        std::vector<std::function<void()>> work;
        work.swap(m_afterCapsLockRelease);
        for (const std::function<void()> &w : work)
            w();
    }
}

void X11InputSources::onRawKey(XEvent &event)
{
    const auto *raw = static_cast<const XIRawEvent *>(event.xcookie.data);
    const bool down = event.xcookie.evtype == XI_RawKeyPress;
    const auto keycode = static_cast<unsigned>(raw->detail);
    const bool repeat = down && (raw->flags & XIKeyRepeat) != 0;
    m_repeating.insert(keycode, repeat);
    if (down)
        m_heldKeys.insert(keycode);
    else
        m_heldKeys.remove(keycode);
    if (!down && m_keptPresses.contains(keycode)) {
        releaseKeptPress(keycode);
        updateRawSelection();
    }
    if (!repeat && m_connection.ownKeyEvents().take(OwnKeyEvents::raw, keycode, down))
        return;
    // The keys the grabs do not take, for the studio keyboard; what the tap answers changes nothing.
    if (m_watchesEveryKey && !m_grabbed.contains(keycode))
        deliver(InputRoad::sessionTap, keyEvent(keycode, down, repeat, heldFlags()));
    if (repeat)
        return;
    // Whether a press of a key another client holds in some combination is the program's, the server says by the
    // grab's own event that follows: its raw press runs nothing, so the other client's combinations stay its own.
    // The raw road's own view of the modifiers held cannot: it lacks the locks and may miss a release.
    if (down && m_refused.contains(keycode))
        return;
    const auto usage = m_keyboard.hidUsageFor(keycode);
    if (!usage)
        return;
    InputEvent input;
    input.usagePage = usage->first;
    input.usage = usage->second;
    input.value = down ? 1 : 0;
    // A grabbed press sends the keyboard to this program until its verdict ends the grab, and its raw press comes
    // before the grab's event: what the raw press starts waits until the grab has let the keyboard go.
    const bool grabbed = down && m_grabbed.contains(keycode) && isEnabled(InputRoad::sessionTap);
    m_deciding = grabbed;
    deliver(InputRoad::hidMonitor, input);
    m_deciding = false;
    if (grabbed && !m_afterVerdict.empty())
        QMetaObject::invokeMethod(
            &m_context, [this] { runHeldWork(); }, Qt::QueuedConnection);
}

void X11InputSources::runHeldWork()
{
    if (m_afterVerdict.empty())
        return;
    // The grab's event is usually read with the raw one and has run the work already; else it is on its way, or
    // the press did not match the grab's modifiers.
    m_connection.sync();
    m_connection.dispatchPending();
    std::vector<std::function<void()>> work;
    work.swap(m_afterVerdict);
    for (const std::function<void()> &w : work)
        w();
}

} // namespace tobrin::x11
