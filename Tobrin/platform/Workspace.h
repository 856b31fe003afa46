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

    friend bool operator==(const RunningApplication &, const RunningApplication &) = default;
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
};

} // namespace tobrin
