/*
 * Exercises screen capture along two routes, the X server and a mock screenshot portal on a
 * private bus, together with the argument parser, the PNG writer and display power-off. Both
 * fixtures start a capture, wait for the finished signal, whose first argument says whether a
 * picture was delivered, and then inspect the clipboard or file and the reported texts. The server
 * fixture turns the portal off so that the route under test is certain. Tests that need an X
 * server skip unless the environment marks the display as one for testing.
 */
#include "Tobrin/platform/freedesktop/ScreenCapturer.h"

#include "PrivateBus.h"
#include "Recorders.h"
#include "Tobrin/platform/freedesktop/SystemToolRunner.h"
#include "Tobrin/platform/x11/X11DisplayPower.h"
#include "Tobrin/platform/x11/X11ScreenGrabber.h"

#include <QApplication>
#include <QClipboard>
#include <QDBusConnectionInterface>
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace tobrin;
using namespace tobrin::freedesktop;

namespace {

using Kind = ScreenCapturer::Kind;

// These tests grab the screen, take the clipboard and turn displays off, so a set DISPLAY is not
// enough: it must equal TOBRIN_X11_TEST_DISPLAY, and Qt must be running on xcb. With DISPLAY at
// ":0" and the other variable unset, the answer is false.
bool hasTestDisplay()
{
    const QByteArray display = qgetenv("DISPLAY");
    return !display.isEmpty() && display == qgetenv("TOBRIN_X11_TEST_DISPLAY")
        && QGuiApplication::platformName() == u"xcb"_s;
}

const char *const kNoDisplay = "SKIPPED: no X server (scripts/with-x-display starts Xvfb and openbox)";

// A plain coloured window.
class Swatch : public QWidget {
public:
    Swatch(QColor colour, Qt::WindowFlags flags)
        : QWidget(nullptr, flags)
        , m_colour(colour)
    {
    }

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), m_colour); }

private:
    QColor m_colour;
};

// The output of a program run while this process keeps answering X requests (it owns the clipboard).
QByteArray outputOf(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    // A plain blocking wait would stall both sides, since xclip asks this process for the
    // clipboard contents. A program that is still running when the wait gives up is killed, and
    // whatever it printed until then is returned.
    if (!eventually([&] { return process.state() == QProcess::NotRunning; }))
        process.kill();
    process.waitForFinished(1000);
    return process.readAllStandardOutput();
}

TEST(ScreenCapturer, ToolArgumentsNameOneKindAndOneDestination)
{
    struct Row {
        QStringList arguments;
        std::optional<ScreenCapturer::Request> expected;
    };
    // An empty path in the request stands for the clipboard, which is what -c selects. The refused
    // rows fix the rules: some argument is needed, -c excludes a path, an unknown option is an
    // error, and an option must come before the path.
    const Row rows[] = {
        { { u"-c"_s }, ScreenCapturer::Request { Kind::screen, {} } },
        { { u"-c"_s, u"-w"_s }, ScreenCapturer::Request { Kind::window, {} } },
        { { u"-c"_s, u"-i"_s }, ScreenCapturer::Request { Kind::region, {} } },
        { { u"/d/Screen Shot.png"_s }, ScreenCapturer::Request { Kind::screen, u"/d/Screen Shot.png"_s } },
        { { u"-w"_s, u"/d/a.png"_s }, ScreenCapturer::Request { Kind::window, u"/d/a.png"_s } },
        { { u"-i"_s, u"/d/a.png"_s }, ScreenCapturer::Request { Kind::region, u"/d/a.png"_s } },
        { {}, std::nullopt },
        { { u"-c"_s, u"/d/a.png"_s }, std::nullopt },
        { { u"-x"_s, u"/d/a.png"_s }, std::nullopt },
        { { u"/d/a.png"_s, u"-w"_s }, std::nullopt },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.arguments.join(u' ').toStdString());
        EXPECT_EQ(ScreenCapturer::requestFrom(row.arguments), row.expected);
    }
}

TEST(ScreenCapturer, AFileIsNeverWrittenOverAnExistingOne)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(u"Screen Shot 2024-05-01 at 13.05.09.png"_s);
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::blue);
    EXPECT_EQ(ScreenCapturer::writeNewPng(image, path), std::nullopt);
    EXPECT_EQ(QImage(path).size(), QSize(8, 6));
    image.fill(Qt::red);
    // The second image is red, so the blue pixel read back below proves the first file was left
    // alone, not merely that an error text was returned.
    EXPECT_EQ(ScreenCapturer::writeNewPng(image, path), u"a file of that name exists"_s);
    EXPECT_EQ(QImage(path).pixelColor(0, 0), QColor(Qt::blue));
    // Only the presence of an error is checked here, because the folder does not exist and the
    // wording is left open.
    EXPECT_NE(ScreenCapturer::writeNewPng(image, folder.filePath(u"missing/a.png"_s)), std::nullopt);
}

class ServerCaptureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!hasTestDisplay())
            GTEST_SKIP() << kNoDisplay;
        // Without this, a portal running in the session could take the picture and the server
        // route would go untested.
        capturer.setPortalAllowed(false);
        rootSize = x11::X11ScreenGrabber().grabScreen().size();
        ASSERT_FALSE(rootSize.isEmpty());
    }

    // Captures and waits for the end; whether the picture was delivered.
    bool capture(const ScreenCapturer::Request &request, const std::function<void()> &meanwhile = {})
    {
        // The spy must be connected before the call, because a capture can end inside it: the
        // requests turned down in the Escape test have already finished when capture returns.
        QSignalSpy finished(&capturer, &ScreenCapturer::finished);
        capturer.capture(request);
        // Runs while the capture is pending, which lets a test operate the overlay before the wait
        // below begins.
        if (meanwhile)
            meanwhile();
        EXPECT_TRUE(eventually([&] { return finished.size() == 1; }));
        // EXPECT_TRUE does not leave the function, so after a timeout the list may be empty and
        // has to be checked before its first entry is read.
        return !finished.isEmpty() && finished.constFirst().constFirst().toBool();
    }

    Reports reports;
    // Declared after reports because its callback points there: members are destroyed in reverse
    // order, so the capturer goes first.
    ScreenCapturer capturer { reports.sink() };
    QSize rootSize;
    QTemporaryDir folder;
};

TEST_F(ServerCaptureTest, TheWholeScreenGoesToTheClipboardAsAPngOfTheScreensSize)
{
    // Bypassing the window manager keeps the swatch exactly where it is put, with no frame, so
    // screen coordinates can be worked out from its geometry.
    Swatch swatch(QColor(0, 200, 0), Qt::Window | Qt::FramelessWindowHint | Qt::BypassWindowManagerHint);
    swatch.setGeometry(100, 120, 60, 40);
    swatch.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&swatch));
    // An exposed window has been told to paint, but its colour need not be on the screen yet, so
    // some time is allowed before the grab.
    QTest::qWait(200);
    ASSERT_TRUE(capture({ Kind::screen, {} }));
    const QImage image = QApplication::clipboard()->image();
    EXPECT_EQ(image.size(), rootSize);
    // The centre of the swatch: 100 + 60 / 2 is 130 and 120 + 40 / 2 is 140.
    EXPECT_EQ(image.pixelColor(130, 140), QColor(0, 200, 0));
    // Another program reads it as PNG.
    const QImage png = QImage::fromData(
        outputOf(u"xclip"_s, { u"-selection"_s, u"clipboard"_s, u"-t"_s, u"image/png"_s, u"-o"_s }), "PNG");
    EXPECT_EQ(png.size(), rootSize);
    EXPECT_TRUE(reports.texts().isEmpty());
}

TEST_F(ServerCaptureTest, TheActiveWindowIsCapturedWithItsFrame)
{
    // A normal managed window this time, since the frame comes from the window manager, and it has
    // to become active because the capture picks the active window.
    Swatch window(QColor(200, 0, 0), Qt::Window);
    window.setWindowTitle(u"capture me"_s);
    window.setGeometry(300, 200, 120, 90);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::qWait(200);
    const QString path = folder.filePath(u"window.png"_s);
    ASSERT_TRUE(capture({ Kind::window, path }));
    const QImage image(path);
    // The frame's thickness depends on the window manager, so only lower bounds are given. The
    // upper bound on the width rules out a picture of the whole screen.
    EXPECT_GE(image.width(), 120);
    EXPECT_GE(image.height(), 90);
    EXPECT_LT(image.width(), rootSize.width());
    // The picture begins at the frame's corner, not at the window's contents, so the point is
    // shifted by that corner. With the contents at (300, 200) and a frame starting at (299, 180),
    // the centre (360, 245) on the screen becomes pixel (61, 65).
    const QPoint inside = window.mapToGlobal(QPoint(60, 45)) - x11::X11ScreenGrabber().activeWindowFrame()->topLeft();
    EXPECT_EQ(image.pixelColor(inside), QColor(200, 0, 0));
}

TEST_F(ServerCaptureTest, AnAreaIsDraggedOutOnTheOverlay)
{
    // Also run on a desktop scaled to 200 %, where the overlay's units are two pixels each.
    Swatch swatch(QColor(0, 0, 210), Qt::Window | Qt::FramelessWindowHint | Qt::BypassWindowManagerHint);
    swatch.setGeometry(100, 100, 60, 40);
    swatch.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&swatch));
    QTest::qWait(200);
    const QString path = folder.filePath(u"area.png"_s);
    qreal ratio = 0;
    EXPECT_TRUE(capture({ Kind::region, path }, [&ratio] {
        QWidget *overlay = nullptr;
        ASSERT_TRUE(eventually([&] {
            for (QWidget *widget : QApplication::topLevelWidgets())
                if (widget->objectName() == u"regionSelector"_s && widget->isVisible())
                    overlay = widget;
            return overlay != nullptr;
        }));
        // Read while the overlay is still up, since the size check after the capture needs it to
        // turn widget units into pixels.
        ratio = overlay->devicePixelRatioF();
        // Dragged from the lower right to the upper left corner of the swatch.
        QTest::mousePress(overlay, Qt::LeftButton, {}, QPoint(160, 140));
        // The swatch covers x 100 to 159 and y 100 to 139, so the press was just past its last
        // pixel. The area must therefore be 60 by 40, not 61 by 41, and dragging backwards must
        // not give a negative size.
        QTest::mouseMove(overlay, QPoint(100, 100));
        QTest::mouseRelease(overlay, Qt::LeftButton, {}, QPoint(100, 100));
    }));
    const QImage area(path);
    // At a ratio of 2 the 60 by 40 units become 120 by 80 pixels.
    ASSERT_EQ(area.size(), (QSizeF(60, 40) * ratio).toSize());
    // Opposite corners are enough to notice a shift: an area that is one pixel off would show
    // background at one of them.
    for (const QPoint corner : { QPoint(0, 0), QPoint(area.width() - 1, area.height() - 1) })
        EXPECT_EQ(area.pixelColor(corner), QColor(0, 0, 210)) << corner.x() << "," << corner.y();
}

TEST_F(ServerCaptureTest, EscapeOnTheOverlayCancelsWithoutATraceAndOnlyOneOverlayIsUp)
{
    const QString path = folder.filePath(u"area.png"_s);
    const QString other = folder.filePath(u"other.png"_s);
    QSignalSpy finished(&capturer, &ScreenCapturer::finished);
    capturer.capture({ Kind::region, path });
    // A second press while the overlay is up would picture the overlay itself: it is dropped.
    for (const Kind kind : { Kind::region, Kind::screen })
        capturer.capture({ kind, other });
    // Both later requests have ended at once, while the first is still waiting for the user and
    // has not been counted.
    EXPECT_EQ(finished.size(), 2);
    QList<QWidget *> overlays;
    ASSERT_TRUE(eventually([&] {
        // The list is rebuilt on each poll, otherwise one overlay seen twice would count as two.
        overlays.clear();
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (widget->objectName() == u"regionSelector"_s && widget->isVisible())
                overlays.append(widget);
        return !overlays.isEmpty();
    }));
    EXPECT_EQ(overlays.size(), 1);
    QTest::keyClick(overlays.constFirst(), Qt::Key_Escape);
    ASSERT_TRUE(eventually([&] { return finished.size() == 3; }));
    // Two ends come from the dropped requests and the third from Escape, and none of them
    // delivered a picture.
    for (const QList<QVariant> &end : finished)
        EXPECT_FALSE(end.constFirst().toBool());
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_FALSE(QFile::exists(other));
    // Cancelling is the user's choice and not a failure, so nothing is reported for it, nor for
    // the dropped requests.
    EXPECT_TRUE(reports.texts().isEmpty());
    // Once it is gone, a capture goes ahead again.
    EXPECT_TRUE(capture({ Kind::screen, other }));
}

TEST_F(ServerCaptureTest, ACaptureToATakenNameFailsAndSaysSo)
{
    const QString path = folder.filePath(u"taken.png"_s);
    QFile taken(path);
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    taken.write("earlier");
    taken.close();
    EXPECT_FALSE(capture({ Kind::screen, path }));
    // The reason is the text that writeNewPng returns, with the capturer's own prefix in front.
    EXPECT_EQ(reports.texts(), QStringList { u"Screen capture failed: a file of that name exists"_s });
    QFile kept(path);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "earlier");
}

TEST_F(ServerCaptureTest, TheCaptureToolIsCarriedOutOnTheMainThread)
{
    PassedOn inner;
    // Neither the bus connections nor the sound socket lead anywhere, so the capture can succeed
    // only through the capturer passed to the runner.
    auto backends = std::make_shared<SessionBackends>(
        SessionBackends { LogindSession(QDBusConnection(u"none"_s)), PulseSound("unix:/nonexistent/native"),
            MprisPlayers(QDBusConnection(u"none"_s)), x11::X11DisplayPower(), reports.sink() });
    SystemToolRunner runner(inner, backends, &capturer);
    const QString path = folder.filePath(u"Screen Shot.png"_s);
    QSignalSpy finished(&capturer, &ScreenCapturer::finished);
    bool started = false;
    std::thread worker([&] { started = runner.startDetached(u"/usr/sbin/screencapture"_s, { path }); });
    // The main thread is blocked here until startDetached returns, so that call must only hand the
    // capture over. If it waited for the main thread to finish the picture, the two would wait for
    // each other for ever.
    worker.join();
    EXPECT_TRUE(started);
    ASSERT_TRUE(eventually([&] { return finished.size() == 1; }));
    EXPECT_EQ(QImage(path).size(), rootSize);
    // A command line the tool does not understand is refused by the runner itself. Passed on, it
    // would have been recorded by inner and answered with true.
    EXPECT_FALSE(runner.startDetached(u"/usr/sbin/screencapture"_s, { u"-q"_s }));
    EXPECT_TRUE(inner.processes.isEmpty());
}

TEST(DisplayPower, TheServerTurnsItsDisplaysOff)
{
    if (!hasTestDisplay())
        GTEST_SKIP() << kNoDisplay;
    EXPECT_EQ(x11::X11DisplayPower("no-such-display:0").sleepDisplays(), u"no X display"_s);
    const x11::X11DisplayPower power;
    const std::optional<QString> error = power.sleepDisplays();
    // The skip depends on this exact text. Any other error goes on to the assertion below and
    // fails the test.
    if (error == u"the display server cannot turn displays off"_s)
        GTEST_SKIP() << "this X server (Xvfb) has no display power management to turn off";
    ASSERT_EQ(error, std::nullopt);
    EXPECT_TRUE(power.displaysAreOff());
    // Any input wakes them again, as it would for the person at the machine.
    QProcess::execute(u"xdotool"_s, { u"mousemove_relative"_s, u"1"_s, u"1"_s });
}

// A screenshot portal on a private session bus that answers every request with the response the test chose.
class PortalCaptureTest : public ::testing::Test {
protected:
    // The bus and the mock serve the whole suite. A failed start is kept as text, and SetUp turns
    // it into a skip or a failure for each test.
    static void SetUpTestSuite()
    {
        bus = new PrivateBus;
        if (bus->unavailable().isEmpty()
            && !bus->startMock(kPortal, { kPortal, u"/org/freedesktop/portal/desktop"_s, kScreenshot }))
            startFailure = u"the portal mock did not start"_s;
    }
    static void TearDownTestSuite()
    {
        delete bus;
        bus = nullptr;
    }
    void SetUp() override
    {
        if (!bus->unavailable().isEmpty())
            GTEST_SKIP() << bus->unavailable().toStdString();
        // dbusmock is there (else the bus says so above), so a mock that does not come up is a fault.
        if (!startFailure.isEmpty())
            FAIL() << startFailure.toStdString();
        portalPicture = folder.filePath(u"portal.png"_s);
        // The 40 by 30 size marks the portal's picture, so a test can tell it from a grab of the
        // server's screen.
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(QColor(10, 20, 200));
        ASSERT_TRUE(picture.save(portalPicture));
    }
    // Gives the mock a Screenshot method whose Python body emits the Response signal before it
    // returns the request's path. A caller that starts listening only after the reply would miss
    // the answer, so the path has to be known beforehand from the handle token. Response 0 means
    // success, 1 cancelled by the user and 2 ended in some other way.
    void answerWith(int response)
    {
        // Portal request paths contain the caller's unique bus name without the colon and with
        // underscores for dots, so ":1.7" becomes "1_7".
        const QString sender = bus->connection().baseService().mid(1).replace(u'.', u'_');
        const QString code = u"path = '/org/freedesktop/portal/desktop/request/"_s + sender
            + u"/' + args[1]['handle_token']\n"
              u"if path not in objects: self.AddObject(path, 'org.freedesktop.portal.Request', {}, [])\n"
              u"objects[path].EmitSignal('org.freedesktop.portal.Request', 'Response', 'ua{sv}', "
              u"[dbus.UInt32("_s
            + QString::number(response) + u"), {'uri': dbus.String('file://"_s + portalPicture
            + u"', variant_level=1)}])\n"
              u"ret = dbus.ObjectPath(path)"_s;
        (void)bus->mock(kPortal, u"/org/freedesktop/portal/desktop"_s, u"AddMethod"_s,
            { kScreenshot, u"Screenshot"_s, u"sa{sv}"_s, u"o"_s, code });
        // Starts the call log afresh, so that requests() counts only what the test itself causes.
        bus->clearCalls(kPortal, u"/org/freedesktop/portal/desktop"_s);
    }
    bool capture(const ScreenCapturer::Request &request)
    {
        QSignalSpy finished(&capturer, &ScreenCapturer::finished);
        capturer.capture(request);
        EXPECT_TRUE(eventually([&] { return finished.size() == 1; }));
        return !finished.isEmpty() && finished.constFirst().constFirst().toBool();
    }
    std::vector<QVariantList> requests()
    {
        return bus->calls(kPortal, u"/org/freedesktop/portal/desktop"_s, u"Screenshot"_s);
    }

    static inline const QString kPortal = u"org.freedesktop.portal.Desktop"_s;
    static inline const QString kScreenshot = u"org.freedesktop.portal.Screenshot"_s;
    static inline PrivateBus *bus = nullptr;
    static inline QString startFailure;
    QTemporaryDir folder;
    QString portalPicture;
    Reports reports;
    // The fixture is built after SetUpTestSuite but before SetUp can skip, so this has to work
    // even when the bus is unavailable.
    ScreenCapturer capturer { reports.sink(), bus ? bus->connection() : QDBusConnection(u"none"_s) };
};

TEST_F(PortalCaptureTest, ThePortalTakesThePictureAndLetsTheUserChooseForWindowsAndAreas)
{
    answerWith(0);
    struct Row {
        Kind kind;
        bool interactive;
    };
    for (const Row row : { Row { Kind::screen, false }, Row { Kind::window, true }, Row { Kind::region, true } }) {
        SCOPED_TRACE(static_cast<int>(row.kind));
        const QString path = folder.filePath(u"capture"_s + QString::number(static_cast<int>(row.kind)) + u".png"_s);
        ASSERT_TRUE(capture({ row.kind, path }));
        // The size shows that the portal's file was delivered under the requested name.
        EXPECT_EQ(QImage(path).size(), QSize(40, 30));
        ASSERT_EQ(requests().size(), 1U);
        // Argument 0 is the parent window string and argument 1 the options map, following the
        // signature sa{sv}.
        const QVariantMap options = qdbus_cast<QVariantMap>(requests().front().at(1));
        EXPECT_EQ(options.value(u"interactive"_s).toBool(), row.interactive);
        // Cleared for the next row, which again expects exactly one request.
        bus->clearCalls(kPortal, u"/org/freedesktop/portal/desktop"_s);
    }
    EXPECT_TRUE(reports.texts().isEmpty());
}

TEST_F(PortalCaptureTest, AChoiceCancelledInThePortalLeavesNoTrace)
{
    // The response still carries the picture's address, so the missing file shows that the code
    // decides and not the presence of a result.
    answerWith(1);
    const QString path = folder.filePath(u"cancelled.png"_s);
    EXPECT_FALSE(capture({ Kind::region, path }));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(reports.texts().isEmpty());
}

TEST_F(PortalCaptureTest, APortalThatCannotTakeThePictureFallsBackToTheServer)
{
    if (!hasTestDisplay())
        GTEST_SKIP() << kNoDisplay;
    answerWith(2);
    const QString path = folder.filePath(u"fallback.png"_s);
    EXPECT_TRUE(capture({ Kind::screen, path }));
    // A full-screen size proves that the server took the picture, since the portal's own is 40 by
    // 30.
    EXPECT_EQ(QImage(path).size(), x11::X11ScreenGrabber().grabScreen().size());
}

} // namespace
