#pragma once

#include <QAbstractNativeEventFilter>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

class QWidget;

// The private X display the X11 tests run on, and the outside programs (xdotool, xev, xterm, xclip) that drive and
// observe it.
namespace xdesktop {

// Whether this process runs on the display that scripts/with-x-display made for the tests; never the user's own.
bool hasTestDisplay();
// The line that says why the X11 tests did not run.
QString skipReason();

// Runs an outside program to its end; its standard output, trimmed (empty when it failed).
QString run(const QString &program, const QStringList &arguments, int timeoutMs = 5000);
// A tap of the key (by keysym name) on the server's own keyboard device, as the user's keyboard types, rather than on
// the XTest keyboard that xdotool and the program type on; false when the server has no such device.
bool tapOnServerKeyboard(const char *keysym);
// Taps of the key on the server's own keyboard and on the XTest one by turns, the given number of times each, sent
// together: the server switches keyboards at each.
bool tapOnBothKeyboardsByTurns(const char *keysym, int times);
// The XInput id of the server's own keyboard device, when it has one.
std::optional<int> serverKeyboardId();
// Moves the pointer to the place through the server's own mouse rather than the XTest one.
bool moveOnServerPointer(int x, int y);
// Spins the event loop until the condition holds or the time is up.
bool eventually(const std::function<bool()> &condition, int timeoutMs = 4000);
// Spins the event loop for the time.
void settle(int ms);
// Asks the window manager, again while it takes its time, to activate a window of the test's own, until the toolkit
// says it is active.
bool activateOwnWindow(QWidget &window);

// Counts the events of one extension that reach the toolkit's own connection and that the test picks; it is given
// the event and the extension's numbers there.
class ToolkitEventCount : public QAbstractNativeEventFilter {
public:
    using Matcher = std::function<bool(const xcb_generic_event_t &, const xcb_query_extension_reply_t &)>;
    // The extension as the server names it.
    ToolkitEventCount(const char *extension, Matcher matches);
    // It stays where it is: the toolkit calls it by its address.
    Q_DISABLE_COPY_MOVE(ToolkitEventCount)
    ~ToolkitEventCount() override;

    // Whether the toolkit's connection has the extension.
    bool isReady() const { return m_reply.present != 0; }
    int count() const { return m_count; }

    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *result) override;

private:
    xcb_extension_t m_extension {};
    xcb_query_extension_reply_t m_reply {};
    Matcher m_matches;
    int m_count = 0;
};

// A program the test started, with one top-level window found by its unique name.
class Client {
public:
    Client(const QString &program, const QStringList &arguments, const QString &windowName);
    ~Client();

    bool isReady() const { return !m_windowId.isEmpty(); }
    const QString &windowId() const { return m_windowId; }
    // Everything it printed so far.
    QString output();
    // Makes its window the active one through the window manager.
    bool activate();

private:
    std::unique_ptr<QProcess> m_process;
    QString m_windowId;
    QString m_output;
};

// xev watching keyboard events of its own window: "press F5 0x0", "release b 0x4" (keysym name and state), and
// on request mouse buttons: "button press 3".
class KeyWatcher {
public:
    explicit KeyWatcher(const QString &name, bool buttonsToo = false);

    bool isReady() const { return m_client.isReady(); }
    bool activate() { return m_client.activate(); }
    const QString &windowId() const { return m_client.windowId(); }
    QStringList events();
    int count(const QString &event) { return static_cast<int>(events().count(event)); }

private:
    Client m_client;
};

} // namespace xdesktop
