#include "Tobrin/app/desktop/StudioWindow.h"
#include "XDesktop.h"

#include <QRegularExpression>
#include <QWindow>

#include <gtest/gtest.h>

// After the test library: its names clash with the macros of Xlib.
#include <X11/Xlib.h>

using namespace Qt::Literals::StringLiterals;
using namespace tobrin;
using namespace xdesktop;

namespace {

// Where the window stands on the display, as the server says: the content's top-left corner.
std::optional<QPoint> serverPosition(WId id)
{
    const QString text = run(u"xdotool"_s, { u"getwindowgeometry"_s, QString::number(id) });
    const QRegularExpressionMatch match = QRegularExpression(u"Position: (-?\\d+),(-?\\d+)"_s).match(text);
    if (!match.hasMatch())
        return std::nullopt;
    return QPoint(match.captured(1).toInt(), match.captured(2).toInt());
}

// The close of the window's title bar: the window manager is asked to close it, and asks the window in turn.
bool closeThroughWindowManager(WId id)
{
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = id;
    event.xclient.message_type = XInternAtom(display, "_NET_CLOSE_WINDOW", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = CurrentTime;
    event.xclient.data.l[1] = 2; // asked for by the user, through a pager or the title bar
    const int sent = XSendEvent(
        display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XCloseDisplay(display);
    return sent != 0;
}

// As the program's window delegate does: a close is turned into hiding the window.
class HideOnClose : public QObject {
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Close)
            return false;
        event->ignore();
        static_cast<QWidget *>(watched)->hide();
        return true;
    }
};

bool isFramed(const QWidget &window)
{
    return window.isVisible() && window.windowHandle() && !window.windowHandle()->frameMargins().isNull();
}

bool near(QPoint a, QPoint b) { return std::abs(a.x() - b.x()) <= 4 && std::abs(a.y() - b.y()) <= 4; }

// Moved by the user, closed with the window manager's close and shown again, the window comes back where it was
// left, not where the window manager would place a new window; again on a second round from another spot.
TEST(X11StudioWindow, ComesBackWhereItWasLeftAfterTheWindowManagersClose)
{
    if (!hasTestDisplay())
        GTEST_SKIP() << qPrintable(skipReason());
    // Under load the window manager may still be starting; a window it has not taken is never framed.
    ASSERT_TRUE(eventually(
        [] {
            return run(u"xprop"_s, { u"-root"_s, u"_NET_SUPPORTING_WM_CHECK"_s }).contains(u"window id"_s);
        },
        20000));
    desktop::StudioWindow window;
    HideOnClose hideOnClose;
    window.installEventFilter(&hideOnClose);
    window.show();
    ASSERT_TRUE(eventually([&] { return isFramed(window); }, 20000));
    settle(200);
    // Smaller than the screen, so the window manager has room to place it elsewhere, and small enough to stand
    // whole at each spot on a scaled display too (the spots are the server's pixels, the size the toolkit's).
    const qreal ratio = window.devicePixelRatioF();
    window.resize(qRound(600 / ratio), qRound(400 / ratio));
    settle(200);
    const WId id = window.winId();

    for (const QPoint spot : { QPoint(300, 150), QPoint(520, 260) }) {
        SCOPED_TRACE(spot.x());
        run(u"xdotool"_s,
            { u"windowmove"_s, u"--sync"_s, QString::number(id), QString::number(spot.x()),
                QString::number(spot.y()) });
        std::optional<QPoint> left;
        ASSERT_TRUE(eventually(
            [&] {
                left = serverPosition(id);
                return left && std::abs(left->x() - spot.x()) < 40 && std::abs(left->y() - spot.y()) < 40;
            },
            10000))
            << "the window manager did not move the window";
        settle(300); // the toolkit hears of the move

        ASSERT_TRUE(closeThroughWindowManager(id));
        ASSERT_TRUE(eventually([&] { return !window.isVisible(); }, 10000)) << "the close did not reach the window";
        settle(300); // the window manager lets go of it and may move it meanwhile

        window.show();
        ASSERT_TRUE(eventually([&] { return isFramed(window); }, 10000));
        std::optional<QPoint> back;
        EXPECT_TRUE(eventually(
            [&] {
                back = serverPosition(id);
                return back && near(*back, *left);
            },
            10000))
            << "left at " << left->x() << "," << left->y() << ", back at " << (back ? back->x() : -1) << ","
            << (back ? back->y() : -1);
        settle(300);
        back = serverPosition(id);
        ASSERT_TRUE(back);
        EXPECT_TRUE(near(*back, *left)) << "moved on to " << back->x() << "," << back->y();
    }
}

} // namespace
