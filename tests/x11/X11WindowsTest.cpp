#include "Tobrin/engine/ForceQuit.h"
#include "X11World.h"
#include "XDesktop.h"

#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

// After Qt: Xlib defines names that Qt uses.
#include <X11/Xlib.h>

using namespace Qt::Literals::StringLiterals;
using namespace tobrin;
using namespace xdesktop;

namespace {

// Two terminals of different applications (their WM_CLASS) on the test display, with the program's core.
class X11Applications : public x11test::WorldOnTestDisplay {
protected:
    void SetUp() override
    {
        WorldOnTestDisplay::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        first = terminal(u"TobrinFirst"_s);
        second = terminal(u"TobrinSecond"_s);
        ASSERT_TRUE(first->isReady() && second->isReady());
    }

    void TearDown() override
    {
        WorldOnTestDisplay::TearDown();
        first.reset();
        second.reset();
    }

    static std::unique_ptr<Client> terminal(const QString &name)
    {
        return std::make_unique<Client>(u"xterm"_s,
            QStringList { u"-name"_s, name, u"-class"_s, name, u"-title"_s, name, u"-geometry"_s, u"80x30+200+150"_s,
                u"-e"_s, u"sleep"_s, u"60"_s },
            name);
    }
    static QString frontName(const x11test::X11World &w)
    {
        const auto front = w.x->workspace().frontmostApplication();
        return front ? front->bundleIdentifier : u"none"_s;
    }
    // A rectangle of the primary screen in the toolkit's units, in the server's pixels.
    static QRect inPixels(const QRect &units)
    {
        const qreal ratio = QGuiApplication::primaryScreen()->devicePixelRatio();
        return { units.topLeft() * ratio, units.size() * ratio };
    }
    QRect frame(const Client &client)
    {
        return world->x->windows().frameOf(client.windowId().toULong()).value_or(QRect());
    }

    std::unique_ptr<Client> first;
    std::unique_ptr<Client> second;
};

TEST_F(X11Applications, FrontmostApplicationFollowsFocus)
{
    QStringList announced;
    world->x->workspace().addActivationObserver(
        [&](const std::optional<RunningApplication> &a) { announced.append(a ? a->bundleIdentifier : u"none"_s); });
    for (const auto &[client, name] : { std::pair { first.get(), u"TobrinFirst"_s },
             { second.get(), u"TobrinSecond"_s }, { first.get(), u"TobrinFirst"_s } }) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(client->activate());
        EXPECT_TRUE(eventually([&] { return frontName(*world) == name; })) << frontName(*world).toStdString();
        const auto front = world->x->workspace().frontmostApplication();
        ASSERT_TRUE(front);
        EXPECT_GT(front->processIdentifier, 0);
        EXPECT_EQ(world->x->workspace().runningApplication(front->processIdentifier), front);
    }
    // The first terminal may already be in front when the test starts, so its first activation need not be
    // announced; the two changes after it must be, in order.
    announced.removeAll(u"none"_s);
    EXPECT_EQ(announced.mid(announced.size() - 2), QStringList({ u"TobrinSecond"_s, u"TobrinFirst"_s }))
        << announced.join(u' ').toStdString();
    // The profile store follows the same notifications.
    EXPECT_EQ(world->profile.cachedFrontmostBundleId(), u"TobrinFirst"_s);
    // They are heard on the toolkit's connection, which listens to the root window anyway: the program's own does
    // not wake for the root window's properties, which the window manager changes several times per activation.
    XWindowAttributes root {};
    ASSERT_TRUE(XGetWindowAttributes(world->x->connection().display(), world->x->connection().root(), &root));
    EXPECT_EQ(root.your_event_mask & PropertyChangeMask, 0);

    QStringList running;
    for (const RunningApplication &a : world->x->workspace().runningApplications())
        running.append(a.bundleIdentifier);
    EXPECT_TRUE(running.contains(u"TobrinFirst"_s) && running.contains(u"TobrinSecond"_s))
        << running.join(u' ').toStdString();
}

TEST_F(X11Applications, KeysBoundForOneApplicationAreTakenOnlyWhileItIsInFront)
{
    // F5 bound in a profile of the first terminal only; the editor shows the all-applications profile again.
    const AppProfile everywhere = world->profile.currentProfile();
    world->profile.addAppProfile(u"First"_s, u"TobrinFirst"_s, u"terminal"_s);
    CustomShortcut b;
    b.keyCode = 11;
    b.command = true;
    world->profile.setConfig(
        ConfiguredAction({ .action = KeyAction::keyboardShortcut, .customShortcut = b }), FKey::f5);
    world->profile.setCurrentProfile(everywhere);
    const auto f5 = world->x->keyboard().keycodeForMac(virtualKeyCode(FKey::f5));
    ASSERT_TRUE(f5);
    auto grabbed = [&] { return world->x->inputSources().grabbedKeycodes().contains(*f5); };

    ASSERT_TRUE(second->activate());
    EXPECT_TRUE(eventually([&] { return frontName(*world) == u"TobrinSecond" && !grabbed(); }));
    ASSERT_TRUE(first->activate());
    EXPECT_TRUE(eventually([&] { return frontName(*world) == u"TobrinFirst" && grabbed(); }));
    ASSERT_TRUE(second->activate());
    EXPECT_TRUE(eventually([&] { return frontName(*world) == u"TobrinSecond" && !grabbed(); }));
}

TEST_F(X11Applications, ActivatingAnApplicationBringsItsWindowForward)
{
    ASSERT_TRUE(first->activate());
    QList<RunningApplication> apps;
    auto target = apps.end();
    // The window manager lists the second terminal once it manages it.
    ASSERT_TRUE(eventually([&] {
        apps = world->x->workspace().runningApplications();
        target = std::find_if(apps.begin(), apps.end(),
            [](const RunningApplication &a) { return a.bundleIdentifier == u"TobrinSecond"; });
        return target != apps.end();
    }));
    EXPECT_TRUE(world->x->workspace().activateApplication(*target));
    EXPECT_TRUE(eventually([&] { return frontName(*world) == u"TobrinSecond"; }));
    // The window list names the front window's owner first.
    const auto windows = world->x->windowList().onScreenWindows();
    ASSERT_FALSE(windows.isEmpty());
    EXPECT_EQ(windows.first().ownerProcessIdentifier, target->processIdentifier);
    EXPECT_EQ(windows.first().layer, 0);
    // In the toolkit's units, like the screens.
    const qreal ratio = QGuiApplication::primaryScreen()->devicePixelRatio();
    const QRect pixels = frame(*second);
    EXPECT_EQ(windows.first().bounds, QRectF(QPointF(pixels.topLeft()) / ratio, QSizeF(pixels.size()) / ratio));
}

TEST_F(X11Applications, SnapMaximiseAndRestoreGiveTheExpectedFrames)
{
    ASSERT_TRUE(second->activate());
    ASSERT_TRUE(eventually([&] { return frontName(*world) == u"TobrinSecond"; }));
    const QRect start = frame(*second);
    const QRect work = inPixels(QGuiApplication::primaryScreen()->availableGeometry());
    const int half = work.width() / 2;

    struct Step {
        const char *name;
        KeyAction action;
        QRect expected;
    };
    const Step steps[] = {
        { "maximise", KeyAction::snapWindowMaximize, work },
        // Maximise again puts back the frame the window had before.
        { "restore", KeyAction::snapWindowMaximize, start },
        { "snap left", KeyAction::snapWindowLeft, QRect(work.left(), work.top(), half, work.height()) },
        { "snap right", KeyAction::snapWindowRight, QRect(work.left() + half, work.top(), half, work.height()) },
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        world->executor.execute(step.action);
        // A terminal sizes itself in character cells, so the frame may fall short by less than one cell.
        EXPECT_TRUE(eventually([&] {
            const QRect f = frame(*second);
            return f.topLeft() == step.expected.topLeft() && std::abs(f.width() - step.expected.width()) < 12
                && std::abs(f.height() - step.expected.height()) < 20;
        })) << "frame "
            << frame(*second).x() << "," << frame(*second).y() << " " << frame(*second).width() << "x"
            << frame(*second).height();
    }
}

TEST_F(X11Applications, FullScreenAndMinimise)
{
    ASSERT_TRUE(second->activate());
    ASSERT_TRUE(eventually([&] { return frontName(*world) == u"TobrinSecond"; }));
    const x11::XId window = second->windowId().toULong();
    auto &windows = world->x->windows();

    world->executor.execute(KeyAction::toggleFullscreen);
    EXPECT_TRUE(eventually([&] { return windows.hasState(window, "_NET_WM_STATE_FULLSCREEN"); }));
    const QRect screen = inPixels(QGuiApplication::primaryScreen()->geometry());
    EXPECT_TRUE(eventually([&] { return frame(*second) == screen; }));
    world->executor.execute(KeyAction::toggleFullscreen);
    EXPECT_TRUE(eventually([&] { return !windows.hasState(window, "_NET_WM_STATE_FULLSCREEN"); }));

    world->executor.execute(KeyAction::minimizeWindow);
    EXPECT_TRUE(eventually([&] { return windows.hasState(window, "_NET_WM_STATE_HIDDEN"); }));
    // The window manager unmaps the window after it marks it hidden, later under load.
    EXPECT_TRUE(eventually([&] { return !windows.isViewable(window); }));
}

TEST_F(X11Applications, ForceQuitSignalsOnlyTheWindowsRealOwner)
{
    // The second terminal's window claims to belong to another process, which must survive the force quit.
    QProcess bystander;
    bystander.start(u"sleep"_s, { u"60"_s });
    ASSERT_TRUE(bystander.waitForStarted());
    // The claim is made while the window is in the background, so that it is read when the window comes forward.
    ASSERT_TRUE(first->activate());
    ASSERT_TRUE(eventually([&] { return frontName(*world) == u"TobrinFirst"; }));
    run(u"xprop"_s,
        { u"-id"_s, second->windowId(), u"-f"_s, u"_NET_WM_PID"_s, u"32c"_s, u"-set"_s, u"_NET_WM_PID"_s,
            QString::number(bystander.processId()) });
    ASSERT_TRUE(second->activate());
    ASSERT_TRUE(eventually([&] { return frontName(*world) == u"TobrinSecond"; }));
    // Without X-Resource the server vouches for no process: the window's claim is all there is, and it is not
    // enough to signal anything.
    const bool serverNamesProcesses = world->x->connection().hasClientIds();
    if (serverNamesProcesses)
        EXPECT_NE(world->x->workspace().frontmostApplication()->processIdentifier, bystander.processId());
    else
        EXPECT_TRUE(world->x->workspace().frontmostApplication()->processIdentifierClaimed);

    world->executor.execute(KeyAction::forceQuit);
    if (serverNamesProcesses) {
        // The terminal, the window's real owner, is the one that ends.
        EXPECT_TRUE(eventually([&] { return !world->x->windows().frameOf(second->windowId().toULong()); }));
    } else {
        EXPECT_TRUE(eventually([&] { return world->statusLine.text().startsWith(ForceQuit::kUnverifiedText); }))
            << world->statusLine.text().toStdString();
        settle(200);
        EXPECT_TRUE(world->x->windows().frameOf(second->windowId().toULong())) << "the terminal was ended";
    }
    settle(200);
    EXPECT_EQ(bystander.state(), QProcess::Running) << "a process the window only named was signalled";
    bystander.kill();
    bystander.waitForFinished();
}

TEST_F(X11Applications, WithTheProgramInFrontABoundSnapMovesTheWindowBehindIt)
{
    ASSERT_TRUE(second->activate());
    QWidget studio;
    studio.setWindowTitle(u"tobrin-studio-window"_s);
    studio.resize(500, 400);
    studio.show();
    const QString studioId = QString::number(studio.winId());
    run(u"xdotool"_s, { u"windowactivate"_s, u"--sync"_s, studioId });
    ASSERT_TRUE(eventually([&] { return frontName(*world) == u"com.tobrin.app"; })) << frontName(*world).toStdString();
    EXPECT_EQ(world->x->connection().bytes(studio.winId(), world->x->connection().atom("_KDE_NET_WM_DESKTOP_FILE"),
                  world->x->connection().atom("UTF8_STRING")),
        "com.tobrin.app");
    const QRect studioFrame = world->x->windows().frameOf(studio.winId()).value_or(QRect());

    world->bind(FKey::f5, ConfiguredAction(KeyAction::snapWindowLeft));
    run(u"xdotool"_s, { u"key"_s, u"F5"_s });
    const QRect work = inPixels(QGuiApplication::primaryScreen()->availableGeometry());
    EXPECT_TRUE(eventually([&] {
        const QRect f = frame(*second);
        return f.topLeft() == work.topLeft() && std::abs(f.width() - work.width() / 2) < 12;
    })) << frame(*second).x()
        << "," << frame(*second).y() << " " << frame(*second).width();
    EXPECT_EQ(world->x->windows().frameOf(studio.winId()).value_or(QRect()), studioFrame);
}

TEST_F(X11Applications, WindowsAreNamedByTheirDesktopEntries)
{
    struct Case {
        const char *name;
        QStringList options;
        QString declaredId;
        QString expected;
    };
    const Case cases[] = {
        { "the entry's Exec program is the WM_CLASS name", {}, {}, u"debian-xterm"_s },
        { "StartupWMClass before Exec", { u"-class"_s, u"TobrinEditor"_s }, {}, u"tobrin-editor"_s },
        { "the window's own id first", { u"-class"_s, u"TobrinEditor"_s }, u"org.example.Declared"_s,
            u"org.example.Declared"_s },
        { "the entry's id, any case", { u"-name"_s, u"Tobrin-Viewer"_s, u"-class"_s, u"TobrinView"_s }, {},
            u"tobrin-viewer"_s },
        { "no entry (a hidden one does not count): the class",
            { u"-name"_s, u"tobrinnobody"_s, u"-class"_s, u"TobrinNobody"_s }, {}, u"TobrinNobody"_s },
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString title = u"tobrin-named-"_s + QString::number(++n);
        Client terminal(
            u"xterm"_s, c.options + QStringList { u"-title"_s, title, u"-e"_s, u"sleep"_s, u"60"_s }, title);
        ASSERT_TRUE(terminal.isReady());
        if (!c.declaredId.isEmpty())
            run(u"xprop"_s,
                { u"-id"_s, terminal.windowId(), u"-f"_s, u"_GTK_APPLICATION_ID"_s, u"8u"_s, u"-set"_s,
                    u"_GTK_APPLICATION_ID"_s, c.declaredId });
        const auto application = world->x->workspace().applicationOf(terminal.windowId().toULong());
        ASSERT_TRUE(application);
        EXPECT_EQ(application->bundleIdentifier, c.expected);
        QStringList running;
        // The window manager lists the window once it manages it.
        EXPECT_TRUE(eventually([&] {
            running.clear();
            for (const RunningApplication &a : world->x->workspace().runningApplications())
                running.append(a.bundleIdentifier);
            return running.contains(c.expected);
        })) << running.join(u' ').toStdString();
    }
}

// Opening the desktop entry of an application that runs brings it up rather than starting another copy.
TEST_F(X11Applications, OpeningTheEntryOfARunningApplicationActivatesIt)
{
    Client editor(u"xterm"_s,
        { u"-class"_s, u"TobrinEditor"_s, u"-title"_s, u"tobrin-running-editor"_s, u"-e"_s, u"sleep"_s, u"60"_s },
        u"tobrin-running-editor"_s);
    ASSERT_TRUE(editor.isReady());
    ASSERT_TRUE(first->activate());
    ASSERT_TRUE(eventually([&] { return frontName(*world) != u"tobrin-editor"_s; }));

    EXPECT_TRUE(world->x->workspace().openApplication(
        QUrl::fromLocalFile(QStringLiteral(TOBRIN_TEST_DATA "/x11-share/applications/tobrin-editor.desktop"))));
    EXPECT_TRUE(eventually([&] { return frontName(*world) == u"tobrin-editor"_s; })) << frontName(*world).toStdString();
}

} // namespace
