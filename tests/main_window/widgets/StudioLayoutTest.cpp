// Every view at the sizes a screen allows: nothing a person needs is cut off, hidden behind another control, or
// pushed out of its window.

#include "Tobrin/app/settings/widgets/BackgroundSettingsSheet.h"
#include "Tobrin/configuration_views/widgets/ActionPickerView.h"
#include "Tobrin/main_window/MainContentPresenter.h"
#include "Tobrin/main_window/ProfileDockPresenter.h"
#include "Tobrin/main_window/widgets/AddAppSheet.h"
#include "Tobrin/main_window/widgets/HeaderBar.h"
#include "Tobrin/main_window/widgets/MainContentView.h"
#include "Tobrin/main_window/widgets/MasterSwitchChip.h"
#include "Tobrin/main_window/widgets/PickerPanel.h"
#include "Tobrin/main_window/widgets/ProfileDockWidget.h"
#include "Tobrin/main_window/widgets/StatusSectionWidget.h"
#include "Tobrin/model/CustomShortcut.h"
#include "Tobrin/studio_keyboard/KeyboardModel.h"
#include "Tobrin/studio_keyboard/widgets/MacBookAirKeyboardView.h"
#include "Tobrin/view_kit/widgets/BadgeWidget.h"
#include "Tobrin/view_kit/widgets/ChipButton.h"
#include "Tobrin/view_kit/widgets/ToggleSwitch.h"
#include "Tobrin/view_kit/widgets/WidgetVisibility.h"
#include "common/ApplicationsWorld.h"
#include "common/NamedChild.h"
#include "main_window/MainWindowWorld.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollArea>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace tobrin::test {

namespace {

// Handling one event can post another, as when a resized parent lays out its children in turn, so
// a single pass may stop halfway. The fixed number of rounds also ends when something keeps
// posting events, where waiting for an empty queue would hang.
void settle()
{
    for (int round = 0; round < 16; ++round)
        QApplication::processEvents();
}

// Falls back to the class name, so that a fault in an unnamed widget or an unnamed parent can
// still be traced in the failure text.
QString nameOf(const QWidget &widget)
{
    return widget.objectName().isEmpty() ? QString::fromLatin1(widget.metaObject()->className()) : widget.objectName();
}

// Whether the widget is a scroll area's viewport: what it holds may scroll out of it.
bool isViewport(const QWidget &widget)
{
    const auto *area = qobject_cast<const QAbstractScrollArea *>(widget.parentWidget());
    return area && area->viewport() == &widget;
}

// A control or text that is its own thing on screen, as opposed to a plain holder.
bool isElement(const QWidget &widget)
{
    // Qt gives its internal helper widgets names that start with "qt_", such as a scroll area's
    // viewport. They are holders, not controls of the studio.
    return !widget.objectName().isEmpty() && !widget.objectName().startsWith(u"qt_");
}

// What of the window's named elements a person could not see whole: each lies inside its parents and the window
// (up to a scroll area, whose content scrolls), no two named siblings overlap, a scroll area that does not scroll
// sideways is never narrower than its content, a chip shows its whole text or its symbol alone, and the dock's
// pills and buttons lie inside it.
QStringList layoutFaults(const QWidget &window)
{
    QStringList faults;
    for (const QWidget *widget : window.findChildren<const QWidget *>()) {
        // findChildren also returns dialogs and menus parented to this window, together with their
        // contents. Those are windows of their own with their own coordinates, so they are left
        // out here and a sheet is checked by passing it in as the window.
        if (!widget->isVisible() || widget->isWindow() || widget->window() != &window)
            continue;
        if (isElement(*widget)) {
            // Climbs from the direct parent to the window, because a widget can fit its parent
            // while a holder further up cuts both. Only the nearest parent that cuts it is
            // reported, so one misplaced control does not repeat for each level.
            for (const QWidget *parent = widget->parentWidget(); parent; parent = parent->parentWidget()) {
                // Stops before the viewport itself is tested: content that lies outside it can be
                // scrolled into view. Holders between the widget and the viewport have been tested
                // by then.
                if (isViewport(*parent))
                    break;
                // The widget's rectangle in this parent's coordinates. A button 100 wide at x 350
                // in a parent 400 wide covers 350 to 449 and is reported as cut.
                const QRect inParent(widget->mapTo(parent, QPoint(0, 0)), widget->size());
                if (!parent->rect().contains(inParent)) {
                    faults.append(u"%1 %2 is cut by %3 %4"_s.arg(nameOf(*widget),
                        QString::fromLatin1("(%1,%2 %3x%4)")
                            .arg(inParent.x())
                            .arg(inParent.y())
                            .arg(inParent.width())
                            .arg(inParent.height()),
                        nameOf(*parent), QString::fromLatin1("%1x%2").arg(parent->width()).arg(parent->height())));
                    break;
                }
                // A sheet is a window that still has a parent widget, so the climb has to end here
                // or its controls would be measured against the window behind it.
                if (parent == &window)
                    break;
            }
            if (widget->width() <= 0 || widget->height() <= 0)
                faults.append(u"%1 has no size"_s.arg(nameOf(*widget)));
        }
        // A compact chip is narrow on purpose and is skipped. The added 1 forgives a pixel of
        // rounding, here and in the two width checks below: with a hint of 120, a width of 119
        // passes and 118 is a fault.
        if (const auto *chip = qobject_cast<const ChipButton *>(widget);
            chip && !chip->isCompact() && chip->width() + 1 < chip->sizeHint().width())
            faults.append(u"%1 shows its text cut (%2 of %3)"_s.arg(nameOf(*chip))
                              .arg(chip->width())
                              .arg(chip->sizeHint().width()));
        // A widget that keeps its natural width, given less, has its text or drawing cut.
        if (widget->sizePolicy().horizontalPolicy() == QSizePolicy::Fixed && widget->sizeHint().isValid()
            && widget->width() + 1 < widget->sizeHint().width())
            faults.append(u"%1 is squeezed (%2 of %3)"_s.arg(nameOf(*widget))
                              .arg(widget->width())
                              .arg(widget->sizeHint().width()));
        // A one-line label narrower than its text shows it cut without an ellipsis.
        if (const auto *label = qobject_cast<const QLabel *>(widget);
            label && !label->wordWrap() && label->width() + 1 < label->sizeHint().width())
            faults.append(u"%1 shows its text cut (%2 of %3)"_s.arg(nameOf(*label))
                              .arg(label->width())
                              .arg(label->sizeHint().width()));
        // With the horizontal bar switched off there is no bar to bring the overhanging part into
        // view, so wider content counts as cut. An area without a content widget has nothing to
        // compare.
        if (const auto *area = qobject_cast<const QScrollArea *>(widget); area && area->widget()
            && area->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff
            && area->widget()->width() > area->viewport()->width())
            faults.append(u"%1 holds content wider than itself (%2 > %3)"_s.arg(nameOf(*area))
                              .arg(area->widget()->width())
                              .arg(area->viewport()->width()));
        // Compares the direct children of this widget, whose geometries share one coordinate
        // system. Children that let the mouse through are left out: they can lie over a control
        // without taking its clicks.
        QList<const QWidget *> siblings;
        for (const QObject *object : widget->children()) {
            const auto *child = qobject_cast<const QWidget *>(object);
            if (child && child->isVisible() && !child->isWindow() && isElement(*child)
                && !child->testAttribute(Qt::WA_TransparentForMouseEvents))
                siblings.append(child);
        }
        // Starting j after i tests each pair once and never a widget against itself. Rectangles
        // that merely touch do not intersect: one covering x 0 to 9 and a neighbour starting at 10
        // are fine.
        for (qsizetype i = 0; i < siblings.size(); ++i) {
            for (qsizetype j = i + 1; j < siblings.size(); ++j) {
                if (siblings.at(i)->geometry().intersects(siblings.at(j)->geometry()))
                    faults.append(u"%1 overlaps %2"_s.arg(nameOf(*siblings.at(i)), nameOf(*siblings.at(j))));
            }
        }
    }
    // The dock's buttons are areas it reports as rectangles, not child widgets, so the loop above
    // cannot see them. A null rectangle for the more button means there is none to check.
    if (const auto *dock = window.findChild<const ProfileDockWidget *>(); dock && dock->isVisible()) {
        const QRectF inside = QRectF(dock->rect());
        if (!inside.contains(dock->addButtonRect()))
            faults.append(u"the dock's add button is cut"_s);
        if (!dock->moreButtonRect().isNull() && !inside.contains(dock->moreButtonRect()))
            faults.append(u"the dock's more button is cut"_s);
    }
    return faults;
}

// One fault per line, as a std::string that the test framework prints readably. No faults give an
// empty string, so comparing with "" makes a failure list everything found.
std::string joined(const QStringList &faults) { return faults.join(u"\n"_s).toStdString(); }

// One combination of the window's size and state, kept together so that a failure can name it.
struct StudioCase {
    QSize size;
    int addedProfiles;
    bool pickerOpen;
    bool masterOn;
};

// Text for the failure trace, for example "1900x1000, 3 added, picker open, master on".
std::string describe(const StudioCase &c)
{
    return QString::fromLatin1("%1x%2, %3 added, picker %4, master %5")
        .arg(c.size.width())
        .arg(c.size.height())
        .arg(c.addedProfiles)
        .arg(QLatin1StringView(c.pickerOpen ? "open" : "closed"))
        .arg(QLatin1StringView(c.masterOn ? "on" : "off"))
        .toStdString();
}

// The whole studio window on a simulated machine. The base is built before the view and destroyed
// after it, so the presenters the view works on outlive it. Within a test, studio.studio is the
// base's presenters and studio.view the window's content.
struct Studio : MainWindowWorld {
    explicit Studio(QSize size)
        : view(studio)
    {
        view.resize(size);
        view.show();
        settle();
    }

    // The names repeat after eight, but the identifier takes the running number, so a ninth
    // profile would be a second "Firefox" with the identifier org.example.app8. The last profile
    // added ends up as the current one.
    void addProfiles(int count)
    {
        static const QStringList names { u"Firefox"_s, u"Visual Studio Code"_s, u"LibreOffice Writer"_s, u"GIMP"_s,
            u"Thunderbird Mail"_s, u"Inkscape"_s, u"Blender"_s, u"Audacity"_s };
        for (int i = 0; i < count; ++i)
            app.keyProfile.addAppProfile(names.at(i % names.size()), u"org.example.app%1"_s.arg(i), u"app.fill"_s);
        settle();
    }

    MainContentView view;
};

} // namespace

// Walks three sizes, three profile counts, the picker open or closed and the master switch on or
// off: 3 x 3 x 2 x 2 = 36 windows. Each is built anew, so no layout or setting carries over from
// the case before.
TEST(StudioLayout, EveryElementOfTheStudioWindowIsWholeAtEverySizeAndState)
{
    const QSize sizes[] = { MainContentPresenter::idealSize, MainContentPresenter::minimumSize, QSize(1900, 1000) };
    for (const QSize size : sizes) {
        for (const int added : { 0, 3, 8 }) {
            for (const bool pickerOpen : { true, false }) {
                for (const bool masterOn : { true, false }) {
                    const StudioCase c { size, added, pickerOpen, masterOn };
                    SCOPED_TRACE(describe(c));
                    Studio studio(size);
                    studio.addProfiles(added);
                    studio.app.keyProfile.setInterceptionEnabled(masterOn);
                    // A key is selected from the start, which opens the picker, so only the closed
                    // case needs a step.
                    if (!pickerOpen)
                        studio.studio.content().selection().clear();
                    settle();
                    // A widget does not shrink below its minimum size, so a window that needs more
                    // room would quietly stay larger. Without this check the faults would be
                    // looked for at a size other than the one named in the trace.
                    ASSERT_EQ(studio.view.size(), size);
                    EXPECT_EQ(joined(layoutFaults(studio.view)), "");

                    // The master switch and the add button can be reached; the active pill is shown.
                    auto *master
                        = namedChild<ToggleSwitch>(*namedChild<HeaderBar>(studio.view, u"header"_s), u"masterSwitch"_s);
                    // The helper returns a reason if the control is hidden. Turning no reason into
                    // an empty string lets a failing comparison carry the reason itself.
                    EXPECT_EQ(WidgetVisibility::hiddenBecause(*master).value_or(QString()), QString());
                    auto &dock = *namedChild<ProfileDockWidget>(studio.view, u"profileDock"_s);
                    // The add button is no widget, so its area within the dock is passed along.
                    EXPECT_EQ(WidgetVisibility::hiddenBecause(dock, dock.addButtonRect().toRect()).value_or(QString()),
                        QString());
                    // Also holds with no profile added, where the current profile is the one the
                    // studio starts with.
                    const QString active = studio.app.keyProfile.currentProfile().id();
                    EXPECT_FALSE(dock.pillRect(active).isNull()) << active.toStdString();
                    EXPECT_FALSE(dock.foldedProfiles().contains(active));
                }
            }
        }
    }
}

// Starts in the tightest window, where a chip may take either form, and then widens that same
// window. This shows that a chip which went compact finds its words again, not only that a wide
// window starts out right.
TEST(StudioLayout, ChipsKeepTheirWholeWordsOrShowTheirSymbolWithTheWordsInTheTooltip)
{
    Studio studio(MainContentPresenter::minimumSize);
    studio.addProfiles(8);
    for (const QString &id : { u"settings"_s, u"backgroundMode"_s, u"backlight"_s }) {
        SCOPED_TRACE(id.toStdString());
        ChipButton &chip = *namedChild<ChipButton>(*namedChild<HeaderBar>(studio.view, u"header"_s), id);
        // The tooltip holds its text escaped for rich text, so the chip's text is escaped before
        // the search. A label such as "A & B" appears there as "A &amp; B".
        if (chip.isCompact())
            EXPECT_TRUE(chip.toolTip().contains(chip.text().toHtmlEscaped())) << chip.toolTip().toStdString();
        else
            EXPECT_GE(chip.width() + 1, chip.sizeHint().width());
    }
    // A wide window shows every chip whole.
    studio.view.resize(1900, 1000);
    settle();
    for (const QString &id : { u"settings"_s, u"backgroundMode"_s, u"backlight"_s })
        EXPECT_FALSE(namedChild<ChipButton>(*namedChild<HeaderBar>(studio.view, u"header"_s), id)->isCompact())
            << id.toStdString();
    // The master switch sits in a chip of another type, so it needs its own check outside the
    // loop.
    EXPECT_FALSE(
        namedChild<MasterSwitchChip>(*namedChild<HeaderBar>(studio.view, u"header"_s), u"master"_s)->isCompact());
}

// Follows a folded profile all the way: it is listed in the menu, chosen there, becomes current,
// and gets a pill in the dock.
TEST(StudioLayout, TheDockFoldsPillsIntoAMenuAndKeepsTheActiveOneShown)
{
    Studio studio(MainContentPresenter::minimumSize);
    studio.addProfiles(8);
    auto &dock = *namedChild<ProfileDockWidget>(studio.view, u"profileDock"_s);
    const QStringList folded = dock.foldedProfiles();
    // Precondition for the rest: if everything fitted, there would be no more button to click and
    // no folded profile to choose.
    ASSERT_FALSE(folded.isEmpty());
    EXPECT_FALSE(dock.moreButtonRect().isNull());

    // The last one added is active (and so shown); choosing a folded one from the menu shows that one instead.
    const QString chosen = folded.first();
    // The menu is looked up after the click that opens it. The click has to return while the menu
    // is open, or the steps below would not run.
    QTest::mouseClick(&dock, Qt::LeftButton, {}, dock.moreButtonRect().center().toPoint());
    auto *foldedMenu = namedChild<QMenu>(dock, u"foldedProfiles"_s);
    // A menu of the dark window is dark too.
    const QImage menu = foldedMenu->grab().toImage();
    // Samples the middle of the menu close to its top edge. qGray runs from 0 for black to 255 for
    // white, so below 64 is the darkest quarter.
    EXPECT_LT(qGray(menu.pixel(menu.width() / 2, 2)), 64);
    // Entries are found by the profile's identifier, which stays unique where two profiles share a
    // display name.
    QAction *entry = foldedMenu->findChild<QAction *>(u"profile:"_s + chosen);
    ASSERT_TRUE(entry);
    // Triggering the action needs no position in the menu, so the test does not depend on where
    // the entry is drawn.
    entry->trigger();
    settle();
    EXPECT_EQ(studio.app.keyProfile.currentProfile().id(), chosen);
    EXPECT_FALSE(dock.pillRect(chosen).isNull());
    EXPECT_FALSE(dock.foldedProfiles().contains(chosen));
    // Choosing the profile folds the pills anew, so the window is checked once more after it.
    EXPECT_EQ(joined(layoutFaults(studio.view)), "");
}

// Measures how the dock spends its width: as many pills as possible, with the remainder split
// evenly between the two ends.
TEST(StudioLayout, AFoldedDockShowsAsManyPillsAsFitInTheMiddleOfItsRoom)
{
    Studio studio(MainContentPresenter::minimumSize);
    studio.addProfiles(8);
    // A second dock on the same profiles, outside the window, so that its width can be set freely
    // instead of by the window's layout. The presenter is declared first and so outlives the
    // widget that uses it.
    ProfileDockPresenter presenter(studio.app.keyProfile, studio.studio.content());
    ProfileDockWidget dock(presenter);
    dock.show();
    const QString active = studio.app.keyProfile.currentProfile().id();
    // Sweeps from the least width the dock asks for to its preferred one. Steps of 7 pixels pass
    // through many different leftovers without trying each width.
    for (int width = dock.minimumSizeHint().width(); width <= dock.sizeHint().width(); width += 7) {
        SCOPED_TRACE(width);
        dock.resize(width, dock.sizeHint().height());
        settle();
        // Starts at the far right and shrinks to the left edge of the leftmost pill. A folded
        // profile has a null rectangle and is skipped, as it would otherwise pull the value to 0.
        double left = width;
        double inactiveWidth = 0.0;
        for (const AppProfile &profile : studio.app.keyProfile.availableProfiles()) {
            const QRectF pill = dock.pillRect(profile.id());
            if (pill.isNull())
                continue;
            left = std::min(left, pill.left());
            // The width of an inactive pill stands for the next one that could have been shown.
            // The active pill is kept out as it may differ. If no inactive pill is shown the value
            // stays 0, and the check on one more pill is skipped.
            if (profile.id() != active)
                inactiveWidth = pill.width();
        }
        // The add button ends the row, so the free room on the right is counted from its right
        // edge.
        const double right = width - dock.addButtonRect().right();
        ASSERT_GE(left, 0.0);
        ASSERT_GE(right, 0.0);
        // Not one more pill (with its spacing of 3) would fit beside the insets of 3 ...
        if (inactiveWidth > 0.0 && !dock.foldedProfiles().isEmpty()) {
            // One more pill needs its own width, 3 for spacing and 3 for each inset. With pills 40
            // wide the limit is 49: 24 free on both ends makes 48 and passes, while 25 on both
            // makes 50 and means a pill was folded needlessly.
            EXPECT_LT(left + right, inactiveWidth + 3.0 + 2.0 * 3.0);
        }
        // ... and what is left over is shared by both ends.
        EXPECT_NEAR(left, right, 1.0);
        // Even at the least width, it is the other profiles that are folded.
        EXPECT_FALSE(dock.pillRect(active).isNull());
    }
}

// Checks both extremes of width, with and without the picker taking room beside the keyboard.
TEST(StudioLayout, TheKeyboardIsCentredAndFitsItsColumn)
{
    for (const bool pickerOpen : { true, false }) {
        for (const QSize size : { MainContentPresenter::minimumSize, QSize(1900, 1000) }) {
            SCOPED_TRACE(pickerOpen);
            SCOPED_TRACE(size.width());
            // Opens at another size and is resized afterwards, so the keyboard must follow a
            // change of its column and not merely be built to fit.
            Studio studio(MainContentPresenter::idealSize);
            if (!pickerOpen)
                studio.studio.content().selection().clear();
            settle();
            studio.view.resize(size);
            settle();
            QWidget &keyboard = *namedChild<QWidget>(studio.view, u"keyboard"_s);
            const QWidget &column = *keyboard.parentWidget();
            // The geometry is relative to the column, as the column is the keyboard's parent.
            const QRect inColumn = keyboard.geometry();
            EXPECT_TRUE(column.rect().contains(inColumn));
            // Compares the gaps on both sides. QRect's right() is the last pixel inside, hence the
            // extra 1: a keyboard 900 wide at x 50 in a column of 1000 has right() 949, so both
            // gaps are 50. A difference of up to 2 is allowed for rounding.
            EXPECT_LE(std::abs((inColumn.left() - 0) - (column.width() - inColumn.right() - 1)), 2)
                << inColumn.left() << " " << column.width();
            // Nothing of its chassis reaches past its own width.
            auto *drawn = qobject_cast<MacBookAirKeyboardView *>(&keyboard);
            ASSERT_TRUE(drawn);
            // The chassis is computed in fractions while the widget has whole pixels, so half a
            // pixel is allowed.
            EXPECT_LE(drawn->model().geometry().chassisRect().width(), keyboard.width() + 0.5);
            // Never narrower than the keyboard as first made, on which every bound key's label keeps its words.
            EXPECT_GE(keyboard.width(), KeyboardGeometry::kInitialContainerWidth);
        }
    }
}

// Takes the positions before any status is shown and compares them afterwards. The room for the
// capsule must therefore be set aside from the start, or the keyboard would jump while someone is
// typing.
TEST(StudioLayout, TheStatusCapsuleComesAndGoesWithoutMovingAnything)
{
    Studio studio(MainContentPresenter::idealSize);
    const QRect keyboard = namedChild<QWidget>(studio.view, u"keyboard"_s)->geometry();
    const QRect status = namedChild<StatusSectionWidget>(studio.view, u"statusSection"_s)->geometry();
    studio.app.statusLine.show(u"Pressed physical F5 → Executing Calculator"_s);
    settle();
    EXPECT_EQ(namedChild<QWidget>(studio.view, u"keyboard"_s)->geometry(), keyboard);
    EXPECT_EQ(namedChild<StatusSectionWidget>(studio.view, u"statusSection"_s)->geometry(), status);
}

// Uses the smallest window, where the picker has the least room, and bindings whose editors need a
// lot of it.
TEST(StudioLayout, ThePickerFitsItsPanelForLongTextsAndTheRecorder)
{
    Studio studio(MainContentPresenter::minimumSize);
    KeyProfile &profile = studio.app.keyProfile;

    // A binding to apply and the key to apply it to. The bind functions refer to the profile and
    // the helper by reference, so they are valid only within this test.
    struct PickerCase {
        const char *name;
        FKey key;
        std::function<void()> bind;
    };
    // Three modifiers on each key make every recorded step long to show. A fresh identifier keeps
    // the steps of a sequence apart.
    const auto shortcut = [](std::uint16_t code, const QString &text) {
        return CustomShortcut { .id = QUuid::createUuid(),
            .command = true,
            .option = true,
            .control = false,
            .shift = true,
            .keyCode = code,
            .keyDisplay = text };
    };
    const PickerCase cases[] = {
        { "three recorded keys", FKey::f6,
            [&] {
                ConfiguredActionFields fields;
                fields.action = KeyAction::keyboardShortcut;
                fields.customShortcuts = { shortcut(0, u"a"_s), shortcut(1, u"s"_s), shortcut(2, u"d"_s) };
                profile.setConfig(ConfiguredAction(fields), FKey::f6);
            } },
        { "a long application name", FKey::f7,
            [&] {
                ConfiguredActionFields fields;
                fields.action = KeyAction::openApplication;
                fields.customAppName = u"A Very Long Application Name That Goes On And On Forever"_s;
                fields.customAppBundleId = u"org.example.long"_s;
                profile.setConfig(ConfiguredAction(fields), FKey::f7);
            } },
        { "the fn key while its group is paused", FKey::fnGlobe,
            [&] {
                // This case is last and the group is not switched on again, so the recording part
                // below also runs with it paused.
                profile.setOtherKeysEnabled(false);
                profile.setAction(KeyAction::clipboardHistory, FKey::fnGlobe);
            } },
    };
    for (const PickerCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The binding is set before the key is selected, so the picker is checked with the editor
        // for that binding.
        c.bind();
        studio.studio.content().selection().select(c.key);
        settle();
        EXPECT_EQ(joined(layoutFaults(studio.view)), "");
    }

    // Recording in the recorder: the banner and its buttons fit too.
    studio.studio.content().selection().select(FKey::f6);
    settle();
    // Fetched once F6 is selected, because the panel holds a picker only while a key is selected.
    // F6 still has its three recorded keys from the first case.
    ActionPickerView &picker = *namedChild<PickerPanel>(studio.view, u"pickerPanel"_s)->picker();
    auto *record = picker.findChild<ChipButton *>(u"recordButton"_s);
    ASSERT_TRUE(record);
    // In the smallest window the button can lie outside the visible part of the picker, so it is
    // scrolled to before the click, as a person would do.
    WidgetVisibility::scrollIntoView(*record, record->rect());
    QTest::mouseClick(record, Qt::LeftButton, {}, record->rect().center());
    settle();
    EXPECT_EQ(joined(layoutFaults(studio.view)), "");
    for (const QString &name : { u"recordButton"_s, u"sequenceButton"_s, u"clearButton"_s }) {
        auto *button = picker.findChild<ChipButton *>(name);
        ASSERT_TRUE(button) << name.toStdString();
        // Which buttons show depends on the state of the recorder. Each must exist, but one that
        // is not shown has no place to check.
        if (!button->isVisible())
            continue;
        // A control further down the picker is reachable by scrolling, so only what still hides it
        // after that counts as a fault.
        WidgetVisibility::scrollIntoView(*button, button->rect());
        EXPECT_EQ(WidgetVisibility::hiddenBecause(*button).value_or(QString()), QString()) << name.toStdString();
    }
}

// Builds the sheet directly as a local object. It is declared after its parent and so destroyed
// first, which takes it off the parent's children; in the other order the parent would delete an
// object on the stack.
TEST(StudioLayout, TheAddApplicationSheetKeepsALongEmptyStateMessageInside)
{
    ApplicationsWorld w;
    w.add(ApplicationsWorld::system, u"xterm.desktop"_s, ApplicationsWorld::entry(u"XTerm"_s));
    QWidget parent;
    parent.resize(MainContentPresenter::idealSize);
    parent.show();
    AddAppSheet sheet(
        std::make_unique<AddAppSheetPresenter>(w.keyProfile, w.sys.applicationFolders, w.sys.scheduler), &parent);
    sheet.show();
    // Lets the queued work of opening run before the typing, so the search acts on a filled list.
    w.sys.scheduler.runDue();
    auto *field = sheet.findChild<QLineEdit *>(u"searchField"_s);
    ASSERT_TRUE(field);
    // Only XTerm is installed, so nothing matches and the message repeats the whole query. With
    // hyphens and no spaces, the query is harder to wrap than ordinary words.
    QTest::keyClicks(field, u"nothing-installed-matches-this-rather-long-query-at-all"_s);
    settle();
    EXPECT_EQ(joined(layoutFaults(sheet)), "");
    // A sheet: no frame, buttons or title of the window manager's, and window-modal.
    EXPECT_TRUE(sheet.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(sheet.windowModality(), Qt::WindowModal);
}

// The world is declared before the sheet and outlives it, since the sheet's presenter comes from
// that world. The sheet itself is checked as the window, so its controls are measured against its
// own edges.
TEST(StudioLayout, TheSettingsSheetIsWholeAndASheet)
{
    MainWindowWorld world;
    QWidget parent;
    parent.resize(MainContentPresenter::idealSize);
    parent.show();
    BackgroundSettingsSheet sheet(world.studio.makeBackgroundSettings(), &parent);
    sheet.show();
    settle();
    EXPECT_EQ(joined(layoutFaults(sheet)), "");
    EXPECT_TRUE(sheet.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(sheet.windowModality(), Qt::WindowModal);
}

} // namespace tobrin::test
