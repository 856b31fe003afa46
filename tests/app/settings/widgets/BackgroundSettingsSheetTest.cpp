/*
 * Drives the background settings sheet on a simulated machine, by mouse clicks and tray menu
 * choices, and checks both what it shows and what reaches the application's objects. Every test
 * builds its own fixture, which builds the application, shows a host widget and opens the sheet on
 * it. Widgets are found by object name below the current sheet, while stored values are read from
 * the same profile and background objects that the presenter was given. Key restores are counted
 * from the machine's trace. Two tests grab widgets as images and judge pixel colours.
 */
#include "Tobrin/app/settings/widgets/BackgroundSettingsSheet.h"

#include "Tobrin/app/settings/widgets/DockModeCardButton.h"
#include "Tobrin/app/settings/widgets/SettingsToggleCard.h"
#include "Tobrin/view_kit/widgets/ChipButton.h"
#include "Tobrin/view_kit/widgets/ToggleSwitch.h"
#include "app/settings/SettingsWorld.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace tobrin::test {
namespace {

// Members initialize in declaration order and openSheet() runs as the initializer of `sheet`, so
// `world`, `app` and `host` have to stay above it.
struct SheetFixture {
    AppWorld world;
    AppWorld::Objects &app = world.build();
    QWidget host;
    BackgroundSettingsSheet *sheet = openSheet();

    BackgroundSettingsSheet *openSheet()
    {
        host.resize(900, 700);
        host.show();
        // The sheet takes over the presenter, but the profile, background and key-mode objects
        // stay with `app`, so a test can read there what a click changed.
        auto *made = new BackgroundSettingsSheet(
            std::make_unique<BackgroundSettingsPresenter>(app.keyProfile, app.background, app.fnKeyMode), &host);
        made->open();
        return made;
    }
    // Searches all levels below the current sheet. A wrong name and a wrong type both end in the
    // exception, so callers get a reference that is never null.
    template <class T = QWidget> T &find(const QString &name)
    {
        T *widget = sheet->findChild<T *>(name);
        if (!widget)
            throw std::runtime_error("no widget " + name.toStdString());
        return *widget;
    }
    void click(const QString &name)
    {
        QWidget &widget = find(name);
        QTest::mouseClick(&widget, Qt::LeftButton, {}, widget.rect().center());
    }
    bool switchOn(const QString &name) { return find<ToggleSwitch>(name).isChecked(); }
    QString status() { return find<QLabel>(u"statusText"_s).text(); }
};

TEST(BackgroundSettingsSheet, IsAWindowModalSheetOfFixedSizeOnTheKeyboardTab)
{
    SheetFixture f;
    EXPECT_EQ(f.sheet->windowModality(), Qt::WindowModal);
    EXPECT_EQ(f.sheet->size(), QSize(560, 530));
    EXPECT_TRUE(f.sheet->isVisible());
    EXPECT_EQ(f.find<QLabel>(u"headerTitle"_s).text(), u"Keyboard Flexibility & Controls"_s);
    EXPECT_TRUE(f.find(u"keyboardFlexibilitySection"_s).isVisible());
    EXPECT_FALSE(f.find(u"backgroundAndStartupSection"_s).isVisible());
    EXPECT_EQ(f.status(), u"All Custom Keys Active (F1–F12 + Other Keys)"_s);
    EXPECT_EQ(f.find<QLabel>(u"headerTitle"_s).textFormat(), Qt::PlainText);
}

// The restore count runs 1, 1, 2, 2, 2: master off and function keys off add one each, while
// turning master on, other keys off or both groups on adds none.
TEST(BackgroundSettingsSheet, ClickingTheSwitchesWritesTheStoreAndRestoresOnlyWhenTurningMasterOrFunctionKeysOff)
{
    SheetFixture f;
    // The trace keeps growing through the test, so the expected counts are running totals, not the
    // writes since the last click.
    const sim::SimTrace &trace = f.world.sys.trace;
    KeyProfile &store = f.app.keyProfile;

    f.click(u"masterSwitch"_s);
    EXPECT_FALSE(store.isInterceptionEnabled());
    EXPECT_EQ(restoreCount(trace), 1);
    EXPECT_FALSE(f.find(u"functionKeysSwitch"_s).isEnabled());
    EXPECT_EQ(f.status(), u"Tobrin Deactivated • Apple Factory Defaults Active"_s);

    // A locked group switch does not move.
    f.click(u"functionKeysSwitch"_s);
    EXPECT_TRUE(store.isFunctionKeysEnabled());
    EXPECT_TRUE(f.switchOn(u"functionKeysSwitch"_s));

    f.click(u"masterSwitch"_s);
    EXPECT_TRUE(store.isInterceptionEnabled());
    EXPECT_EQ(restoreCount(trace), 1);

    f.click(u"functionKeysSwitch"_s);
    EXPECT_FALSE(store.isFunctionKeysEnabled());
    EXPECT_EQ(restoreCount(trace), 2);

    f.click(u"otherKeysSwitch"_s);
    EXPECT_FALSE(store.isOtherKeysEnabled());
    EXPECT_EQ(restoreCount(trace), 2);
    // Master is on again here, so this text comes from both groups being off.
    EXPECT_EQ(f.status(), u"All Portions Deactivated • Apple Factory Defaults Active"_s);

    f.click(u"otherKeysSwitch"_s);
    f.click(u"functionKeysSwitch"_s);
    EXPECT_TRUE(store.isOtherKeysEnabled());
    EXPECT_TRUE(store.isFunctionKeysEnabled());
    EXPECT_EQ(restoreCount(trace), 2);
}

TEST(BackgroundSettingsSheet, FollowsTheTrayMenuAtOnce)
{
    // No event loop runs between a menu choice and its check, so the sheet has to update within
    // the choose() call itself.
    SheetFixture f;
    f.app.menu.choose(u"otherKeys"_s);
    EXPECT_FALSE(f.switchOn(u"otherKeysSwitch"_s));
    EXPECT_EQ(f.status(), u"Function Keys (F1–F12) Active • Other Keys Deactivated"_s);
    f.app.menu.choose(u"master"_s);
    EXPECT_FALSE(f.switchOn(u"masterSwitch"_s));
    EXPECT_EQ(f.find<SettingsToggleCard>(u"otherKeysCard"_s).badges().last().text, u"MASTER OFF"_s);
}

TEST(BackgroundSettingsSheet, StartupTabShowsTheDockChoiceOnlyWhileOpeningAtStartup)
{
    SheetFixture f;
    f.click(u"startupTab"_s);
    EXPECT_EQ(f.find<QLabel>(u"headerTitle"_s).text(), u"Background & Startup Settings"_s);
    EXPECT_TRUE(f.find(u"backgroundAndStartupSection"_s).isVisible());
    EXPECT_FALSE(f.find(u"keyboardFlexibilitySection"_s).isVisible());
    // The rest of the test relies on this starting value: the switch click further down is meant
    // to turn the setting off.
    ASSERT_TRUE(f.app.background.openAtStartup());
    EXPECT_TRUE(f.find(u"startupDockBehaviorSection"_s).isVisible());

    f.click(u"dockMode.showInDock"_s);
    EXPECT_EQ(f.app.background.startupDockMode(), StartupDockMode::showInDock);
    EXPECT_TRUE(f.find<DockModeCardButton>(u"dockMode.showInDock"_s).card().selected);
    EXPECT_EQ(f.status(), u"Standard Dock Mode Active"_s);

    f.click(u"openAtStartupSwitch"_s);
    EXPECT_FALSE(f.app.background.openAtStartup());
    EXPECT_FALSE(f.find(u"startupDockBehaviorSection"_s).isVisible());
    f.app.menu.choose(u"openAtStartup"_s);
    EXPECT_TRUE(f.find(u"startupDockBehaviorSection"_s).isVisible());
    EXPECT_TRUE(f.switchOn(u"openAtStartupSwitch"_s));
}

TEST(BackgroundSettingsSheet, DoneClosesAndTheNextSheetOpensOnTheKeyboardTab)
{
    SheetFixture f;
    f.click(u"startupTab"_s);
    f.click(u"doneButton"_s);
    EXPECT_FALSE(f.sheet->isVisible());
    EXPECT_EQ(f.sheet->result(), QDialog::Accepted);
    // Done only hid the sheet, which is why its result could still be read. It is deleted here,
    // and `sheet` is reassigned because find() and click() go through that pointer.
    delete f.sheet;
    f.sheet = f.openSheet();
    EXPECT_EQ(f.sheet->presenter().selectedTab(), SettingsTab::keyboardFlexibility);
    EXPECT_TRUE(f.find(u"keyboardFlexibilitySection"_s).isVisible());
    f.click(u"closeButton"_s);
    EXPECT_FALSE(f.sheet->isVisible());
}

// Whether some pixel of the picture is near white: a title drawn in white.
bool hasWhiteText(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // All three channels must exceed 200, so a bright but coloured pixel such as (60, 220,
            // 200) does not count.
            if (c.red() > 200 && c.green() > 200 && c.blue() > 200)
                return true;
        }
    }
    return false;
}

TEST(BackgroundSettingsSheet, ModeCardTextsAreLightOnTheDarkCard)
{
    SheetFixture f;
    f.click(u"startupTab"_s);
    // The object name is built from the raw value, so a mode without a card makes find() throw.
    for (StartupDockMode mode : allCases<StartupDockMode>()) {
        SCOPED_TRACE(rawValue(mode).toStdString());
        EXPECT_TRUE(hasWhiteText(f.find(u"dockMode."_s + rawValue(mode)).grab().toImage()));
    }
}

TEST(BackgroundSettingsSheet, TheSelectedTabIsPaintedInTheAccent)
{
    SheetFixture f;
    const QImage selected = f.find(u"keyboardTab"_s).grab().toImage();
    const QImage plain = f.find(u"startupTab"_s).grab().toImage();
    // One pixel near the left edge at half height stands for the tab's fill; the bounds ask for
    // strong green with little red.
    const QColor accent = selected.pixelColor(4, selected.height() / 2);
    EXPECT_GT(accent.green(), 180);
    EXPECT_LT(accent.red(), 60);
    EXPECT_LT(plain.pixelColor(4, plain.height() / 2).green(), 100);
}

} // namespace
} // namespace tobrin::test
