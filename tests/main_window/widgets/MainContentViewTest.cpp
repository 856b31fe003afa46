#include "Tobrin/main_window/widgets/MainContentView.h"

#include "Tobrin/app/settings/widgets/BackgroundSettingsSheet.h"
#include "Tobrin/configuration_views/ActionPickerPresenter.h"
#include "Tobrin/configuration_views/ShortcutRecorder.h"
#include "Tobrin/configuration_views/widgets/ActionPickerView.h"
#include "Tobrin/configuration_views/widgets/ShortcutRecorderView.h"
#include "Tobrin/main_window/MainContentPresenter.h"
#include "Tobrin/main_window/widgets/AddAppSheet.h"
#include "Tobrin/main_window/widgets/FooterBar.h"
#include "Tobrin/main_window/widgets/HeaderBar.h"
#include "Tobrin/main_window/widgets/MasterSwitchChip.h"
#include "Tobrin/main_window/widgets/PermissionBanner.h"
#include "Tobrin/main_window/widgets/PickerPanel.h"
#include "Tobrin/main_window/widgets/ProfileDockWidget.h"
#include "Tobrin/model/AppProfile.h"
#include "Tobrin/studio_keyboard/KeyboardModel.h"
#include "Tobrin/studio_keyboard/StudioKey.h"
#include "Tobrin/studio_keyboard/widgets/MacBookAirKeyboardView.h"
#include "Tobrin/view_kit/widgets/ChipButton.h"
#include "Tobrin/view_kit/widgets/DrawnTextLog.h"
#include "Tobrin/view_kit/widgets/FocusRing.h"
#include "Tobrin/view_kit/widgets/PlainToolTip.h"
#include "Tobrin/view_kit/widgets/TextWidths.h"
#include "Tobrin/view_kit/widgets/ToggleSwitch.h"
#include "common/NamedChild.h"
#include "configuration_views/widgets/PickerParts.h"
#include "main_window/MainWindowWorld.h"

#include <QApplication>
#include <QDialog>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace tobrin::test {

namespace {

struct ViewFixture : MainWindowWorld {
    ViewFixture()
        : view(studio)
    {
        view.resize(MainContentPresenter::idealSize);
        view.show();
    }
    MainContentView view;
};

void click(QWidget *widget, QPointF at = {})
{
    ASSERT_NE(widget, nullptr);
    const QPoint point = at.isNull() ? widget->rect().center() : at.toPoint();
    QTest::mouseClick(widget, Qt::LeftButton, {}, point);
}

// The actions a list of the picker shows, in order.
QList<KeyAction> shownActions(const PickerSectionWidget &section)
{
    QList<KeyAction> actions;
    for (const PickerEntryWidget *entry : section.entries())
        actions.append(entry->action());
    return actions;
}

// Whether the widget drew the text the last time it painted.
bool drew(const DrawnTextLog &log, const QWidget &widget, const QString &text)
{
    return std::ranges::any_of(
        log.entries(), [&](const DrawnTextLog::Entry &e) { return e.widget == &widget && e.text == text; });
}

} // namespace

TEST(MainContentView, OnePickerFollowsTheSelectedKeyUntilItCloses)
{
    ViewFixture f;
    PickerPanel &panel = *namedChild<PickerPanel>(f.view, u"pickerPanel"_s);
    // F4 is selected at start, so its picker stands beside the keyboard.
    ASSERT_TRUE(panel.picker());
    EXPECT_TRUE(panel.isVisible());
    EXPECT_EQ(panel.picker()->presenter().key(), FKey::f4);

    // Another key keeps the same picker and its search.
    panel.picker()->presenter().setSearchText(u"snap"_s);
    f.studio.content().selection().toggle(FKey::capsLock);
    EXPECT_EQ(panel.picker()->presenter().key(), FKey::capsLock);
    EXPECT_EQ(panel.picker()->presenter().searchText(), u"snap"_s);
    // A profile switch keeps it too.
    f.app.keyProfile.setCurrentProfile(AppProfile::safari());
    EXPECT_EQ(panel.picker()->presenter().searchText(), u"snap"_s);

    // The selected key again closes it.
    f.studio.content().selection().toggle(FKey::capsLock);
    EXPECT_FALSE(panel.picker());
    EXPECT_FALSE(panel.isVisible());

    // Its own close button closes it once the press is over; the next one starts afresh.
    f.studio.content().selection().toggle(FKey::f1);
    panel.picker()->presenter().setSearchText(u"snap"_s);
    namedChild<ChipButton>(*panel.picker(), u"closeButton"_s)->click();
    f.world.sys.scheduler.runDue();
    EXPECT_FALSE(f.studio.content().selection().key());
    EXPECT_FALSE(panel.picker());
    f.studio.content().selection().toggle(FKey::f1);
    EXPECT_EQ(panel.picker()->presenter().searchText(), QString());
    EXPECT_GE(f.view.minimumWidth(), 1180);
}

TEST(MainContentView, TheDrawnKeyboardAndTheWindowShareOneSelection)
{
    ViewFixture f;
    auto *keyboard = qobject_cast<MacBookAirKeyboardView *>(namedChild<QWidget>(f.view, u"keyboard"_s));
    ASSERT_NE(keyboard, nullptr);
    EXPECT_EQ(keyboard->model().selectedKey(), FKey::f4);
    const auto click = [&](QStringView id) {
        const auto index = studioKeyIndex(id);
        ASSERT_TRUE(index);
        QTest::mouseClick(keyboard, Qt::LeftButton, {}, keyboard->keyRect(*index).center().toPoint());
    };

    // A click on the selected key clears the selection and closes the picker; another key opens it.
    click(u"F4");
    EXPECT_FALSE(f.studio.content().selection().key());
    EXPECT_FALSE(namedChild<PickerPanel>(f.view, u"pickerPanel"_s)->isVisible());
    click(u"F5");
    EXPECT_EQ(f.studio.content().selection().key(), FKey::f5);
    EXPECT_TRUE(namedChild<PickerPanel>(f.view, u"pickerPanel"_s)->isVisible());
    // A key that is not customizable selects nothing.
    click(u"Q");
    EXPECT_EQ(f.studio.content().selection().key(), FKey::f5);

    // The picker's close shows on the keyboard.
    f.studio.content().selection().clear();
    EXPECT_FALSE(keyboard->model().selectedKey());
}

TEST(MainContentView, ButtonsOpenTheSheetsAndTheMasterSwitchWrites)
{
    ViewFixture f;

    click(namedChild<ChipButton>(*namedChild<HeaderBar>(f.view, u"header"_s), u"settings"_s));
    ASSERT_NE(f.view.findChild<BackgroundSettingsSheet *>(u"backgroundSettingsSheet"_s), nullptr);
    EXPECT_TRUE(f.studio.content().showBackgroundSettings());
    // A click while the sheet is shown changes nothing.
    click(namedChild<ChipButton>(f.view, u"footerBackgroundMode"_s));
    f.view.findChild<BackgroundSettingsSheet *>(u"backgroundSettingsSheet"_s)->reject();
    EXPECT_FALSE(f.studio.content().showBackgroundSettings());

    ProfileDockWidget *dock = namedChild<ProfileDockWidget>(f.view, u"profileDock"_s);
    click(dock, dock->addButtonRect().center());
    ASSERT_NE(qobject_cast<AddAppSheet *>(f.view.findChild<QDialog *>(u"addAppSheet"_s)), nullptr);
    EXPECT_TRUE(f.studio.content().showAddAppSheet());
    f.view.findChild<QDialog *>(u"addAppSheet"_s)->reject();
    EXPECT_FALSE(f.studio.content().showAddAppSheet());

    click(dock, dock->pillRect(u"xcode"_s).center());
    EXPECT_EQ(f.app.keyProfile.currentProfile().id(), u"xcode"_s);

    click(namedChild<ToggleSwitch>(*namedChild<HeaderBar>(f.view, u"header"_s), u"masterSwitch"_s));
    EXPECT_FALSE(f.app.keyProfile.isInterceptionEnabled());
    f.app.keyProfile.setInterceptionEnabled(true);
    EXPECT_TRUE(namedChild<ToggleSwitch>(*namedChild<HeaderBar>(f.view, u"header"_s), u"masterSwitch"_s)->isChecked());

    // Nothing to reset: the button takes no click.
    EXPECT_FALSE(namedChild<ChipButton>(*namedChild<HeaderBar>(f.view, u"header"_s), u"resetProfile"_s)->isEnabled());
}

// Space and Return act only on a control the user chose, with Tab or a click; otherwise typing reaches the drawn
// keyboard, also after Qt moves the focus on from a control that went away.
TEST(MainContentView, TypingReachesOnlyAControlTheUserChose)
{
    ViewFixture f;
    f.view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f.view));
    QWidget *keyboard = namedChild<QWidget>(f.view, u"keyboard"_s);
    auto *ring = namedChild<FocusRing>(f.view, u"focusRing"_s);
    EXPECT_EQ(QApplication::focusWidget(), keyboard);
    EXPECT_FALSE(ring->isVisible());
    for (const Qt::Key key : { Qt::Key_Space, Qt::Key_Return })
        QTest::keyClick(QApplication::focusWidget(), key);
    EXPECT_TRUE(f.app.keyProfile.isInterceptionEnabled());

    // Tab reaches a control, which shows its ring.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QWidget *chosen = QApplication::focusWidget();
    ASSERT_NE(chosen, keyboard);
    EXPECT_TRUE(ring->isVisible());
    EXPECT_EQ(ring->target(), chosen);

    // Hidden, or disabled, it hands the focus back to the keyboard, not to the next control.
    chosen->hide();
    EXPECT_EQ(QApplication::focusWidget(), keyboard);
    EXPECT_FALSE(ring->isVisible());
    chosen->show();
    QTest::keyClick(keyboard, Qt::Key_Tab);
    chosen = QApplication::focusWidget();
    ASSERT_NE(chosen, keyboard);
    chosen->setEnabled(false);
    EXPECT_EQ(QApplication::focusWidget(), keyboard);
    chosen->setEnabled(true);

    // Tabbing back to the master switch in the header, Space turns it off: the user chose it.
    auto *master = namedChild<ToggleSwitch>(f.view, u"masterSwitch"_s);
    for (int i = 0; i < 20 && QApplication::focusWidget() != master; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(QApplication::focusWidget(), master);
    QTest::keyClick(master, Qt::Key_Space);
    EXPECT_FALSE(f.app.keyProfile.isInterceptionEnabled());
}

// Keys typed in a sheet are the sheet's: a recording in the picker behind it ends as the sheet opens.
TEST(MainContentView, ASheetEndsTheRecordingBehindIt)
{
    for (const bool addAppSheet : { true, false }) {
        SCOPED_TRACE(addAppSheet);
        ViewFixture f;
        f.app.keyProfile.setAction(KeyAction::keyboardShortcut, FKey::f4);
        QApplication::processEvents();
        auto *recorder = f.view.findChild<ShortcutRecorderView *>();
        ASSERT_NE(recorder, nullptr);
        click(namedChild<ChipButton>(*recorder, u"sequenceButton"_s));
        ASSERT_TRUE(recorder->recorder().isRecording());
        if (addAppSheet)
            f.studio.content().setShowAddAppSheet(true);
        else
            f.studio.content().setShowBackgroundSettings(true);
        EXPECT_FALSE(recorder->recorder().isRecording());
        f.view.findChild<QDialog *>()->reject();
    }
}

TEST(MainContentView, BannerShowsWhileThePermissionIsMissing)
{
    ViewFixture f;
    f.world.sys.accessibility.setTrusted(false);
    f.app.eventTap.start();
    EXPECT_TRUE(namedChild<PermissionBanner>(f.view, u"permissionBanner"_s)->isVisible());
    f.world.sys.accessibility.setTrusted(true);
    f.app.eventTap.start();
    EXPECT_FALSE(namedChild<PermissionBanner>(f.view, u"permissionBanner"_s)->isVisible());
}

TEST(PlainToolTip, OutsideTextIsNeverReadAsMarkup)
{
    EXPECT_EQ(plainToolTip(u"<b>Safari</b> & co"_s), u"<qt>&lt;b&gt;Safari&lt;/b&gt; &amp; co</qt>"_s);
    EXPECT_EQ(plainToolTip({}), QString());
}

// A bound press while the window is hidden: its key lights, its use is counted and its status shows. The hidden
// window does nothing about it, and shows all of it when it comes back.
TEST(MainContentView, AHiddenWindowWaitsAndShowsWhatChangedWhenItComesBack)
{
    ViewFixture f;
    auto &keyboard = *f.view.findChild<MacBookAirKeyboardView *>();
    auto &status = *namedChild<QWidget>(f.view, u"statusSection"_s);
    ActionPickerView &picker = *namedChild<PickerPanel>(f.view, u"pickerPanel"_s)->picker();
    PickerSectionWidget &frequent = pickerSection(picker, PickerSection::frequentlyUsed);
    const QList<KeyAction> listed = shownActions(frequent);
    ASSERT_FALSE(listed.contains(KeyAction::calculator));
    const QRectF f7 = keyboard.keyRect(*studioKeyIndex(u"F7"));
    const QColor dark = keyboard.grab().toImage().pixelColor(QPointF(f7.left() + 5.0, f7.center().y()).toPoint());

    f.view.hide();
    // A text this process has not measured before, also when the test runs again.
    static int run = 0;
    const QString statusText = u"Calculator, from a hidden window %1"_s.arg(++run);
    const int measured = TextWidths::measured();
    f.tactile.triggerKeyPress(u"F7"_s, false);
    for (int use = 0; use < 50; ++use)
        f.app.usage.recordUsage(KeyAction::calculator);
    f.app.statusLine.show(statusText);
    QCoreApplication::processEvents();
    EXPECT_EQ(TextWidths::measured(), measured) << "a hidden status section measured its texts";
    EXPECT_EQ(shownActions(frequent), listed) << "a hidden picker rebuilt its list";

    DrawnTextLog log;
    f.view.show();
    EXPECT_EQ(shownActions(frequent).value(0), KeyAction::calculator);
    const QImage shown = f.view.grab().toImage();
    EXPECT_TRUE(drew(log, status, statusText));
    const QPoint lit = keyboard.mapTo(&f.view, QPointF(f7.left() + 5.0, f7.center().y()).toPoint());
    EXPECT_NE(shown.pixelColor(lit), dark) << "the key pressed while hidden is not drawn pressed";
}

TEST(MainContentView, AStatusMeasuresOnlyItsOwnNewText)
{
    ViewFixture f;
    QCoreApplication::processEvents();
    // Texts this process has not measured before, also when the test runs again.
    static int run = 0;
    ++run;
    const QString first = u"A status never shown before, %1"_s.arg(run);
    const QString second = u"Another status never shown before, %1"_s.arg(run);
    f.app.statusLine.show(first);
    const int measured = TextWidths::measured();
    // The counts row and the separators are measured already; a new status measures its text once, and a status
    // shown again measures nothing.
    f.app.statusLine.show(second);
    f.view.grab();
    EXPECT_EQ(TextWidths::measured(), measured + 1);
    f.app.statusLine.show(first);
    f.view.grab();
    EXPECT_EQ(TextWidths::measured(), measured + 1);
}

} // namespace tobrin::test
