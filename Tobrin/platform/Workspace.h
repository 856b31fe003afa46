#pragma once

#include <QList>
#include <QString>
#include <QUrl>

#include <cstdint>
#include <functional>
#include <optional>

namespace tobrin {

// Whether an application takes part in the Dock and application switching (regular), only shows its own
// windows and menus (accessory, agents and menu-bar utilities) or has no user interface at all (prohibited).
enum class ActivationPolicy : std::uint8_t { regular, accessory, prohibited };

// One application as the workspace reports it.
struct RunningApplication {
    // Empty when the application has none.
    QString bundleIdentifier;
    // 0 when unknown.
    std::int64_t processIdentifier = 0;
    ActivationPolicy activationPolicy = ActivationPolicy::regular;
    bool isHidden = false;
    bool isTerminated = false;
    // The name shown to the user; empty when the application has none.
    QString localizedName {};
    // True when the process identifier is only what the application's window claims (no system service vouches for
    // it), so it may name another process: good for telling applications apart, never for signalling one.
    bool processIdentifierClaimed = false;

    friend bool operator==(const RunningApplication &, const RunningApplication &) = default;
};

// The desktop's own commands that the other system reaches with a key chord of its own.
enum class DesktopCommand : std::uint8_t {
    desktopLeft,
    desktopRight,
    // Shows the desktop or, when it is shown, brings the windows back.
    showDesktop,
    // Hides every window but the front application's; where the desktop cannot, hides them all.
    hideOtherWindows,
    applicationWindows,
    windowOverview,
    search,
    dictation,
    doNotDisturb,
};

// How the desktop performs one of its commands.
enum class DesktopCommandSupport : std::uint8_t {
    // It takes the system's own key chord for it: the caller sends the chord.
    systemChord,
    // performDesktopCommand asks the desktop through its standard interface.
    native,
    // It has no standard way; sending the chord would do something else.
    none,
};

// The desktop's applications: which one is frontmost and when another one becomes active.
class Workspace {
public:
    using ObserverId = std::uint64_t;
    // Receives the application the activation names, or none when the notification names none.
    using ActivationObserver = std::function<void(const std::optional<RunningApplication> &activated)>;

    virtual ~Workspace() = default;

    // The application that receives key events now; none when the system names none. Cheap: no blocking call.
    virtual std::optional<RunningApplication> frontmostApplication() const = 0;

    // Calls the observer on the main thread each time an application becomes active; the id removes it.
    virtual ObserverId addActivationObserver(ActivationObserver observer) = 0;
    // Stops calling the observer; unknown ids are ignored.
    virtual void removeActivationObserver(ObserverId id) = 0;

    // Every running application, in the system's order.
    virtual QList<RunningApplication> runningApplications() const = 0;
    // The running application with the process identifier; none when no application runs under it.
    virtual std::optional<RunningApplication> runningApplication(std::int64_t processIdentifier) const = 0;
    // Asks the system to bring the application's windows to the front; does not wait for it to happen. False when
    // the request could not be made.
    virtual bool activateApplication(const RunningApplication &application) = 0;

    // Where the installed application with the bundle identifier lives; none when the system knows none.
    virtual std::optional<QUrl> applicationURL(const QString &bundleIdentifier) const = 0;
    // Hands the URL to its default handler; a file URL of an application launches or activates it. Does not wait
    // for the outcome; false when the request could not be made.
    virtual bool openURL(const QUrl &url) = 0;
    // Launches the application at the URL (as applicationURL gives it, or a file URL of an application) or, when
    // it runs already, brings it to the front. Does not wait for the outcome; false when the request could not be
    // made.
    virtual bool openApplication(const QUrl &applicationURL) = 0;

    // True when the application is a terminal emulator, which reads Control+V as a key of its own.
    virtual bool isTerminalEmulator(const RunningApplication &application) const = 0;

    // How the desktop performs the command now (a window manager may come and go).
    virtual DesktopCommandSupport desktopCommandSupport(DesktopCommand command) const = 0;
    // Asks the desktop to perform a command it supports natively; false when the request could not be made.
    virtual bool performDesktopCommand(DesktopCommand command) = 0;
};

} // namespace tobrin
