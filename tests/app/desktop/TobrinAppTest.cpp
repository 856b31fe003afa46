#include "Tobrin/app/desktop/TobrinApp.h"

#include "Tobrin/app/AppDelegate.h"
#include "Tobrin/app/settings/widgets/BackgroundSettingsSheet.h"
#include "Tobrin/main_window/widgets/MainContentView.h"
#include "Tobrin/platform/desktop/DesktopApplicationShell.h"
#include "main_window/MainWindowWorld.h"

#include <QPointer>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace tobrin::test {
namespace {

// The program's scenes over the desktop's window shell, the studio's presenters on a simulated machine.
struct Scenes {
    MainWindowWorld studio;
    sim::SimSystem &sys = studio.world.sys;
    desktop::DesktopApplicationShell shell;
    BackgroundModeManager background { shell, sys.settings, sys.loginItems, sys.scripts, sys.processInfo, sys.clock,
        sys.scheduler, studio.app.log };
    AppDelegate delegate { shell, sys.scheduler, background, studio.app.eventTap, studio.app.fnKeyMode,
        studio.app.log };
    int contentsMade = 0;
    desktop::TobrinApp app { shell, sys.scheduler, delegate, studio.app.menu, [this] {
                                ++contentsMade;
                                return new MainContentView(studio.studio);
                            } };
};

TEST(TobrinApp, TheStudioWindowIsMadeOnlyWhenItFirstOpens)
{
    Scenes scenes;
    scenes.sys.scheduler.runDue();
    EXPECT_EQ(scenes.contentsMade, 0);
    EXPECT_FALSE(scenes.app.studioWindow());

    scenes.background.openStudioWindow();
    ASSERT_TRUE(scenes.app.studioWindow());
    EXPECT_TRUE(scenes.app.studioWindow()->isVisible());
    EXPECT_EQ(scenes.contentsMade, 1);
}

TEST(TobrinApp, AClosedStudioWindowIsFreedAndOpensAgainAsItWasLeft)
{
    Scenes scenes;
    scenes.background.openStudioWindow();
    scenes.sys.scheduler.runDue();
    QPointer<desktop::StudioWindow> first = scenes.app.studioWindow();
    ASSERT_TRUE(first);
    MainContentPresenter &content = scenes.studio.studio.content();
    content.selection().select(FKey::f5);
    // A sheet still open when the window goes.
    content.setShowBackgroundSettings(true);
    ASSERT_TRUE(first->findChild<BackgroundSettingsSheet *>());

    // Closing only hides it: the delegate says so; the window goes one turn later.
    EXPECT_FALSE(first->close());
    EXPECT_FALSE(first->isVisible());
    ASSERT_TRUE(first);
    scenes.sys.scheduler.runDue();
    EXPECT_FALSE(first);
    EXPECT_FALSE(scenes.app.studioWindow());
    EXPECT_FALSE(content.showBackgroundSettings());
    EXPECT_FALSE(scenes.background.isStudioWindowVisible());

    // Opened again, as the tray's entry and a second launch do: made anew, with the key still selected and
    // without the sheet.
    scenes.background.openStudioWindow();
    desktop::StudioWindow *again = scenes.app.studioWindow();
    ASSERT_TRUE(again);
    EXPECT_EQ(scenes.contentsMade, 2);
    EXPECT_TRUE(again->isVisible());
    EXPECT_EQ(content.selection().key(), FKey::f5);
    auto *picker = again->findChild<QWidget *>(u"pickerPanel"_s);
    ASSERT_TRUE(picker);
    EXPECT_TRUE(picker->isVisible());
    EXPECT_FALSE(again->findChild<BackgroundSettingsSheet *>());

    // Hidden and shown again within one turn, it stays.
    scenes.sys.scheduler.runDue();
    scenes.background.hideStudioWindow();
    scenes.background.openStudioWindow();
    scenes.sys.scheduler.runDue();
    EXPECT_EQ(scenes.app.studioWindow(), again);
    EXPECT_EQ(scenes.contentsMade, 2);
}

} // namespace
} // namespace tobrin::test
