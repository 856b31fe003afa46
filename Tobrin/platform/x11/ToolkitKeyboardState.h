#pragma once

#include <QObject>
#include <QPointer>

#include <cstdint>
#include <optional>

struct xcb_connection_t;
class QWindow;

namespace tobrin::x11 {

// The toolkit's own connection hears every change of the keyboard's state and keymap (XKB events), so that it reads
// the keys its windows get with the modifiers and layout of the moment. Each modifier the program types for a bound
// key is such a change, and so is every switch between the user's keyboard and the XTest keyboard the program types
// on: the state wakes the toolkit's event thread and the main thread, a switch makes the toolkit read and compile the
// keymap anew, whether or not a window of the program's could get a key then. So the toolkit hears those events only
// while one of the program's windows has the keyboard. When one gets it, the toolkit hears them again and reads
// keymap and state afresh: it is told that the keymap changed, and reads both on its own connection, in order with
// the events that follow. A window whose platform window goes while it has the keyboard (a window given back on
// hide) leaves the keyboard too, though the toolkit says no word of it.
// Does nothing where the toolkit is not on an X server. Main thread only.
class ToolkitKeyboardState : public QObject {
    Q_OBJECT

public:
    ToolkitKeyboardState();
    // The toolkit hears the state again, read afresh.
    ~ToolkitKeyboardState() override;

    // Whether the toolkit's connection hears the keyboard's changes now.
    bool toolkitHearsState() const { return m_hears; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void follow(QWindow *focusWindow);
    void setHears(bool hears);

    xcb_connection_t *m_toolkit = nullptr;
    std::uint8_t m_xkbOpcode = 0;
    std::uint8_t m_xkbEventBase = 0;
    std::optional<std::uint8_t> m_coreKeyboard;
    std::uint32_t m_root = 0;
    bool m_hears = true;
    QPointer<QWindow> m_focusWindow;
};

} // namespace tobrin::x11
