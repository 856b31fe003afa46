/*
 * Drives the picker panel with simulated clicks and key strokes in a shown window, then checks the
 * widgets as well as the profile and executor behind them. Input goes to a widget, the presenter
 * writes the key's record, and the view is brought up to date while events are processed, so the
 * tests call processEvents() before they look. The main concerns are what an update must not
 * disturb: the focus, the cursor, the scroll position and the text of another key. Tests that
 * switch keys first store different records, so a mix-up shows.
 */
#include "Tobrin/configuration_views/widgets/ActionPickerView.h"

#include "Tobrin/configuration_views/ActionList.h"
#include "Tobrin/configuration_views/InstalledApplicationChooser.h"
#include "Tobrin/configuration_views/widgets/ActionRowWidget.h"
#include "Tobrin/configuration_views/widgets/OpenApplicationCard.h"
#include "Tobrin/configuration_views/widgets/OpenApplicationEntry.h"
#include "Tobrin/configuration_views/widgets/PickerSearchBar.h"
#include "Tobrin/configuration_views/widgets/TestActionButton.h"
#include "Tobrin/view_kit/widgets/ChipButton.h"
#include "common/NamedChild.h"
#include "configuration_views/PickerWorld.h"
#include "configuration_views/widgets/PickerParts.h"

#include <QApplication>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace tobrin::test {
namespace {

// The window is a member and the world is the base, so the window and the view inside it are
// destroyed first, while the profile and executor that the presenter uses still exist.
struct ViewFixture : PickerWorld {
    QWidget window;
    ActionPickerView *view = nullptr;

    explicit ViewFixture(FKey key = FKey::f5)
    {
        window.resize(330, 720);
        // The window is the view's parent and deletes it, hence the plain pointer.
        view = new ActionPickerView(makePicker(key), &window);
        view->resize(330, 720);
        window.show();
        // Focus checks such as hasFocus() hold only in an active window, so it is activated and
        // the events are handled before a test begins.
        window.activateWindow();
        QApplication::processEvents();
    }
    // Clicks the middle of the widget and then handles the events, so that the view has caught up
    // when the caller checks it.
    void click(QWidget &widget)
    {
        QTest::mouseClick(&widget, Qt::LeftButton, {}, widget.rect().center());
        QApplication::processEvents();
    }
    ActionRowWidget &row(KeyAction action)
    {
        auto *entry = dynamic_cast<ActionRowWidget *>(view->entryFor(action));
        // A gtest ASSERT can't be used in a function that returns a value, so a missing or
        // different widget ends the test by an exception naming the action.
        if (!entry)
            throw std::runtime_error("no row " + rawValue(action).toStdString());
        return *entry;
    }
};

TEST(ActionPickerView, TypingFiltersTheListWhileTheFieldKeepsFocusAndCursor)
{
    ViewFixture f;
    // The field is looked up once and the reference is used to the end, so it must be the same
    // widget through every change of the results.
    QLineEdit &field = *namedChild<QLineEdit>(*namedChild<PickerSearchBar>(*f.view, u"searchBar"_s), u"searchField"_s);
    field.setFocus();
    QTest::keyClicks(&field, u"snap"_s);
    QApplication::processEvents();
    EXPECT_TRUE(field.hasFocus());
    EXPECT_EQ(field.text(), u"snap"_s);
    EXPECT_EQ(field.cursorPosition(), 4);
    EXPECT_FALSE(pickerSection(*f.view, PickerSection::recommended).isVisible());
    PickerSectionWidget &results = pickerSection(*f.view, PickerSection::searchResults);
    EXPECT_TRUE(results.isVisible());
    QList<KeyAction> shown;
    for (PickerEntryWidget *entry : results.entries())
        shown.append(entry->action());
    // The same entries in the same order as the ranking gives, not just the same set.
    EXPECT_EQ(shown, rankedSearchResults(u"snap"_s));
    EXPECT_TRUE(shown.contains(KeyAction::snapWindowLeft));

    // Editing in the middle keeps the cursor where the edit was.
    field.setCursorPosition(2);
    // The cursor stands between "n" and "a", so Backspace removes the "n" and leaves the cursor at
    // 1. Writing the text back into the field with setText() would move it to the end, at 3.
    QTest::keyClick(&field, Qt::Key_Backspace);
    QApplication::processEvents();
    EXPECT_EQ(field.text(), u"sap"_s);
    EXPECT_EQ(field.cursorPosition(), 1);
    EXPECT_TRUE(field.hasFocus());

    // Typed at cursor 1, this makes "sqqqap", which matches no action, so the empty state appears.
    QTest::keyClicks(&field, u"qqq"_s);
    QApplication::processEvents();
    EXPECT_TRUE(namedChild<QWidget>(*f.view, u"emptySearchState"_s)->isVisible());
    f.click(*namedChild<ChipButton>(*f.view, u"emptyClearSearchButton"_s));
    EXPECT_EQ(field.text(), QString());
    EXPECT_TRUE(pickerSection(*f.view, PickerSection::recommended).isVisible());
    EXPECT_FALSE(namedChild<QWidget>(*f.view, u"emptySearchState"_s)->isVisible());
}

TEST(ActionPickerView, ClickingARowStoresItAndShowsItsTestButton)
{
    ViewFixture f;
    // The row is kept by reference through selecting, testing and resetting, so these must update
    // the widget in place and not replace it.
    ActionRowWidget &calculator = f.row(KeyAction::calculator);
    // The test button exists only while the row is the key's selected action: null here, there
    // after the click, and null again after the reset.
    EXPECT_EQ(calculator.testButton(), nullptr);
    f.click(*namedChild<ActionRowButton>(calculator, u"rowButton"_s));
    EXPECT_EQ(f.profile.actionConfig(FKey::f5).action, KeyAction::calculator);
    EXPECT_TRUE(namedChild<ActionRowButton>(calculator, u"rowButton"_s)->entry().selected);
    ASSERT_NE(calculator.testButton(), nullptr);
    // Reset is enabled only when the key has a setting of its own, which the click on the row has
    // just given it.
    EXPECT_TRUE(namedChild<ChipButton>(*f.view, u"resetButton"_s)->isEnabled());

    f.click(*calculator.testButton());
    EXPECT_EQ(f.executor.runs.size(), 1);
    // The press runs the action once and the same button confirms it by its text.
    EXPECT_EQ(calculator.testButton()->text(), u"✓ Triggered!"_s);

    f.click(*namedChild<ChipButton>(*f.view, u"resetButton"_s));
    EXPECT_FALSE(f.profile.isCustomized(FKey::f5));
    EXPECT_EQ(calculator.testButton(), nullptr);
    EXPECT_FALSE(namedChild<ChipButton>(*f.view, u"resetButton"_s)->isEnabled());
}

TEST(ActionPickerView, CollapsingASectionHidesItsEntriesAndSearchScrollsToTheTop)
{
    ViewFixture f;
    PickerSectionWidget &other = pickerSection(*f.view, PickerSection::otherActions);
    f.click(*namedChild<SectionHeaderButton>(other, u"sectionHeader.otherActions"_s));
    EXPECT_FALSE(namedChild<QWidget>(other, u"entries.otherActions"_s)->isVisible());
    // The second click on the same header opens the section again.
    f.click(*namedChild<SectionHeaderButton>(other, u"sectionHeader.otherActions"_s));
    EXPECT_TRUE(namedChild<QWidget>(other, u"entries.otherActions"_s)->isVisible());

    QScrollBar &bar = *pickerList(*f.view).verticalScrollBar();
    // Without room to scroll, the bar would stand at 0 anyway and the last check would prove
    // nothing.
    ASSERT_GT(bar.maximum(), 0);
    bar.setValue(bar.maximum());
    // One letter is enough to start a search, and the list must jump from its end to the top,
    // where the results begin.
    QTest::keyClicks(
        namedChild<QLineEdit>(*namedChild<PickerSearchBar>(*f.view, u"searchBar"_s), u"searchField"_s), u"c"_s);
    QApplication::processEvents();
    EXPECT_EQ(bar.value(), 0);
}

TEST(ActionPickerView, TheOpenApplicationCardFollowsThePickersKeyAndTestsThroughThePicker)
{
    PickerWorld w;
    QWidget window;
    window.resize(330, 720);
    // Passing application folders gives the presenter a chooser, so applications() can be
    // dereferenced below. The window is declared after the world and therefore goes first.
    auto *view
        = new ActionPickerView(w.makePicker(FKey::f5, { .applicationFolders = &w.sys.applicationFolders }), &window);
    InstalledApplicationChooser &chooser = *view->presenter().applications();
    view->resize(330, 720);
    window.show();
    QApplication::processEvents();
    // The chooser keeps a key of its own, which must start as the picker's key and follow it at
    // each switch.
    EXPECT_EQ(chooser.key(), FKey::f5);

    auto *entry = dynamic_cast<OpenApplicationEntry *>(view->entryFor(KeyAction::openApplication));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->testButton(), nullptr);
    // Clicking this button selects the action for the key, which in turn brings up the test
    // button.
    QAbstractButton &header = entry->selectButton();
    QTest::mouseClick(&header, Qt::LeftButton, {}, header.rect().center());
    QApplication::processEvents();
    EXPECT_EQ(w.profile.actionConfig(FKey::f5).action, KeyAction::openApplication);
    ASSERT_NE(entry->testButton(), nullptr);
    QTest::mouseClick(entry->testButton(), Qt::LeftButton, {}, entry->testButton()->rect().center());
    QApplication::processEvents();
    // The run arrives at the picker's executor, so the card has no separate way of running the
    // application.
    EXPECT_EQ(w.executor.runs.size(), 1);

    // Another key: the card reads that key's record, which opens nothing.
    view->setKey(FKey::f6);
    QApplication::processEvents();
    EXPECT_EQ(chooser.key(), FKey::f6);
    // The entry is looked up anew after the switch, not reached through the pointer taken for F5.
    entry = dynamic_cast<OpenApplicationEntry *>(view->entryFor(KeyAction::openApplication));
    ASSERT_NE(entry, nullptr);
    EXPECT_FALSE(namedChild<OpenApplicationCard>(*entry, u"openApplicationCard"_s)->presenter().isSelected());
    EXPECT_EQ(entry->testButton(), nullptr);
}

TEST(ActionPickerView, AnotherKeyEndsTheTypingSoNoKeysTextChanges)
{
    struct Case {
        const char *what;
        KeyAction first;
        KeyAction second;
    };
    // The first key's field is being typed in when the second key is shown: a card of another action (its
    // editor goes and the new card's field would take the focus) and one of the same action (the same field
    // would show the other key).
    const Case cases[] = {
        { "snippet, then a web page", KeyAction::textSnippet, KeyAction::openWebURL },
        { "web page, then a snippet", KeyAction::openWebURL, KeyAction::textSnippet },
        { "two snippets", KeyAction::textSnippet, KeyAction::textSnippet },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ViewFixture f(FKey::f6);
        // Both records fill in both texts, though each action uses one of them, so a stray key
        // stroke shows whichever text it lands in.
        ConfiguredAction first(c.first);
        first.textSnippet = u"first snippet"_s;
        first.customURL = u"first.example"_s;
        ConfiguredAction second(c.second);
        second.textSnippet = u"second snippet"_s;
        second.customURL = u"second.example"_s;
        // F6 is the key on show and F5 the one switched to. Both are stored before any typing, so
        // the switch itself is the only change afterwards.
        f.profile.setConfig(first, FKey::f6);
        f.profile.setConfig(second, FKey::f5);
        QApplication::processEvents();
        auto *card = f.view->entryFor(c.first);
        ASSERT_TRUE(card);
        auto *field = card->findChild<QLineEdit *>(u"field"_s);
        ASSERT_TRUE(field);
        f.click(*field);
        // The expected text ends with the "!", so the click must have left the cursor behind the
        // stored text.
        QTest::keyClicks(field, u"!"_s);
        ASSERT_TRUE(field->hasFocus());

        f.view->setKey(FKey::f5);
        QApplication::processEvents();
        QWidget *focused = QApplication::focusWidget();
        // The focus may be nowhere or outside the list, but not in one of its fields, or the next
        // key stroke would edit F5's record.
        EXPECT_FALSE(focused && pickerList(*f.view).isAncestorOf(focused));
        // Types one "q" at whatever has the focus and one at the window, to show that neither
        // reaches a record.
        if (focused)
            QTest::keyClicks(focused, u"q"_s);
        QTest::keyClicks(&f.window, u"q"_s);
        QApplication::processEvents();
        const ConfiguredAction f6 = f.profile.actionConfig(FKey::f6);
        const ConfiguredAction f5 = f.profile.actionConfig(FKey::f5);
        // F6 keeps what was typed before the switch, including the "!", and gets no "q". The first
        // action decides which of its two texts was edited.
        EXPECT_EQ(c.first == KeyAction::textSnippet ? f6.textSnippet : f6.customURL,
            c.first == KeyAction::textSnippet ? u"first snippet!"_s : u"first.example!"_s);
        EXPECT_EQ(f5.textSnippet, second.textSnippet);
        EXPECT_EQ(f5.customURL, second.customURL);
    }
}

TEST(ActionPickerView, AnotherKeysSelectedEntryStaysWhereItIsOrIsScrolledIntoView)
{
    ViewFixture f(FKey::f6);
    const KeyAction top = KeyAction::screenCapture;
    const KeyAction near = KeyAction::toggleMicMute;
    // The last fixed entry of the section, taken from the list itself, so it stays the last when
    // actions are added.
    const KeyAction bottom = fixedEntries(PickerSection::otherActions).constLast();
    f.profile.setAction(top, FKey::f6);
    f.profile.setAction(near, FKey::f7);
    f.profile.setAction(bottom, FKey::f8);
    // F7 and F9 share an action, so switching between them changes the key but not the place of
    // the selected entry.
    f.profile.setAction(near, FKey::f9);
    QApplication::processEvents();
    QScrollArea &list = pickerList(*f.view);
    QScrollBar &bar = *list.verticalScrollBar();
    // Translates the entry's rectangle into the coordinates of the visible area and asks for all
    // of it to lie inside; an entry cut off at an edge counts as out of view.
    auto inView = [&](KeyAction action) {
        QWidget *entry = f.view->entryFor(action);
        const QRect shown(entry->mapTo(list.viewport(), QPoint(0, 0)), entry->size());
        return list.viewport()->rect().contains(shown);
    };
    f.view->setKey(FKey::f7);
    QApplication::processEvents();
    ASSERT_TRUE(inView(near));
    ASSERT_GT(bar.maximum(), 0);
    // Scrolled a little, the next key's entry is still in view: the list stays where it is.
    bar.setValue(bar.value() + 10);
    // Read back from the bar rather than computed, because setValue() limits the value to the
    // range of the bar.
    const int scrolled = bar.value();
    ASSERT_TRUE(inView(near));
    f.view->setKey(FKey::f9);
    QApplication::processEvents();
    EXPECT_EQ(bar.value(), scrolled);
    // Out of view: the entry is scrolled into view.
    struct Case {
        FKey key;
        int from;
        KeyAction shown;
    };
    // Each case starts at the end of the list away from its entry: from 0 for the bottom one, from
    // the maximum for the top one. The switch therefore has to scroll.
    for (const Case &c : { Case { FKey::f8, 0, bottom }, Case { FKey::f6, bar.maximum(), top } }) {
        SCOPED_TRACE(rawValue(c.key).toStdString());
        bar.setValue(c.from);
        f.view->setKey(c.key);
        QApplication::processEvents();
        EXPECT_TRUE(inView(c.shown));
    }
    // Cards whose editors open and close with the switch, above and below: the whole card is in view.
    f.profile.setAction(KeyAction::textSnippet, FKey::f10);
    f.profile.setAction(KeyAction::openWebURL, FKey::f11);
    f.view->setKey(FKey::f10);
    QApplication::processEvents();
    ASSERT_TRUE(inView(KeyAction::textSnippet));
    // One editor closes and another opens, which moves the entries and changes their heights. The
    // scroll position has to fit the layout after that, or part of the card would be cut off.
    f.view->setKey(FKey::f11);
    QApplication::processEvents();
    EXPECT_TRUE(inView(KeyAction::openWebURL));
}

TEST(ActionPickerView, WithoutAChooserOpeningAnApplicationIsAPlainRow)
{
    ViewFixture f;
    // makePicker() gets no application folders here, so there is no chooser and the action has the
    // same kind of row as any simple one.
    EXPECT_NE(dynamic_cast<ActionRowWidget *>(f.view->entryFor(KeyAction::openApplication)), nullptr);
}

} // namespace
} // namespace tobrin::test
