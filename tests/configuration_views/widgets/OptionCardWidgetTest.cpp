/*
 * Tests the cards that open an editor inside the picker: text fields, option groups and action
 * chains. A click on a card's header selects its action for F6 and creates the editor; selecting
 * another action removes it. Every edit is written to the profile at once and the change comes
 * back to the view, so the tests check that the round trip keeps the field, its cursor and its
 * whole text. The chain and width tests cover input that could upset the card, such as a repeated
 * press or a very long address.
 */
#include "Tobrin/configuration_views/widgets/ActionChainCard.h"
#include "Tobrin/configuration_views/widgets/ActionPickerView.h"
#include "Tobrin/configuration_views/widgets/ActionRowWidget.h"
#include "Tobrin/configuration_views/widgets/OptionGroupCard.h"
#include "Tobrin/configuration_views/widgets/PickerSearchBar.h"
#include "Tobrin/configuration_views/widgets/TextFieldCard.h"
#include "Tobrin/view_kit/widgets/ChipButton.h"
#include "common/NamedChild.h"
#include "configuration_views/PickerWorld.h"
#include "configuration_views/widgets/PickerParts.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace tobrin::test {
namespace {

// As the base, the world outlives the window and the view in it, whose presenter refers to the
// profile and executor.
struct CardViewFixture : PickerWorld {
    QWidget window;
    ActionPickerView *view = nullptr;

    CardViewFixture()
    {
        window.resize(330, 720);
        view = new ActionPickerView(makePicker(FKey::f6), &window);
        view->resize(330, 720);
        window.show();
        window.activateWindow();
        QApplication::processEvents();
    }
    // The caller names the class it expects. A missing entry or one of another class throws, since
    // an ASSERT can't be used where a value is returned.
    template <class Card> Card &card(KeyAction action)
    {
        auto *found = dynamic_cast<Card *>(view->entryFor(action));
        if (!found)
            throw std::runtime_error("no card " + rawValue(action).toStdString());
        return *found;
    }
    ActionPickerPresenter &picker() { return view->presenter(); }
    void click(QWidget &widget)
    {
        QTest::mouseClick(&widget, Qt::LeftButton, {}, widget.rect().center());
        QApplication::processEvents();
    }
};

TEST(OptionCardWidget, TypingAnAddressKeepsTheFieldItsFocusAndCursorThroughEachSave)
{
    // Both actions use the same card class but store different texts, so the whole sequence runs
    // for each with a new fixture.
    for (KeyAction action : { KeyAction::openWebURL, KeyAction::textSnippet }) {
        SCOPED_TRACE(rawValue(action).toStdString());
        CardViewFixture f;
        auto &card = f.card<TextFieldCard>(action);
        // An unselected card has no editor at all, not merely a hidden one.
        EXPECT_EQ(editorPart<QLineEdit>(card, u"field"_s), nullptr);
        f.click(cardHeader(card));
        // The guarded pointer becomes null when the field is deleted, so the last comparison in
        // the loop also notices a replacement.
        QPointer<QLineEdit> field = editorPart<QLineEdit>(card, u"field"_s);
        ASSERT_TRUE(field);
        // Selecting everything lets the typing replace any text the field starts with, so exactly
        // "abc" is expected.
        field->selectAll();
        field->setFocus();
        QTest::keyClicks(field, u"abc"_s);
        QApplication::processEvents();
        EXPECT_TRUE(field->hasFocus());
        EXPECT_EQ(field->text(), u"abc"_s);
        // Each of the three letters was saved on its own. A field filled again with an older text,
        // or with the cursor moved, would not end at 3.
        EXPECT_EQ(field->cursorPosition(), 3);
        const ConfiguredAction stored = f.profile.actionConfig(FKey::f6);
        EXPECT_EQ(action == KeyAction::openWebURL ? stored.customURL : stored.textSnippet, u"abc"_s);

        // A selection inside the text survives the save of the next keystroke.
        field->setSelection(0, 1);
        // The "a" is selected and "x" replaces it, giving "xbc". Then "bc" is selected and the
        // record is stored again unchanged, which must neither drop the selection nor rebuild the
        // field.
        QTest::keyClick(field, Qt::Key_X);
        field->setSelection(1, 2);
        f.profile.setConfig(f.profile.actionConfig(FKey::f6), FKey::f6);
        QApplication::processEvents();
        EXPECT_EQ(field->text(), u"xbc"_s);
        EXPECT_EQ(field->selectedText(), u"bc"_s);
        EXPECT_EQ(editorPart<QLineEdit>(card, u"field"_s), field.data());
    }
}

TEST(OptionCardWidget, ALongSnippetIsShownAndStoredWhole)
{
    // Longer than a line edit takes by default (32767 characters).
    QString stored(40000, u'a');
    // A different last letter makes a cut at the end visible, apart from the length.
    stored.back() = u'z';
    QString pasted(40000, u'p');
    pasted.back() = u'q';
    CardViewFixture f;
    ConfiguredAction config(KeyAction::textSnippet);
    config.textSnippet = stored;
    f.profile.setConfig(config, FKey::f6);
    QApplication::processEvents();
    auto &card = f.card<TextFieldCard>(KeyAction::textSnippet);
    ASSERT_TRUE(editorPart<QLineEdit>(card, u"field"_s));
    EXPECT_EQ(editorPart<QLineEdit>(card, u"field"_s)->text(), stored);

    // Pasting brings in all 40000 characters in one edit, where typing would save after each key.
    QApplication::clipboard()->setText(pasted);
    editorPart<QLineEdit>(card, u"field"_s)->setFocus();
    editorPart<QLineEdit>(card, u"field"_s)->selectAll();
    QTest::keyClick(editorPart<QLineEdit>(card, u"field"_s), Qt::Key_V, Qt::ControlModifier);
    QApplication::processEvents();
    // The length limit has to be lifted for both ways: text set from the record, checked above,
    // and text the user enters, checked here.
    EXPECT_EQ(f.profile.actionConfig(FKey::f6).textSnippet, pasted);
    EXPECT_EQ(editorPart<QLineEdit>(card, u"field"_s)->text(), pasted);
}

TEST(OptionCardWidget, EditorOpensAndClosesWithTheSelectionAndOptionsStore)
{
    CardViewFixture f;
    auto &capture = f.card<OptionGroupCard>(KeyAction::screenCapture);
    EXPECT_EQ(capture.findChild<QWidget *>(u"editor"_s), nullptr);
    f.click(cardHeader(capture));
    ASSERT_NE(capture.findChild<QWidget *>(u"editor"_s), nullptr);
    ASSERT_EQ(capture.optionRows().size(), 2u);
    // Rows and buttons count from 0, so this is the second choice of the second row, the file
    // destination.
    f.click(*capture.optionRows().at(1).at(1));
    EXPECT_EQ(f.profile.actionConfig(FKey::f6).screenCaptureDestination, ScreenCaptureDestination::file);
    EXPECT_TRUE(capture.optionRows().at(1).at(1)->isChosen());
    ASSERT_NE(capture.testButton(), nullptr);

    auto &forceQuit = f.card<OptionGroupCard>(KeyAction::forceQuit);
    f.click(cardHeader(forceQuit));
    // A key has one action, so selecting Force Quit takes the selection and with it the editor
    // from the capture card.
    EXPECT_EQ(capture.findChild<QWidget *>(u"editor"_s), nullptr);
    EXPECT_NE(forceQuit.findChild<QWidget *>(u"editor"_s), nullptr);
}

TEST(OptionCardWidget, PressingTheSameChainRowsDeleteTwiceRemovesOneStep)
{
    CardViewFixture f;
    auto &chain = f.card<ActionChainCard>(KeyAction::actionChain);
    f.click(cardHeader(chain));
    // Selecting the chain for the first time fills it with three steps, on which the counts below
    // rest.
    ASSERT_EQ(chain.stepRows().size(), 3);
    auto *trash = chain.stepRows().at(0)->findChild<QAbstractButton *>(u"deleteButton"_s);
    ASSERT_TRUE(trash);
    // The second press reaches the row before it is gone.
    trash->click();
    // No events are handled between the two presses, so the row is still there for the second. It
    // must not remove the step that has moved up into its place: 3 steps become 2, not 1.
    trash->click();
    QApplication::processEvents();
    EXPECT_EQ(f.profile.actionConfig(FKey::f6).chainSteps.size(), 2);
    EXPECT_EQ(chain.stepRows().size(), 2);

    f.click(*chain.findChild<QWidget *>(u"editor"_s)->findChild<QAbstractButton *>(u"addDelay"_s));
    // The added delay brings the 2 remaining steps back to 3, and the badge follows.
    EXPECT_EQ(chain.stepRows().size(), 3);
    EXPECT_EQ(cardHeader(chain).entry().badge->text, u"3 STEPS"_s);
}

TEST(OptionCardWidget, LongSubtitlesAndStepsNeverWidenThePanel)
{
    CardViewFixture f;
    // 200 letters without a break can't be wrapped, so a label that asks for its full width would
    // push the list wider than the panel.
    f.picker().edit([](ConfiguredAction &config) {
        config.action = KeyAction::actionChain;
        config.chainSteps = { ActionChainStep {
            .id = QUuid::createUuid(), .type = ActionChainStepType::openURL, .customURL = QString(200, u'w') } };
    });
    QTest::keyClicks(
        namedChild<QLineEdit>(*namedChild<PickerSearchBar>(*f.view, u"searchBar"_s), u"searchField"_s), u"snippet"_s);
    QApplication::processEvents();
    // Makes sure the chain's card is among the results; otherwise the width below would say
    // nothing about it.
    EXPECT_TRUE(pickerSection(*f.view, PickerSection::searchResults).entry(KeyAction::actionChain));
    // The content may be as wide as the visible area but no wider, or the list would have to
    // scroll sideways.
    EXPECT_LE(pickerList(*f.view).widget()->width(), pickerList(*f.view).viewport()->width());
}

} // namespace
} // namespace tobrin::test
