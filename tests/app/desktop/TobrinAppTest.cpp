/*
 * Tests the life of the studio window as the application runs it: made at the first opening,
 * hidden by closing, and shown again with its state. Opening goes through BackgroundModeManager
 * and closing through the window itself, while work put off to the simulated scheduler happens
 * only when a test calls runDue(). Tests that need layout or painting also process Qt's events.
 * The last test measures its result in a child process.
 */
#include "Tobrin/app/desktop/TobrinApp.h"

#include "Tobrin/app/AppDelegate.h"
#include "Tobrin/app/settings/widgets/BackgroundSettingsSheet.h"
#include "Tobrin/configuration_views/widgets/ActionPickerView.h"
#include "Tobrin/main_window/widgets/MainContentView.h"
#include "Tobrin/main_window/widgets/PickerPanel.h"
#include "Tobrin/platform/desktop/DesktopApplicationShell.h"
#include "configuration_views/widgets/PickerParts.h"
#include "main_window/MainWindowWorld.h"

#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

using namespace Qt::Literals::StringLiterals;

namespace tobrin::test {
namespace {

// The program's scenes over the desktop's window shell, the studio's presenters on a simulated machine.
struct Scenes {
    // Members are built in the order declared, and later ones take references to earlier ones: sys
    // points into studio, background uses shell, and app uses the delegate. Moving a member up
    // could hand out a reference to something not yet built.
    MainWindowWorld studio;
    sim::SimSystem &sys = studio.world.sys;
    desktop::DesktopApplicationShell shell;
    BackgroundModeManager background { shell, sys.settings, sys.loginItems, sys.scripts, sys.processInfo, sys.clock,
        sys.scheduler, studio.app.log };
    AppDelegate delegate { shell, sys.scheduler, background, studio.app.eventTap, studio.app.fnKeyMode,
        studio.app.log };
    int contentsMade = 0;
    // The factory counts its calls, which is how the tests tell a window shown again from one made
    // anew. It captures this, so a Scenes must stay where it was built.
    desktop::TobrinApp app { shell, sys.scheduler, delegate, studio.app.menu, [this] {
                                ++contentsMade;
                                return new MainContentView(studio.studio);
                            } };
};

TEST(TobrinApp, TheStudioWindowIsMadeOnlyWhenItFirstOpens)
{
    Scenes scenes;
    // Running the due work first shows that nothing scheduled at start makes the window either.
    scenes.sys.scheduler.runDue();
    EXPECT_EQ(scenes.contentsMade, 0);
    EXPECT_FALSE(scenes.app.studioWindow());

    scenes.background.openStudioWindow();
    ASSERT_TRUE(scenes.app.studioWindow());
    EXPECT_TRUE(scenes.app.studioWindow()->isVisible());
    EXPECT_EQ(scenes.contentsMade, 1);
}

TEST(TobrinApp, AClosedStudioWindowIsKeptAndComesBackAsItWasLeft)
{
    Scenes scenes;
    scenes.background.openStudioWindow();
    scenes.sys.scheduler.runDue();
    QPointer<desktop::StudioWindow> first = scenes.app.studioWindow();
    ASSERT_TRUE(first);
    MainContentPresenter &content = scenes.studio.studio.content();
    content.selection().select(FKey::f5);
    auto *search = first->findChild<QLineEdit *>(u"searchField"_s);
    ASSERT_TRUE(search);
    QTest::keyClicks(search, u"snap"_s);
    // A sheet still open when the window goes.
    content.setShowBackgroundSettings(true);
    QPointer<BackgroundSettingsSheet> sheet = first->findChild<BackgroundSettingsSheet *>();
    ASSERT_TRUE(sheet);

    // Closing only hides it: the delegate says so; the sheet closes with it, the window stays.
    EXPECT_FALSE(first->close());
    // The refused close event makes close() return false, so the hidden state has to be checked
    // separately.
    EXPECT_FALSE(first->isVisible());
    scenes.sys.scheduler.runDue();
    ASSERT_TRUE(first);
    EXPECT_EQ(scenes.app.studioWindow(), first);
    EXPECT_FALSE(content.showBackgroundSettings());
    EXPECT_FALSE(scenes.background.isStudioWindowVisible());

    // Opened again, as the tray's entry and a second launch do: the same window, the key still selected, the
    // search as typed, no sheet.
    scenes.background.openStudioWindow();
    scenes.sys.scheduler.runDue();
    EXPECT_EQ(scenes.app.studioWindow(), first);
    EXPECT_EQ(scenes.contentsMade, 1);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(content.selection().key(), FKey::f5);
    auto *picker = first->findChild<QWidget *>(u"pickerPanel"_s);
    ASSERT_TRUE(picker);
    EXPECT_TRUE(picker->isVisible());
    EXPECT_EQ(search->text(), u"snap"_s);
    // The sheet may be deleted already or only hidden, since nothing here forces a deferred
    // deletion to be delivered. Either counts as closed.
    EXPECT_TRUE(!sheet || !sheet->isVisible());
}

TEST(TobrinApp, AClosedStudioWindowGivesBackItsPlatformWindowAndComesBackWhereItWasLeft)
{
    Scenes scenes;
    scenes.background.openStudioWindow();
    scenes.sys.scheduler.runDue();
    // This reference is used after the close, which relies on the window being kept rather than
    // deleted.
    desktop::StudioWindow &window = *scenes.app.studioWindow();
    scenes.studio.studio.content().selection().select(FKey::f5);
    ActionPickerView &picker = *window.findChild<PickerPanel *>()->picker();
    QScrollBar &scroll = *pickerList(picker).verticalScrollBar();
    // The list's scroll range is known only after layout, which needs the pending events. With a
    // maximum of 0 the halfway position would also be 0, and the comparison at the end would prove
    // nothing.
    QCoreApplication::processEvents();
    ASSERT_GT(scroll.maximum(), 0);
    scroll.setValue(scroll.maximum() / 2);
    const QRect geometry = window.geometry();
    const int scrolled = scroll.value();

    window.close();
    scenes.sys.scheduler.runDue();
    // A widget that is merely hidden keeps its window handle, so a null one shows that the native
    // window was destroyed.
    EXPECT_FALSE(window.windowHandle()) << "the hidden window keeps its platform window and its image";

    scenes.background.openStudioWindow();
    scenes.sys.scheduler.runDue();
    QCoreApplication::processEvents();
    ASSERT_TRUE(window.windowHandle());
    EXPECT_TRUE(window.windowHandle()->isVisible());
    EXPECT_EQ(window.geometry(), geometry);
    EXPECT_EQ(scenes.studio.studio.content().selection().key(), FKey::f5);
    // The same address means that the picker was not rebuilt, so the scroll position below was
    // kept by the list itself.
    EXPECT_EQ(window.findChild<PickerPanel *>()->picker(), &picker);
    EXPECT_EQ(scroll.value(), scrolled);
}

// The font files this process has mapped, one per line.
QByteArrayList mappedFontFiles()
{
    QFile maps(u"/proc/self/maps"_s);
    if (!maps.open(QIODevice::ReadOnly))
        return {};
    QByteArrayList files;
    for (const QByteArray &line : maps.readAll().split('\n')) {
        // The path is the last field of a line, so the text from the first slash is the file name.
        // A line without a slash stays whole and fails the suffix test. One file is usually mapped
        // in several segments, hence the check for duplicates.
        const QByteArray file = line.mid(line.indexOf('/'));
        if ((file.endsWith(".ttf") || file.endsWith(".otf") || file.endsWith(".ttc")) && !files.contains(file))
            files.append(file);
    }
    return files;
}

TEST(TobrinApp, AClosedStudioWindowKeepsNoFontFileOpen)
{
    // In a process of its own: what a window leaves behind depends on what was loaded before it, the first time.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The statement runs in the child, and its exit code carries the result: 0 when no font is
    // mapped, 1 otherwise. The grab makes the window paint its text, so that fonts get loaded at
    // all. std::exit does not destroy the local Scenes, so the list is taken with the window
    // closed but still alive. The empty pattern accepts whatever was printed, and the names on
    // stderr help to explain a failure.
    EXPECT_EXIT(
        {
            Scenes scenes;
            scenes.background.openStudioWindow();
            scenes.sys.scheduler.runDue();
            QCoreApplication::processEvents();
            scenes.app.studioWindow()->grab();
            scenes.app.studioWindow()->close();
            scenes.sys.scheduler.runDue();
            const QByteArrayList files = mappedFontFiles();
            for (const QByteArray &file : files)
                std::fprintf(stderr, "still mapped: %s\n", file.constData());
            std::exit(files.isEmpty() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace tobrin::test
