/*
 * Drives the scratchpad widget, the actions ring and the floating panel window with real Qt events
 * and checks what comes out on the other side. The scratchpad tests send keys and clicks to child
 * widgets found by object name, then read the result from the presenter, the data folder and the
 * pasteboard of a ClipboardWorld. The ring and window tests build their own objects and check
 * geometry, selection and visibility.
 */
#include "../ClipboardWorld.h"
#include "Tobrin/model/Settings.h"
#include "Tobrin/panels/ScratchpadStore.h"
#include "Tobrin/panels/widgets/ActionsRingWidget.h"
#include "Tobrin/panels/widgets/FloatingPanelWindow.h"
#include "Tobrin/panels/widgets/QuickScratchpadWidget.h"
#include "Tobrin/view_kit/widgets/ChipButton.h"
#include "common/NamedChild.h"

#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScreen>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace clipboard;
using namespace Qt::Literals::StringLiterals;

namespace {

// Each test gets a fresh store, presenter and widget over its own ClipboardWorld, with the editor
// focused before the test body runs.
class QuickScratchpadWidgetTest : public ::testing::Test {
protected:
    QuickScratchpadWidgetTest()
    {
        widget.show();
        widget.activateWindow();
        part<QPlainTextEdit>(u"editor"_s).setFocus();
        // Handles the events that showing, activating and focusing have queued, so the body starts
        // with them settled.
        QCoreApplication::processEvents();
    }

    // The order of these members matters: the store takes parts of the world, the presenter takes
    // the store and the widget takes the presenter. They are destroyed in reverse, so nothing
    // outlives what it refers to.
    ClipboardWorld w;
    int dismissals = 0;
    ScratchpadStore store { { .folder = w.sys.dataFolder, .settings = w.sys.settings, .notice = {} } };
    QuickScratchpadPresenter presenter { store, w.sys.pasteboard, w.sys.scheduler, [this] { ++dismissals; } };
    QuickScratchpadWidget widget { presenter };

    // The widget's part of that type and object name.
    template <class T = ChipButton> T &part(const QString &name) { return *tobrin::test::namedChild<T>(widget, name); }
};

TEST_F(QuickScratchpadWidgetTest, TypingIsStoredAndCountedAndEscapeCloses)
{
    QTest::keyClicks(&part<QPlainTextEdit>(u"editor"_s), u"ab"_s);
    QTest::keyClick(&part<QPlainTextEdit>(u"editor"_s), Qt::Key_Return);
    EXPECT_EQ(presenter.text(), u"ab\n"_s);
    // Time is not moved on before this check, so the bytes must reach the folder during the key
    // presses themselves.
    EXPECT_EQ(w.sys.dataFolder.bytesOf(ScratchpadStore::kFileName.toString()), QByteArray("ab\n"));
    // The line break counts as a character and opens a second, empty line: "ab\n" gives 3 and 2.
    EXPECT_EQ(presenter.countsText(), u"3 characters  \u2022  2 lines"_s);

    QTest::keyClick(&part<QPlainTextEdit>(u"editor"_s), Qt::Key_Escape);
    EXPECT_EQ(dismissals, 1);
    EXPECT_EQ(presenter.text(), u"ab\n"_s) << "closing keeps the text";
}

TEST_F(QuickScratchpadWidgetTest, ButtonsCopyClearAndClose)
{
    QTest::keyClicks(&part<QPlainTextEdit>(u"editor"_s), u"keep me"_s);
    QTest::mouseClick(&part(u"copyAllButton"_s), Qt::LeftButton);
    EXPECT_EQ(w.sys.pasteboard.plainText(), std::optional(u"keep me"_s));
    EXPECT_EQ(part(u"copyAllButton"_s).text(), u"Copied!"_s);
    EXPECT_EQ(part(u"copyAllButton"_s).symbol(), u"checkmark"_s);
    // Moves the world's time on instead of sleeping; the button's label has to be back by then.
    w.at(1.2);
    EXPECT_EQ(part(u"copyAllButton"_s).text(), u"Copy All"_s);

    QTest::mouseClick(&part(u"clearButton"_s), Qt::LeftButton);
    EXPECT_EQ(part<QPlainTextEdit>(u"editor"_s).toPlainText(), QString());
    EXPECT_EQ(presenter.text(), QString());

    QTest::mouseClick(&part(u"closeButton"_s), Qt::LeftButton);
    // One in total, so neither copying nor clearing dismissed the panel.
    EXPECT_EQ(dismissals, 1);
}

TEST_F(QuickScratchpadWidgetTest, AStoredTextArrivingKeepsTheEditorInPlace)
{
    // Goes to the store directly, past the editor, so the text can only show up through the
    // presenter.
    store.setText(u"stored"_s);
    presenter.appear();
    EXPECT_EQ(part<QPlainTextEdit>(u"editor"_s).toPlainText(), u"stored"_s);
    // The header buttons stay inside the card and apart.
    const QRect copy = part(u"copyAllButton"_s).geometry();
    const QRect clear = part(u"clearButton"_s).geometry();
    const QRect close = part(u"closeButton"_s).geometry();
    // QRect::right() is left + width - 1, so buttons that touch still pass: one at 10 with width
    // 20 ends at 29, and the next may start at 30.
    EXPECT_LT(copy.right(), clear.left());
    EXPECT_LT(clear.right(), close.left());
    EXPECT_TRUE(widget.rect().contains(close));
}

TEST(ActionsRingWidgetTest, EntriesSitOnTheRingAndClicksGoToTheirAction)
{
    QList<KeyAction> selected;
    int dismissed = 0;
    ActionsRingPresenter presenter([&](const ConfiguredAction &a) { selected.append(a.action); }, [&] { ++dismissed; });
    ActionsRingWidget widget(presenter);
    widget.show();
    // The pattern takes one digit after "action", which leaves out the button named "centre". The
    // assertion stops the test before the loop looks up a missing button.
    ASSERT_EQ(widget.findChildren<RingButton *>(QRegularExpression(u"^action\\d$"_s)).size(), 6);
    const QPointF centre(170, 170);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const RingButton &button = *tobrin::test::namedChild<RingButton>(widget, u"action%1"_s.arg(i));
        EXPECT_EQ(button.width(), 72);
        // QRectF gives the exact middle: 36 for a 72 wide button at 0, where QRect::center() would
        // give 35.
        const QPointF at = QRectF(button.geometry()).center();
        const QPointF expected = centre + presenter.entries().at(i).offset;
        // Widget positions are whole pixels while offsets may be fractional, hence the tolerance
        // of one pixel.
        EXPECT_NEAR(at.x(), expected.x(), 1.0);
        EXPECT_NEAR(at.y(), expected.y(), 1.0);
        EXPECT_FALSE(
            button.geometry().intersects(tobrin::test::namedChild<RingButton>(widget, u"centre"_s)->geometry()));
    }
    QTest::mouseClick(tobrin::test::namedChild<RingButton>(widget, u"action2"_s), Qt::LeftButton);
    EXPECT_EQ(selected, QList<KeyAction> { KeyAction::copy });
    // The disc between the buttons does nothing; the centre only dismisses.
    QTest::mouseClick(&widget, Qt::LeftButton, {}, QPoint(170, 40 + 100));
    QTest::mouseClick(tobrin::test::namedChild<RingButton>(widget, u"centre"_s), Qt::LeftButton);
    EXPECT_EQ(selected.size(), 1);
    // Still one after three clicks, so choosing an action does not call the dismiss callback.
    EXPECT_EQ(dismissed, 1);
}

TEST(FloatingPanelWindowTest, FramesAreBottomLeftPointsOfThePrimaryDisplay)
{
    auto *content = new QWidget;
    content->resize(100, 80);
    QPainterPath shape;
    shape.addEllipse(QRectF(0, 0, 100, 80));
    FloatingPanelWindow window(content, true, shape);
    // The mask follows the ellipse, not its bounding box: (1, 1) lies in the box's corner but
    // outside the curve, while (50, 40) is its middle.
    EXPECT_FALSE(window.mask().contains(QPoint(1, 1))) << "a corner outside the drawn shape";
    EXPECT_TRUE(window.mask().contains(QPoint(50, 40)));
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(window.property(FloatingPanelWindow::kAllWorkspacesProperty).toBool());
    const QRect primary = QGuiApplication::primaryScreen()->geometry();
    // Frames measure y upwards from the bottom, Qt downwards from the top. On a display 1080 high
    // starting at y 0, the window's top is at 1080 - 40 - 80 = 960.
    window.setFrame(QRectF(30, 40, 100, 80));
    // The window's bottom edge is 40 above the primary display's bottom edge.
    EXPECT_EQ(window.geometry(), QRect(30, primary.y() + primary.height() - 40 - 80, 100, 80));
    // Reading the frame back must undo the conversion exactly.
    EXPECT_EQ(window.frame(), QRectF(30, 40, 100, 80));

    window.makeKeyAndOrderFront();
    EXPECT_TRUE(window.isOnScreen());
    window.orderOut();
    EXPECT_FALSE(window.isOnScreen());
}

} // namespace
