#include "Tobrin/panels/widgets/ClipboardHistoryWidget.h"

#include "../ClipboardWorld.h"
#include "Tobrin/panels/widgets/ClipboardHistoryList.h"

#include <QLineEdit>
#include <QScrollArea>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace clipboard;
using namespace Qt::Literals::StringLiterals;

namespace {

class ClipboardHistoryWidgetTest : public ::testing::Test {
protected:
    ClipboardHistoryWidgetTest()
    {
        for (const QString &text : { u"third"_s, u"second"_s, u"first"_s })
            w.history().addClipManually(text);
        widget.show();
        widget.activateWindow();
        widget.searchField().setFocus();
        QCoreApplication::processEvents();
    }

    ClipboardWorld w;
    QStringList pasted;
    int dismissals = 0;
    ClipboardHistoryPresenter presenter { w.history(), [this] { ++dismissals; },
        [this](const ClipboardItem &item) { pasted.append(item.text); } };
    ClipboardHistoryWidget widget { presenter };

    ClipboardRowWidget &row(int i) { return *widget.list().visibleRows().at(i); }
};

TEST_F(ClipboardHistoryWidgetTest, ARowClickPastesAndItsButtonsActAlone)
{
    ASSERT_EQ(widget.list().visibleRows().size(), 3);
    QTest::mouseClick(&row(1), Qt::LeftButton, {}, QPoint(40, 10));
    EXPECT_EQ(pasted, QStringList { u"second"_s });

    QTest::mouseClick(&row(1).pinButton(), Qt::LeftButton);
    EXPECT_EQ(w.texts(), (QStringList { u"first"_s, u"*second"_s, u"third"_s }));
    EXPECT_EQ(row(1).pinButton().symbol(), u"pin.fill"_s);
    QTest::mouseClick(&row(0).deleteButton(), Qt::LeftButton);
    EXPECT_EQ(w.texts(), (QStringList { u"*second"_s, u"third"_s }));
    EXPECT_EQ(widget.list().visibleRows().size(), 2);
    EXPECT_EQ(pasted.size(), 1);

    QTest::mouseClick(&widget.clearHistoryButton(), Qt::LeftButton);
    EXPECT_EQ(w.texts(), QStringList { u"*second"_s });
}

TEST_F(ClipboardHistoryWidgetTest, TypingFiltersAndTheFieldKeepsItsFocusWhenACopyArrives)
{
    QTest::keyClicks(&widget.searchField(), u"ir"_s);
    EXPECT_EQ(presenter.searchText(), u"ir"_s);
    EXPECT_EQ(widget.list().visibleRows().size(), 2);
    EXPECT_TRUE(widget.clearSearchButton().isVisible());
    widget.searchField().setCursorPosition(1);
    w.copy(u"stir"_s);
    w.at(0.5);
    QCoreApplication::processEvents();
    EXPECT_EQ(widget.list().visibleRows().size(), 3);
    EXPECT_TRUE(widget.searchField().hasFocus());
    EXPECT_EQ(widget.searchField().cursorPosition(), 1);

    QTest::mouseClick(&widget.clearSearchButton(), Qt::LeftButton);
    EXPECT_EQ(widget.searchField().text(), QString());
    EXPECT_FALSE(widget.clearSearchButton().isVisible());
    EXPECT_EQ(widget.list().visibleRows().size(), 4);
}

TEST_F(ClipboardHistoryWidgetTest, KeysInTheSearchField)
{
    QTest::keyClick(&widget.searchField(), Qt::Key_3);
    EXPECT_EQ(pasted, QStringList { u"third"_s });
    EXPECT_EQ(widget.searchField().text(), QString());
    QTest::keyClicks(&widget.searchField(), u"x1"_s);
    EXPECT_EQ(widget.searchField().text(), u"x1"_s);
    QTest::keyClick(&widget.searchField(), Qt::Key_Escape);
    EXPECT_EQ(dismissals, 1);
    QTest::mouseClick(&widget.closeButton(), Qt::LeftButton);
    EXPECT_EQ(dismissals, 2);
}

TEST_F(ClipboardHistoryWidgetTest, EmptyStateReplacesTheList)
{
    w.history().clearAllClips();
    QCoreApplication::processEvents();
    EXPECT_FALSE(widget.scrollArea().isVisible());
    EXPECT_FALSE(widget.clearHistoryButton().isVisible());
    // The empty state is drawn where the list was: the content area is not plain background.
    const QImage image = widget.grab().toImage();
    const QRect content = widget.contentRect();
    bool drawn = false;
    const QRgb background = image.pixel(content.left() + 5, content.top() + 5);
    for (int y = content.top(); y < content.bottom() && !drawn; ++y)
        drawn = image.pixel(content.center().x(), y) != background;
    EXPECT_TRUE(drawn);
}

TEST_F(ClipboardHistoryWidgetTest, APinnedRowIsDrawnWithAnotherBorder)
{
    auto borderPixel = [this] {
        const QImage image = row(0).grab().toImage();
        return image.pixel(image.width() / 2, 0);
    };
    const QRgb plain = borderPixel();
    QTest::mouseClick(&row(0).pinButton(), Qt::LeftButton);
    EXPECT_NE(borderPixel(), plain);
}

TEST_F(ClipboardHistoryWidgetTest, TheListLiesOnTheDarkCardAndItsTextIsLight)
{
    const QImage image = widget.grab().toImage();
    // The list's padding beside the first row, and the middle of that row's preview.
    const QPoint padding(widget.contentRect().left() + 3, widget.contentRect().top() + 20);
    const QRectF preview = row(0).previewRect().translated(row(0).mapTo(&widget, QPoint(0, 0)));
    EXPECT_LT(qGray(image.pixel(padding)), 60);
    int lightest = 0;
    for (int x = static_cast<int>(preview.left()); x < preview.left() + 40; ++x)
        lightest = std::max(lightest, qGray(image.pixel(x, static_cast<int>(preview.center().y()))));
    EXPECT_GT(lightest, 150);
}

TEST_F(ClipboardHistoryWidgetTest, TwentyFiveRowsScrollWithinTheCard)
{
    for (int i = 0; i < 40; ++i)
        w.history().addClipManually(u"line %1 with some text that is long enough to wrap onto a second line"_s.arg(i));
    QCoreApplication::processEvents();
    EXPECT_EQ(widget.list().visibleRows().size(), 25);
    EXPECT_GT(widget.list().height(), widget.scrollArea().viewport()->height());
    EXPECT_LE(widget.list().width(), widget.scrollArea().viewport()->width());
    for (ClipboardRowWidget *r : widget.list().visibleRows())
        EXPECT_LE(r->geometry().right(), widget.list().width());
}

} // namespace
