/*
 * Feeds a recorder with the key-downs that Qt delivers to the program. The recorder's
 * recordingChanged signal drives setInstalled, which puts the filter on the application and holds
 * the key grabs, or undoes both. While installed, eventFilter checks the event's type, the
 * recording state and the target window, then hands the recorder what translate makes of the key
 * press. translate asks the native reader first and falls back to the table of Qt keys, which also
 * serves the lookups between key codes and Qt keys.
 */
#include "Tobrin/configuration_views/widgets/RecorderKeyCapture.h"

#include "Tobrin/engine/KeyGrabPlanner.h"
#include "Tobrin/platform/InputEvent.h"
#include "Tobrin/platform/NativeKeyReader.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace tobrin {

namespace {

struct QtKeyRow {
    int qtKey;
    std::uint16_t keyCode;
};

// Qt's keys as a US layout places them; the first row of a code is the key pressed for it.
constexpr QtKeyRow kQtKeys[] = {
    { Qt::Key_A, 0 },
    { Qt::Key_S, 1 },
    { Qt::Key_D, 2 },
    { Qt::Key_F, 3 },
    { Qt::Key_H, 4 },
    { Qt::Key_G, 5 },
    { Qt::Key_Z, 6 },
    { Qt::Key_X, 7 },
    { Qt::Key_C, 8 },
    { Qt::Key_V, 9 },
    { Qt::Key_B, 11 },
    { Qt::Key_Q, 12 },
    { Qt::Key_W, 13 },
    { Qt::Key_E, 14 },
    { Qt::Key_R, 15 },
    { Qt::Key_Y, 16 },
    { Qt::Key_T, 17 },
    { Qt::Key_1, 18 },
    { Qt::Key_2, 19 },
    { Qt::Key_3, 20 },
    { Qt::Key_4, 21 },
    { Qt::Key_6, 22 },
    { Qt::Key_5, 23 },
    { Qt::Key_Equal, 24 },
    { Qt::Key_9, 25 },
    { Qt::Key_7, 26 },
    { Qt::Key_Minus, 27 },
    { Qt::Key_8, 28 },
    { Qt::Key_0, 29 },
    { Qt::Key_BracketRight, 30 },
    { Qt::Key_O, 31 },
    { Qt::Key_U, 32 },
    { Qt::Key_BracketLeft, 33 },
    { Qt::Key_I, 34 },
    { Qt::Key_P, 35 },
    { Qt::Key_Return, 36 },
    { Qt::Key_L, 37 },
    { Qt::Key_J, 38 },
    { Qt::Key_Apostrophe, 39 },
    { Qt::Key_K, 40 },
    { Qt::Key_Semicolon, 41 },
    { Qt::Key_Backslash, 42 },
    { Qt::Key_Comma, 43 },
    { Qt::Key_Slash, 44 },
    { Qt::Key_N, 45 },
    { Qt::Key_M, 46 },
    { Qt::Key_Period, 47 },
    { Qt::Key_Tab, 48 },
    { Qt::Key_Backtab, 48 },
    { Qt::Key_Space, 49 },
    { Qt::Key_QuoteLeft, 50 },
    { Qt::Key_Backspace, 51 },
    { Qt::Key_Escape, 53 },
    // Qt's Control is the core's Command, Meta its Control, Alt its Option.
    { Qt::Key_Control, 55 },
    { Qt::Key_Shift, 56 },
    { Qt::Key_CapsLock, 57 },
    { Qt::Key_Alt, 58 },
    { Qt::Key_Meta, 59 },
    { Qt::Key_F17, 64 },
    { Qt::Key_Clear, 71 },
    { Qt::Key_Enter, 76 },
    { Qt::Key_F18, 79 },
    { Qt::Key_F19, 80 },
    { Qt::Key_F5, 96 },
    { Qt::Key_F6, 97 },
    { Qt::Key_F7, 98 },
    { Qt::Key_F3, 99 },
    { Qt::Key_F8, 100 },
    { Qt::Key_F9, 101 },
    { Qt::Key_F11, 103 },
    { Qt::Key_F13, 105 },
    { Qt::Key_F16, 106 },
    { Qt::Key_F14, 107 },
    { Qt::Key_F10, 109 },
    { Qt::Key_F12, 111 },
    { Qt::Key_F15, 113 },
    { Qt::Key_Insert, 114 },
    { Qt::Key_Home, 115 },
    { Qt::Key_PageUp, 116 },
    { Qt::Key_Delete, 117 },
    { Qt::Key_F4, 118 },
    { Qt::Key_End, 119 },
    { Qt::Key_F2, 120 },
    { Qt::Key_PageDown, 121 },
    { Qt::Key_F1, 122 },
    { Qt::Key_Left, 123 },
    { Qt::Key_Right, 124 },
    { Qt::Key_Down, 125 },
    { Qt::Key_Up, 126 },
};

// The empty test is needed because all_of is true for an empty string, and keys without text would
// otherwise count as printable.
bool isPrintable(const QString &text)
{
    return !text.isEmpty() && std::ranges::all_of(text, [](QChar c) { return c.isPrint(); });
}

// The characters of a key Qt knows: its text unless that is a control character, else the key's own character.
QString qtCharacters(const QKeyEvent &event)
{
    if (isPrintable(event.text()))
        return event.text();
    // Between 0x21 and 0x7e Qt's key values equal the ASCII characters. Ctrl+A may carry the text
    // U+0001, which fails the test above, and key 0x41 then gives "A"; F5 lies above the range and
    // gives an empty string.
    const int key = event.key();
    if (key > 0x20 && key < 0x7f)
        return QString(QChar(key));
    return {};
}

} // namespace

RecorderKeyCapture::RecorderKeyCapture(
    ShortcutRecorder &recorder, const NativeKeyReader *reader, KeyGrabPlanner *grabs, QObject *parent)
    : QObject(parent)
    , m_recorder(recorder)
    , m_reader(reader)
    , m_grabs(grabs)
{
    connect(&m_recorder, &ShortcutRecorder::recordingChanged, this, &RecorderKeyCapture::setInstalled);
    // A recording that already runs sends no further signal, so the present state is taken over
    // here.
    setInstalled(m_recorder.isRecording());
}

// Qt drops the filter of a dying object by itself, but the grabs would stay held without this
// call.
RecorderKeyCapture::~RecorderKeyCapture() { setInstalled(false); }

void RecorderKeyCapture::setInstalled(bool installed)
{
    QCoreApplication *app = QCoreApplication::instance();
    // Passing only real changes keeps each release paired with one hold, even when the same state
    // is reported twice.
    if (installed == m_installed || !app)
        return;
    m_installed = installed;
    // The filter installed last runs first: installing it anew puts it ahead of the engine's monitor.
    if (installed)
        app->installEventFilter(this);
    else
        app->removeEventFilter(this);
    // The guarded pointer is null when no planner was given or when it has been destroyed since
    // the hold; both calls are then skipped.
    if (m_grabs && installed)
        m_grabs->hold();
    else if (m_grabs)
        m_grabs->release();
}

// Modifiers other than these four, such as the keypad's, are dropped. Shift with Qt's Control
// gives shift | command.
std::uint64_t RecorderKeyCapture::flagsOf(Qt::KeyboardModifiers modifiers)
{
    std::uint64_t flags = 0;
    if (modifiers & Qt::ShiftModifier)
        flags |= ModifierFlag::shift;
    if (modifiers & Qt::ControlModifier)
        flags |= ModifierFlag::command;
    if (modifiers & Qt::MetaModifier)
        flags |= ModifierFlag::control;
    if (modifiers & Qt::AltModifier)
        flags |= ModifierFlag::option;
    return flags;
}

Qt::KeyboardModifiers RecorderKeyCapture::modifiersOf(std::uint64_t flags)
{
    Qt::KeyboardModifiers modifiers;
    if (flags & ModifierFlag::shift)
        modifiers |= Qt::ShiftModifier;
    if (flags & ModifierFlag::command)
        modifiers |= Qt::ControlModifier;
    if (flags & ModifierFlag::control)
        modifiers |= Qt::MetaModifier;
    if (flags & ModifierFlag::option)
        modifiers |= Qt::AltModifier;
    return modifiers;
}

std::optional<Qt::Key> RecorderKeyCapture::qtKeyFor(std::uint16_t keyCode)
{
    // The search stops at the first match, so code 48 gives Key_Tab and not Key_Backtab, which
    // stands after it.
    const auto *row = std::ranges::find(kQtKeys, keyCode, &QtKeyRow::keyCode);
    if (row == std::end(kQtKeys))
        return std::nullopt;
    return static_cast<Qt::Key>(row->qtKey);
}

std::optional<std::uint16_t> RecorderKeyCapture::keyCodeFor(int qtKey)
{
    // Qt reports Shift+Tab as Key_Backtab; its own row gives that key code 48 as well, and the
    // shift stays in the flags.
    const auto *row = std::ranges::find(kQtKeys, qtKey, &QtKeyRow::qtKey);
    if (row == std::end(kQtKeys))
        return std::nullopt;
    return row->keyCode;
}

std::optional<RecorderKeyPress> RecorderKeyCapture::translate(const QKeyEvent &event, const NativeKeyReader *reader)
{
    // The flags come from Qt's modifiers on both paths; the reader supplies only the key code and
    // the characters.
    const std::uint64_t flags = flagsOf(event.modifiers());
    if (reader) {
        const bool shift = (event.modifiers() & Qt::ShiftModifier) != 0;
        if (const auto reading = reader->read(event.nativeScanCode(), event.nativeModifiers(), shift))
            return RecorderKeyPress {
                .keyCode = reading->keyCode, .modifierFlags = flags, .characters = reading->characters
            };
    }
    const std::optional<std::uint16_t> keyCode = keyCodeFor(event.key());
    if (!keyCode)
        return std::nullopt;
    return RecorderKeyPress { .keyCode = *keyCode, .modifierFlags = flags, .characters = qtCharacters(event) };
}

bool RecorderKeyCapture::isForOwnWindow(QObject *watched) const
{
    // The parent given at construction decides the window. With no parent, or one that is not a
    // widget, the cast gives null and any window counts.
    const auto *home = qobject_cast<const QWidget *>(parent());
    if (!home)
        return true;
    const QWidget *window = home->window();
    if (watched->isWidgetType())
        return static_cast<const QWidget *>(watched)->window() == window;
    // Key events reach the native window object before the focused widget, so the window's handle
    // has to match too.
    return watched == window->windowHandle();
}

bool RecorderKeyCapture::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    // An application-wide filter sees the events of all kinds of objects. The type test comes
    // first and also makes the cast to QKeyEvent below valid.
    if ((type != QEvent::ShortcutOverride && type != QEvent::KeyPress) || !m_recorder.isRecording()
        || !(watched->isWindowType() || watched->isWidgetType()) || !isForOwnWindow(watched))
        return false;
    if (type == QEvent::ShortcutOverride) {
        // Claimed for the focused widget, so no shortcut of the program's fires instead of the key-down arriving.
        event->accept();
        return true;
    }
    const std::optional<RecorderKeyPress> press = translate(*static_cast<QKeyEvent *>(event), m_reader);
    // The event is swallowed only if the key could be translated and the recorder took it;
    // otherwise false lets it go on to the widgets.
    return press && m_recorder.handleKeyDown(*press);
}

} // namespace tobrin
