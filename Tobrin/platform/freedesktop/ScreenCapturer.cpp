/*
 * Turns a capture request into a clipboard picture or a new PNG file. capture chooses the source:
 * the portal, which replies later through a PortalAnswer and portalAnswered, or the X server, read
 * at once except that an area waits for the overlay. Both sources meet in deliver, and a portal
 * that refuses the call or cannot take the picture is replaced by the server. Waiting is done
 * through signals and callbacks that hold their own copy of the request, so several captures can
 * be under way without sharing state; only the overlay is limited to one.
 */
#include "Tobrin/platform/freedesktop/ScreenCapturer.h"

#include "Tobrin/platform/freedesktop/RegionSelector.h"

#include <QBuffer>
#include <QClipboard>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFile>
#include <QGuiApplication>
#include <QUrl>

#include <atomic>
#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace tobrin::freedesktop {

namespace {

// The first three address the portal's fixed object and its screenshot interface. kRequest is the
// interface of the separate object that exists per request and emits Response.
const QString kPortalService = u"org.freedesktop.portal.Desktop"_s;
const QString kPortalPath = u"/org/freedesktop/portal/desktop"_s;
const QString kScreenshot = u"org.freedesktop.portal.Screenshot"_s;
const QString kRequest = u"org.freedesktop.portal.Request"_s;

} // namespace

// Waits for the portal's answer to one request, then goes away.
class PortalAnswer : public QObject {
    Q_OBJECT

public:
    // The parent should be the object whose pointer the callback holds: an answer still waiting is
    // then deleted with it, and the callback cannot run on a dead object.
    PortalAnswer(std::function<void(uint, const QVariantMap &)> answered, QObject *parent)
        : QObject(parent)
        , m_answered(std::move(answered))
    {
    }

public Q_SLOTS:
    void response(uint code, const QVariantMap &results)
    {
        // One answer can be connected to two request paths, and deleteLater only acts once control
        // is back in the event loop. The flag makes the callback run once even if a second signal
        // arrives before that.
        if (m_done)
            return;
        m_done = true;
        m_answered(code, results);
        deleteLater();
    }

private:
    std::function<void(uint, const QVariantMap &)> m_answered;
    bool m_done = false;
};

ScreenCapturer::ScreenCapturer(FailureReport report, std::optional<QDBusConnection> sessionBus, QByteArray displayName)
    : m_report(std::move(report))
    , m_bus(std::move(sessionBus))
    , m_grabber(std::move(displayName))
{
}

// Options may come in any order, and of "-w" and "-i" the later one wins. For example, "-i
// /tmp/a.png" as two arguments gives a region to a file and "-c" alone the whole screen to the
// clipboard, while an empty list, "-c" together with a path, or a path that is not last gives
// none.
std::optional<ScreenCapturer::Request> ScreenCapturer::requestFrom(const QStringList &toolArguments)
{
    Request request;
    bool clipboard = false;
    for (qsizetype i = 0; i < toolArguments.size(); ++i) {
        const QString &argument = toolArguments.at(i);
        if (argument == u"-c"_s)
            clipboard = true;
        else if (argument == u"-w"_s)
            request.kind = Kind::window;
        else if (argument == u"-i"_s)
            request.kind = Kind::region;
        else if (i == toolArguments.size() - 1 && !argument.startsWith(u'-') && !argument.isEmpty())
            request.filePath = argument;
        else
            return std::nullopt;
    }
    // Exactly one destination.
    if (clipboard == !request.filePath.isEmpty())
        return std::nullopt;
    return request;
}

std::optional<QString> ScreenCapturer::writeNewPng(const QImage &image, const QString &path)
{
    // Encoding into memory first means a picture that cannot be encoded never creates a file, and
    // gives the exact size to check the write against.
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
        return u"the picture could not be encoded"_s;
    QFile file(path);
    // NewOnly refuses a name that is taken, at the moment of creation.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return file.exists() ? u"a file of that name exists"_s : file.errorString();
    // A full disk can show up as a short write or only at the flush, so both are checked. The
    // reason is read before close and remove, which can reset the file's error. Removing is right
    // here because NewOnly ensured that this call created the file.
    if (file.write(png) != png.size() || !file.flush()) {
        const QString reason = file.errorString();
        file.close();
        file.remove();
        return reason;
    }
    file.close();
    return std::nullopt;
}

void ScreenCapturer::capture(const Request &request)
{
    const QDBusConnection connection = bus();
    // Without a connection there is no interface to ask, and the null pointer sends the capture to
    // the server. Asking whether the name is registered does not start a portal; one that is not
    // running counts as absent.
    const QDBusConnectionInterface *names = connection.isConnected() ? connection.interface() : nullptr;
    if (m_portalAllowed && names && names->isServiceRegistered(kPortalService).value())
        captureWithPortal(request);
    else
        captureFromServer(request);
}

void ScreenCapturer::captureWithPortal(const Request &request)
{
    // The portal answers on a request object whose path it derives from our name and the token; listening there
    // before asking means the answer cannot be missed.
    static std::atomic<int> requests { 0 };
    // The counter is shared by all capturers in the process, since they may use the same bus name:
    // equal tokens would give two pending requests the same path and mix up their answers.
    const QString token = u"tobrin_capture_"_s + QString::number(++requests);
    // The path element is the unique bus name without its colon and with dots replaced. A name of
    // ":1.42" becomes "1_42", so the first request listens on ".../request/1_42/tobrin_capture_1".
    const QString sender = bus().baseService().mid(1).replace(u'.', u'_');
    const QString requestPath = u"/org/freedesktop/portal/desktop/request/"_s + sender + u'/' + token;
    auto *answer = new PortalAnswer(
        [this, request](uint code, const QVariantMap &results) { portalAnswered(request, code, results); }, this);
    // The slot's parameters have to correspond to the signal's D-Bus types, an unsigned integer
    // and a map from strings to variants, or the connection is refused.
    bus().connect(kPortalService, requestPath, kRequest, u"Response"_s, answer, SLOT(response(uint, QVariantMap)));

    QDBusMessage call = QDBusMessage::createMethodCall(kPortalService, kPortalPath, kScreenshot, u"Screenshot"_s);
    const QVariantMap options {
        { u"handle_token"_s, token },
        { u"modal"_s, true },
        // Window and area captures let the user choose in the portal's own dialog.
        { u"interactive"_s, request.kind != Kind::screen },
    };
    // The order is fixed by the portal's method: the parent window's identifier, then the options.
    call << QString() << options;
    // This reply only says whether the portal accepted the request and under which path. The
    // picture itself comes later, with the Response signal.
    auto *watcher = new QDBusPendingCallWatcher(bus().asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
        [this, request, answer, requestPath](QDBusPendingCallWatcher *self) {
            self->deleteLater();
            const QDBusPendingReply<QDBusObjectPath> reply = *self;
            // A refused call will bring no Response, so the waiting answer is dropped and the
            // server takes over with the same request.
            if (reply.isError()) {
                answer->deleteLater();
                captureFromServer(request);
                return;
            }
            // Older portals choose the request path themselves.
            const QString path = reply.value().path();
            if (path != requestPath)
                bus().connect(kPortalService, path, kRequest, u"Response"_s, answer, SLOT(response(uint, QVariantMap)));
        });
}

// Only a response code other than 0 and 1 falls back to the server. Once the portal claims
// success, a missing, remote or unreadable picture is a failure, so the user is not asked to
// choose an area a second time.
void ScreenCapturer::portalAnswered(const Request &request, uint response, const QVariantMap &results)
{
    // 0 is success and 1 a choice the user cancelled; anything else means the portal could not take the picture.
    if (response == 1) {
        Q_EMIT finished(false);
        return;
    }
    if (response != 0) {
        captureFromServer(request);
        return;
    }
    const QUrl uri(results.value(u"uri"_s).toString());
    const QImage image = uri.isLocalFile() ? QImage(uri.toLocalFile()) : QImage();
    if (image.isNull()) {
        fail(u"the desktop's screenshot could not be read"_s);
        return;
    }
    deliver(image, request);
}

void ScreenCapturer::captureFromServer(const Request &request)
{
    // This also covers captures that arrive here after the portal failed. The pointer is a
    // QPointer, so an overlay deleted by other means counts as gone and does not block later
    // captures.
    if (m_overlay) {
        Q_EMIT finished(false);
        return;
    }
    switch (request.kind) {
    case Kind::screen:
        deliver(m_grabber.grabScreen(), request);
        return;
    case Kind::window: {
        const std::optional<QRect> frame = m_grabber.activeWindowFrame();
        if (!frame) {
            fail(u"no active window"_s);
            return;
        }
        deliver(m_grabber.grab(*frame), request);
        return;
    }
    case Kind::region: {
        // The picture is taken before the overlay is shown, so the overlay is not in it. The user
        // picks on this still, and the area is cut from the same still, so changes on the screen
        // meanwhile do not matter.
        const QImage screen = m_grabber.grabScreen();
        if (screen.isNull()) {
            fail(u"the screen could not be read"_s);
            return;
        }
        auto *selector = new RegionSelector(screen);
        m_overlay = selector;
        // The lambda keeps its own QImage; the pixels are shared between the copies, so this costs
        // little.
        connect(selector, &RegionSelector::picked, this, [this, request, screen](const QRect &area) {
            // Cleared before finished is emitted, here and on cancel: a listener that starts the
            // next capture from that signal would otherwise find an overlay still up and have its
            // capture dropped.
            m_overlay = nullptr;
            deliver(screen.copy(area), request);
        });
        connect(selector, &RegionSelector::cancelled, this, [this] {
            m_overlay = nullptr;
            Q_EMIT finished(false);
        });
        // Qt lets only a visible widget grab the keyboard, so show comes first. The grab brings
        // Escape to the overlay even if the window manager does not give it the focus.
        selector->show();
        selector->activateWindow();
        selector->grabKeyboard();
        return;
    }
    }
}

// The single exit for pictures from both sources. A null image from the grabber is caught here,
// which is why the screen and window cases pass their result on unchecked.
void ScreenCapturer::deliver(const QImage &image, const Request &request)
{
    if (image.isNull()) {
        fail(u"the screen could not be read"_s);
        return;
    }
    if (request.filePath.isEmpty()) {
        QGuiApplication::clipboard()->setImage(image, QClipboard::Clipboard);
        Q_EMIT finished(true);
        return;
    }
    if (const std::optional<QString> error = writeNewPng(image, request.filePath)) {
        fail(*error);
        return;
    }
    Q_EMIT finished(true);
}

// The report is optional, but finished is emitted regardless, so a caller waiting for the end of a
// capture is released on failure too.
void ScreenCapturer::fail(const QString &reason)
{
    if (m_report)
        m_report(u"Screen capture failed: "_s + reason);
    Q_EMIT finished(false);
}

} // namespace tobrin::freedesktop

#include "ScreenCapturer.moc"
