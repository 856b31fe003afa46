/*
 * Sends real mouse and key events to the clipboard history widget and checks what comes out: texts
 * pasted, dismissals counted, and the history as the world lists it. Each test starts with three
 * clips, a shown widget and the focus in the search field. Clicks are aimed with the list's own
 * partRect, so they follow the layout, and the later tests grab the widget as an image to check
 * colours and borders that no accessor reports.
 */
#include "Tobrin/panels/widgets/ClipboardHistoryWidget.h"

#include "../ClipboardWorld.h"
#include "Tobrin/panels/widgets/ClipboardHistoryList.h"
#include "common/NamedChild.h"

#include <QLineEdit>
#include <QScrollBar>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace clipboard;
using namespace Qt::Literals::StringLiterals;

namespace {

class ClipboardHistoryWidgetTest : public ::testing::Test {
protected:
    // The newest clip is listed on top, so adding "third" first gives the rows first, second,
    // third. Focus needs an active window, and the events are processed here so that the field has
    // it before a test sends keys.
    ClipboardHistoryWidgetTest()
    {
        for (const QString &text : { u"third"_s, u"second"_s, u"first"_s })
            w.history().addClipManually(text);
        widget.show();
        widget.activateWindow();
        part<QLineEdit>(u"searchField"_s).setFocus();
        QCoreApplication::processEvents();
    }

    ClipboardWorld w;
    QStringList pasted;
    int dismissals = 0;
    // The presenter works on the world's history and the widget on the presenter, so this order of
    // members must stay; destruction then runs from the widget back to the world.
    ClipboardHistoryPresenter presenter { w.history(), [this] { ++dismissals; },
        [this](const ClipboardItem &item) { pasted.append(item.text); } };
    ClipboardHistoryWidget widget { presenter };

    using Part = ClipboardHistoryList::Part;

    // The widget's part of that type and object name.
    template <class T> T &part(const QString &name) { return *tobrin::test::namedChild<T>(widget, name); }
    ClipboardHistoryList &list() { return part<ClipboardHistoryList>(u"list"_s); }

    // Counts the rows of the list's model, after the search filter, whether or not they are
    // scrolled into view.
    int shownRows() { return list().rows().rowCount(); }
    // A click where the row or its button is painted.
    void click(int row, Part part)
    {
        // partRect is in viewport coordinates, hence the click goes to the viewport and not to the
        // list. On an empty area the assertion leaves only this helper: the test is marked failed
        // but runs on without the click.
        const QRect area = list().partRect(row, part);
        ASSERT_FALSE(area.isEmpty());
        QTest::mouseClick(list().viewport(), Qt::LeftButton, {}, area.center());
    }
};

TEST_F(ClipboardHistoryWidgetTest, ARowClickPastesAndItsButtonsActAlone)
{
    ASSERT_EQ(shownRows(), 3);
    const QRect second = list().partRect(1, Part::row);
    QTest::mouseClick(list().viewport(), Qt::LeftButton, {}, second.topLeft() + QPoint(40, 10));
    EXPECT_EQ(pasted, QStringList { u"second"_s });

    click(1, Part::pin);
    // The asterisk in w.texts() marks a pinned clip. Pinning leaves the row where it is, so row 0
    // is still "first" when it is removed next.
    EXPECT_EQ(w.texts(), (QStringList { u"first"_s, u"*second"_s, u"third"_s }));
    EXPECT_EQ(list().rows().row(1).pinSymbol, u"pin.fill"_s);
    click(0, Part::remove);
    EXPECT_EQ(w.texts(), (QStringList { u"*second"_s, u"third"_s }));
    EXPECT_EQ(shownRows(), 2);
    // Still the one paste from the row click: the clicks on pin and remove did not paste as well.
    EXPECT_EQ(pasted.size(), 1);

    QTest::mouseClick(&part<TextButton>(u"clearHistoryButton"_s), Qt::LeftButton);
    // Clearing spares the pinned clip and takes "third".
    EXPECT_EQ(w.texts(), QStringList { u"*second"_s });
}

TEST_F(ClipboardHistoryWidgetTest, TypingFiltersAndTheFieldKeepsItsFocusWhenACopyArrives)
{
    // "ir" is in "first" and "third" but not in "second", which leaves two rows.
    QTest::keyClicks(&part<QLineEdit>(u"searchField"_s), u"ir"_s);
    EXPECT_EQ(presenter.searchText(), u"ir"_s);
    EXPECT_EQ(shownRows(), 2);
    EXPECT_TRUE(part<SymbolButton>(u"clearSearchButton"_s).isVisible());
    // Position 1 lies inside the two letters. Setting the field's text anew would move the cursor
    // to the end, so a refresh that did this would show.
    part<QLineEdit>(u"searchField"_s).setCursorPosition(1);
    w.copy(u"stir"_s);
    w.at(0.5);
    QCoreApplication::processEvents();
    EXPECT_EQ(shownRows(), 3);
    EXPECT_TRUE(part<QLineEdit>(u"searchField"_s).hasFocus());
    EXPECT_EQ(part<QLineEdit>(u"searchField"_s).cursorPosition(), 1);

    QTest::mouseClick(&part<SymbolButton>(u"clearSearchButton"_s), Qt::LeftButton);
    EXPECT_EQ(part<QLineEdit>(u"searchField"_s).text(), QString());
    EXPECT_FALSE(part<SymbolButton>(u"clearSearchButton"_s).isVisible());
    EXPECT_EQ(shownRows(), 4);
}

TEST_F(ClipboardHistoryWidgetTest, KeysInTheSearchField)
{
    // In an empty field a digit picks the row of that number, counted from 1, and is not typed.
    // After other text it is an ordinary character, as the 1 in "x1" shows.
    QTest::keyClick(&part<QLineEdit>(u"searchField"_s), Qt::Key_3);
    EXPECT_EQ(pasted, QStringList { u"third"_s });
    EXPECT_EQ(part<QLineEdit>(u"searchField"_s).text(), QString());
    QTest::keyClicks(&part<QLineEdit>(u"searchField"_s), u"x1"_s);
    EXPECT_EQ(part<QLineEdit>(u"searchField"_s).text(), u"x1"_s);
    QTest::keyClick(&part<QLineEdit>(u"searchField"_s), Qt::Key_Escape);
    EXPECT_EQ(dismissals, 1);
    QTest::mouseClick(&part<SymbolButton>(u"closeButton"_s), Qt::LeftButton);
    EXPECT_EQ(dismissals, 2);
}

// The list scrolls with arrows and hands every other key on to the panel; a button acts only when the press and the
// release both land on it.
TEST_F(ClipboardHistoryWidgetTest, KeysAndPressesOnTheList)
{
    list().setFocus();
    QTest::keyClick(&list(), Qt::Key_2);
    EXPECT_EQ(pasted, QStringList { u"second"_s });
    QTest::keyClick(&list(), Qt::Key_Escape);
    EXPECT_EQ(dismissals, 1);

    QWidget *viewport = list().viewport();
    // The first pair starts on the pin button and ends on the row's body, the second goes from one
    // row to another. Neither may pin or paste, so no asterisk appears and the only paste is that
    // of the 2 key.
    QTest::mousePress(viewport, Qt::LeftButton, {}, list().partRect(0, Part::pin).center());
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, list().partRect(0, Part::row).topLeft() + QPoint(40, 10));
    QTest::mousePress(viewport, Qt::LeftButton, {}, list().partRect(1, Part::row).topLeft() + QPoint(40, 10));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, list().partRect(2, Part::row).topLeft() + QPoint(40, 10));
    EXPECT_EQ(w.texts(), (QStringList { u"first"_s, u"second"_s, u"third"_s }));
    EXPECT_EQ(pasted.size(), 1);
}

TEST_F(ClipboardHistoryWidgetTest, EmptyStateReplacesTheList)
{
    w.history().clearAllClips();
    QCoreApplication::processEvents();
    EXPECT_FALSE(list().isVisible());
    EXPECT_FALSE(part<TextButton>(u"clearHistoryButton"_s).isVisible());
    // The empty state is drawn where the list was: the content area is not plain background.
    const QImage image = widget.grab().toImage();
    const QRect content = widget.contentRect();
    bool drawn = false;
    // A pixel near the corner serves as the background colour; the loop then walks down the middle
    // column until a pixel differs from it.
    const QRgb background = image.pixel(content.left() + 5, content.top() + 5);
    for (int y = content.top(); y < content.bottom() && !drawn; ++y)
        drawn = image.pixel(content.center().x(), y) != background;
    EXPECT_TRUE(drawn);
}

TEST_F(ClipboardHistoryWidgetTest, APinnedRowIsDrawnWithAnotherBorder)
{
    // Grabs anew at each call and reads the middle of the row's top edge, where the border runs,
    // so the same spot is compared before and after pinning.
    auto borderPixel = [this] {
        const QImage image = list().viewport()->grab().toImage();
        const QRect row = list().partRect(0, Part::row);
        return image.pixel(row.center().x(), row.top());
    };
    const QRgb plain = borderPixel();
    click(0, Part::pin);
    EXPECT_NE(borderPixel(), plain);
}

TEST_F(ClipboardHistoryWidgetTest, TheListLiesOnTheDarkCardAndItsTextIsLight)
{
    const QImage image = widget.grab().toImage();
    // The list's padding beside the first row, and the middle of that row's preview.
    const QPoint padding(widget.contentRect().left() + 3, widget.contentRect().top() + 20);
    // The preview's first line starts right of the marker, below the row's top padding.
    const QRect row = list().partRect(0, Part::row).translated(list().viewport()->mapTo(&widget, QPoint()));
    EXPECT_LT(qGray(image.pixel(padding)), 60);
    // Where the strokes of a letter fall depends on the font, so the lightest pixel of a patch 40
    // wide and 12 high is taken instead of a single one. Grey values run from 0 to 255.
    int lightest = 0;
    for (int y = row.top() + 8; y < row.top() + 20; ++y) {
        for (int x = row.left() + 38; x < row.left() + 78; ++x)
            lightest = std::max(lightest, qGray(image.pixel(x, y)));
    }
    EXPECT_GT(lightest, 150);
}

TEST_F(ClipboardHistoryWidgetTest, TwentyFiveRowsScrollWithinTheCard)
{
    for (int i = 0; i < 40; ++i)
        w.history().addClipManually(u"line %1 with some text that is long enough to wrap onto a second line"_s.arg(i));
    QCoreApplication::processEvents();
    // 43 clips were added, the constructor's three among them, but the list stops at 25 rows.
    EXPECT_EQ(shownRows(), 25);
    EXPECT_GT(list().verticalScrollBar()->maximum(), 0);
    EXPECT_TRUE(list().verticalScrollBar()->isVisible());
    // The rows give way to the scroll bar.
    for (int i = 0; i < shownRows(); ++i)
        EXPECT_LT(list().partRect(i, Part::remove).right(), list().viewport()->width()) << i;

    // Brought back into view from below, a button stops a pixel inside the top edge, as in a scroll area.
    QScrollBar &bar = *list().verticalScrollBar();
    // At the far end row 3 lies above the visible part, so scrollIntoView has to move upwards.
    // partRect follows the scroll position, which is why it is asked again afterwards.
    bar.setValue(bar.maximum());
    list().scrollIntoView(list().partRect(3, Part::remove));
    EXPECT_EQ(list().partRect(3, Part::remove).top(), 2);
}

} // namespace
