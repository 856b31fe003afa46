#pragma once

#include "Tobrin/platform/freedesktop/FailureReport.h"
#include "Tobrin/platform/x11/X11ScreenGrabber.h"

#include <QDBusConnection>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <optional>

namespace tobrin::freedesktop {

// Takes screenshots: through the desktop portal where one runs (it lets the user pick a window or an area
// itself), else straight from the X server, with an overlay for picking an area. The picture goes to the
// clipboard or into a new PNG file, never over an existing one. A user who cancels is not told anything; a
// failure is reported. Main thread only.
class ScreenCapturer : public QObject {
    Q_OBJECT

public:
    enum class Kind { screen, window, region };
    struct Request {
        Kind kind = Kind::screen;
        // Where the PNG goes; empty for the clipboard.
        QString filePath;

        friend bool operator==(const Request &, const Request &) = default;
    };

    // No bus given: the session bus, connected on the first capture, so that the program's start never waits for it.
    explicit ScreenCapturer(
        FailureReport report, std::optional<QDBusConnection> sessionBus = std::nullopt, QByteArray displayName = {});

    // Starts a capture and returns at once; finished tells the end. While the area overlay is up, a capture from
    // the server would picture the overlay: it is dropped (finished with false), and the overlay stays.
    void capture(const Request &request);
    // Whether the portal is tried first; tests that want the server's own pixels turn it off.
    void setPortalAllowed(bool allowed) { m_portalAllowed = allowed; }

    // The request that the screen-capture tool's arguments describe: "-c" for the clipboard, "-w" a window,
    // "-i" an area, and otherwise the file path as the last argument; none when they make no sense.
    static std::optional<Request> requestFrom(const QStringList &toolArguments);
    // Writes the image as PNG to a file that must not exist yet; none on success, else why not. A write that
    // fails part way leaves no file behind.
    static std::optional<QString> writeNewPng(const QImage &image, const QString &path);

Q_SIGNALS:
    // A capture ended: delivered, or not (cancelled or failed).
    void finished(bool delivered);

private:
    void captureWithPortal(const Request &request);
    void captureFromServer(const Request &request);
    void portalAnswered(const Request &request, uint response, const QVariantMap &results);
    void deliver(const QImage &image, const Request &request);
    void fail(const QString &reason);

    QDBusConnection bus() const { return m_bus ? *m_bus : QDBusConnection::sessionBus(); }

    FailureReport m_report;
    std::optional<QDBusConnection> m_bus;
    x11::X11ScreenGrabber m_grabber;
    bool m_portalAllowed = true;
    // The area overlay while it is up.
    QPointer<QWidget> m_overlay;
};

} // namespace tobrin::freedesktop
