#include "Tobrin/platform/x11/X11WindowBatch.h"

#include "X11World.h"
#include "XDesktop.h"

#include <QCoreApplication>
#include <QSysInfo>

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

using namespace Qt::Literals::StringLiterals;
using namespace tobrin;

namespace {

// Windows made on a connection of the test's own, as another client would make them.
class OtherClient {
public:
    OtherClient()
        : m_display(XOpenDisplay(nullptr))
    {
    }
    ~OtherClient() { XCloseDisplay(m_display); }

    x11::XId window(const char *name, bool mapped, QRect geometry = { 40, 50, 200, 120 })
    {
        const int screen = DefaultScreen(m_display);
        const Window w = XCreateSimpleWindow(m_display, RootWindow(m_display, screen), geometry.x(), geometry.y(),
            static_cast<unsigned>(geometry.width()), static_cast<unsigned>(geometry.height()), 0,
            BlackPixel(m_display, screen), WhitePixel(m_display, screen));
        QByteArray instance(name);
        QByteArray className = instance.toUpper();
        XClassHint hint { instance.data(), className.data() };
        XSetClassHint(m_display, w, &hint);
        if (mapped)
            XMapWindow(m_display, w);
        XSync(m_display, False);
        return w;
    }
    void setText(x11::XId window, const char *property, const QByteArray &value)
    {
        XChangeProperty(m_display, window, XInternAtom(m_display, property, False),
            XInternAtom(m_display, "UTF8_STRING", False), 8, PropModeReplace,
            reinterpret_cast<const unsigned char *>(value.constData()), static_cast<int>(value.size()));
        XSync(m_display, False);
    }
    // The process the window claims, and the machine it claims to come from.
    void claim(x11::XId window, long pid, const QByteArray &machine)
    {
        XChangeProperty(m_display, window, XInternAtom(m_display, "_NET_WM_PID", False), XA_CARDINAL, 32,
            PropModeReplace, reinterpret_cast<const unsigned char *>(&pid), 1);
        XChangeProperty(m_display, window, XA_WM_CLIENT_MACHINE, XA_STRING, 8, PropModeReplace,
            reinterpret_cast<const unsigned char *>(machine.constData()), static_cast<int>(machine.size()));
        XSync(m_display, False);
    }
    void destroy(x11::XId window)
    {
        XDestroyWindow(m_display, window);
        XSync(m_display, False);
    }

private:
    Display *m_display;
};

using X11WindowBatchTest = x11test::WorldOnTestDisplay;

// A window gone between the listing and the reading is reported gone, its neighbours keep their own facts, and
// the failed requests of the gone one leave nothing behind on the connection.
TEST_F(X11WindowBatchTest, AGoneWindowAmongOthersIsMarkedGoneAndTheOthersKeepTheirOwnFacts)
{
    OtherClient other;
    const x11::XId shown = other.window("batchshown", true);
    const x11::XId gone = other.window("batchgone", true);
    const x11::XId hidden = other.window("batchhidden", false);
    other.setText(hidden, "_GTK_APPLICATION_ID", "org.example.Hidden");
    // Claims are believed only from this machine, and only where the server names no process.
    const qint64 self = QCoreApplication::applicationPid();
    other.claim(shown, static_cast<long>(self), QSysInfo::machineHostName().toLocal8Bit());
    other.claim(hidden, static_cast<long>(self), "elsewhere.example");
    ASSERT_TRUE(xdesktop::eventually([&] { return world->x->windows().isViewable(shown); }));
    other.destroy(gone);

    x11::X11Connection &connection = world->x->connection();
    connection.sync();
    const std::vector<x11::XId> windows { shown, gone, hidden, gone };
    const auto facts = world->x->windows().read(
        windows, x11::X11WindowBatch::placement | x11::X11WindowBatch::owner | x11::X11WindowBatch::naming);
    ASSERT_EQ(facts.size(), windows.size());
    EXPECT_EQ(connection.sync(), 0);

    struct Expected {
        const char *name;
        bool exists;
        bool viewable;
        QString className;
        QStringList declared;
        qint64 pid;
    };
    const bool serverNamesProcesses = connection.hasClientIds();
    const Expected expected[] = {
        { "shown", true, true, u"BATCHSHOWN"_s, {}, self },
        { "gone", false, false, {}, {}, 0 },
        { "hidden", true, false, u"BATCHHIDDEN"_s, { u"org.example.Hidden"_s }, serverNamesProcesses ? self : 0 },
        { "gone again", false, false, {}, {}, 0 },
    };
    for (std::size_t i = 0; i < windows.size(); ++i) {
        const Expected &e = expected[i];
        const x11::X11WindowFacts &f = facts[i];
        SCOPED_TRACE(e.name);
        EXPECT_EQ(f.window, windows[i]);
        EXPECT_EQ(f.exists, e.exists);
        EXPECT_EQ(f.viewable, e.viewable);
        EXPECT_EQ(f.className(), e.className);
        EXPECT_EQ(f.instanceName(), e.className.toLower());
        EXPECT_EQ(f.declaredApplicationIds, e.declared);
        EXPECT_EQ(f.processIdentifier, e.pid);
        // Only the server's word vouches for a process; a window's claim stays marked as one.
        EXPECT_EQ(f.processClaimed, !serverNamesProcesses && e.pid != 0);
        EXPECT_EQ(f.frame.has_value(), e.exists);
    }
    // The frame of the shown window holds its client area.
    ASSERT_TRUE(facts[0].frame);
    EXPECT_EQ(facts[0].frame->size()
            - QSize(facts[0].frameExtents.left() + facts[0].frameExtents.right(),
                facts[0].frameExtents.top() + facts[0].frameExtents.bottom()),
        QSize(200, 120));

    // The workspace names no application for the gone window; the hidden one is named by the id it declares,
    // unless it is known as one of the program's own.
    EXPECT_FALSE(world->x->workspace().applicationOf(gone));
    const auto hiddenApplication = world->x->workspace().applicationOf(hidden);
    ASSERT_TRUE(hiddenApplication);
    EXPECT_EQ(hiddenApplication->processIdentifier, expected[2].pid);
    EXPECT_EQ(
        hiddenApplication->bundleIdentifier, serverNamesProcesses ? u"com.tobrin.app"_s : u"org.example.Hidden"_s);
    EXPECT_EQ(hiddenApplication->localizedName, u"BATCHHIDDEN"_s);
}

} // namespace
