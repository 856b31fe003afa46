/*
 * Turns the application's Qt key events into InputEvents and stops those the handler answers with
 * swallow. A native scan code is looked up first as a media key, then as a mac key, and a key that
 * is neither passes on without reaching the handler. Modifier flags and the mark for the program's
 * own events are filled in before the handler is called.
 */
#include "Tobrin/platform/x11/LocalKeyFilter.h"

#include "Tobrin/platform/OwnEventMarker.h"
#include "Tobrin/platform/x11/X11Keyboard.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace tobrin::x11 {

LocalKeyFilter::LocalKeyFilter(X11Connection &connection, const X11Keyboard &keyboard, InputSources::Handler handler)
    : m_connection(connection)
    , m_keyboard(keyboard)
    , m_handler(std::move(handler))
{
    if (QCoreApplication *app = QCoreApplication::instance())
        app->installEventFilter(this);
}

LocalKeyFilter::~LocalKeyFilter()
{
    // The application object may be gone before this filter, and then there is nothing to remove
    // it from.
    if (QCoreApplication *app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

bool LocalKeyFilter::eventFilter(QObject *watched, QEvent *event)
{
    // A key event reaches the window first and is then handed on to widgets; the window's copy is the one to judge.
    const bool isKey = event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
    if (!m_enabled || !isKey || !watched->isWindowType())
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    const bool down = event->type() == QEvent::KeyPress;
    const unsigned keycode = key->nativeScanCode();

    InputEvent input;
    std::uint16_t macKeyCode = 0;
    if (const auto media = m_keyboard.mediaKeyTypeFor(keycode)) {
        input.type = InputEventType::systemDefined;
        input.subtype = kMediaKeySubtype;
        input.data1 = InputEvent::mediaData1(*media, down, key->isAutoRepeat());
    } else if (const auto mac = m_keyboard.macKeyCodeFor(keycode)) {
        macKeyCode = *mac;
        input.keyCode = *mac;
    } else {
        return false;
    }
    const Qt::KeyboardModifiers modifiers = key->modifiers();
    if (modifiers & Qt::ShiftModifier)
        input.flags |= ModifierFlag::shift;
    // Control counts as command and Meta as control, so Ctrl+C reaches the handler as command+C.
    if (modifiers & Qt::ControlModifier)
        input.flags |= ModifierFlag::command;
    if (modifiers & Qt::MetaModifier)
        input.flags |= ModifierFlag::control;
    if (modifiers & Qt::AltModifier)
        input.flags |= ModifierFlag::option;
    // A media event keeps its type; its press and repeat state are already in data1.
    if (input.type != InputEventType::systemDefined) {
        if (const std::uint64_t own = m_keyboard.ownFlag(macKeyCode)) {
            input.type = InputEventType::flagsChanged;
            // A modifier key's own flag follows this event's direction, whatever modifiers() says
            // of it: pressing shift sets the flag, releasing it clears it.
            input.flags = (input.flags & ~own) | (down ? own : 0);
        } else {
            input.type = down ? InputEventType::keyDown : InputEventType::keyUp;
            input.autorepeat = key->isAutoRepeat() ? 1 : 0;
        }
    }
    // Matched by the X keycode and direction, not by the mac code. A marked event still goes to
    // the handler, which can tell it by userData.
    if (m_connection.ownKeyEvents().take(OwnKeyEvents::local, keycode, down))
        input.userData = kOwnEventMarker;
    return m_handler(input) == InputVerdict::swallow;
}

} // namespace tobrin::x11
