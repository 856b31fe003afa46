// Texts longer than their room: shortened with an ellipsis after a word, whole in the tooltip, and found by what
// reads a window's texts as drawn, with those cut off by an edge told apart.

#include "Tobrin/view_kit/widgets/ShownTexts.h"

#include "Tobrin/view_kit/widgets/ApplicationListView.h"
#include "Tobrin/view_kit/widgets/BadgeWidget.h"
#include "Tobrin/view_kit/widgets/ChipButton.h"
#include "Tobrin/view_kit/widgets/ElidedLabel.h"
#include "Tobrin/view_kit/widgets/Painting.h"
#include "Tobrin/view_kit/widgets/PlainToolTip.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>

using namespace tobrin;
using namespace Qt::Literals::StringLiterals;

namespace {

const QChar kEllipsis(0x2026);

void settle()
{
    for (int round = 0; round < 8; ++round)
        QApplication::processEvents();
}

QFontMetricsF metrics() { return QFontMetricsF(paint::uiFont({ 12.0, FontWeight::medium })); }

// The room of a prefix of the text with the ellipsis after it, as a layout might give.
double roomFor(const QString &prefix) { return metrics().horizontalAdvance(prefix + kEllipsis) + 0.5; }

TEST(ElidedText, EndsAfterAWholeWordWhereThatKeepsEnoughAndNeverOverrunsItsRoom)
{
    struct Case {
        QString text;
        // The room: what a cut inside a word could keep.
        QString room;
        QString expected;
    };
    const Case cases[] = {
        { u"GNU Image Manipulation Program"_s, u"GNU Image Manipulation Program"_s,
            u"GNU Image Manipulation Program"_s },
        { u"GNU Image Manipulation Program"_s, u"GNU Image Manipulation Pro"_s, u"GNU Image Manipulation…"_s },
        { u"Rxvt Color Unicode Terminal"_s, u"Rxvt Color Unico"_s, u"Rxvt Color…"_s },
        // No bracket or space is left dangling before the ellipsis.
        { u"ImageMagick (color depth=q16)"_s, u"ImageMagick (color dep"_s, u"ImageMagick (color…"_s },
        { u"ImageMagick (color depth=q16)"_s, u"ImageMagick (co"_s, u"ImageMagick…"_s },
        // A cut after a word that would throw away more than half of the room cuts inside the word instead.
        { u"A Supercalifragilisticexpialidocious"_s, u"A Supercalifragi"_s, u"A Supercalifragi…"_s },
        { u"Supercalifragilisticexpialidocious"_s, u"Supercal"_s, u"Supercal…"_s },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString() + " in the room of " + c.room.toStdString());
        const double room = c.room == c.text ? metrics().horizontalAdvance(c.text) : roomFor(c.room);
        EXPECT_EQ(paint::elided(metrics(), c.text, room), c.expected);
    }

    // At every width the text drawn fits its room: whole, shortened with the ellipsis, or nothing where not even the
    // ellipsis fits.
    const QString name = u"Mozilla Thunderbird Mail, the (very) long-named edition"_s;
    for (double room = 0.0; room < metrics().horizontalAdvance(name) + 4.0; room += 3.0) {
        SCOPED_TRACE(room);
        const QString drawn = paint::elided(metrics(), name, room);
        EXPECT_LE(metrics().horizontalAdvance(drawn), room + paint::kWidthTolerance) << drawn.toStdString();
        EXPECT_TRUE(drawn == name || drawn.endsWith(kEllipsis) || drawn.isEmpty()) << drawn.toStdString();
        EXPECT_FALSE(drawn.endsWith(u" …"_s)) << drawn.toStdString();
    }
}

TEST(ElidedText, AsWideAsARoomMadeForItStaysWholeWhateverTheSumsRoundedTo)
{
    // A capsule sized to its text around a symbol, and the text's room taken back out of it as a painter does:
    // the sums round differently, and the room of some texts comes out a hair narrower than the text.
    const QFontMetricsF bold(paint::uiFont({ 11.0, FontWeight::bold, true }));
    const QStringList statuses { u"No App Configured"_s, u"Opened Firefox"_s, u"Display Sleep"_s,
        u"No application configured"_s, u"Launching LXTerminal"_s, u"Mute Toggled"_s, u"Volume Up"_s, u"Volume Down"_s,
        u"Brightness Up (50%)"_s, u"Window Minimized"_s, u"Window Maximized"_s, u"Display Sleeping..."_s,
        u"Opened App"_s, u"Full-Screen Mode Toggled"_s, u"Relaunched Finder"_s, u"Action Chain (3 steps)"_s };
    const double symbol = 11.0 * 1.2;
    int narrower = 0;
    for (double windowWidth : { 1180.0, 1260.0, 1366.0, 1920.0 }) {
        for (const QString &status : statuses) {
            SCOPED_TRACE(status.toStdString() + " at " + std::to_string(windowWidth));
            const double advance = bold.horizontalAdvance(status);
            const double capsuleWidth = 14.0 * 2 + symbol + 7.0 + advance;
            const QRectF capsule((windowWidth - capsuleWidth) / 2.0, 0.0, capsuleWidth, 24.0);
            const QRectF room = capsule.adjusted(14.0, 0, -14.0, 0).adjusted(symbol + 7.0, 0, 0, 0);
            narrower += room.width() < advance ? 1 : 0;
            EXPECT_EQ(paint::elided(bold, status, room.width()), status);
            EXPECT_EQ(paint::elided(bold, status, room.width(), Qt::ElideMiddle), status);
            // A whole pixel short is short.
            EXPECT_TRUE(paint::elided(bold, status, advance - 1.0).endsWith(kEllipsis));
            EXPECT_TRUE(paint::elided(bold, status, advance - 1.0, Qt::ElideMiddle).contains(kEllipsis));
        }
    }
    // The fixture holds rooms that rounding made narrower than their text.
    EXPECT_GT(narrower, 0);
}

TEST(ElidedLabel, GivenLessThanItsTextEndsInAnEllipsisWithThePlainTextAsTooltip)
{
    QWidget window;
    auto *label = new ElidedLabel({ 11.0, FontWeight::medium }, Srgb { 1.0, 1.0, 1.0 }, &window);
    // Outside text: markup in it is shown, never read.
    const QString text = u"Text: \"<b>console.log()</b> and a good deal more after it, on and on\""_s;
    label->setText(text);
    label->resize(label->sizeHint());
    window.show();
    settle();
    EXPECT_FALSE(label->isElided());
    EXPECT_EQ(label->toolTip(), QString());

    label->resize(label->sizeHint().width() / 2, label->height());
    settle();
    EXPECT_TRUE(label->isElided());
    EXPECT_TRUE(label->shownText().endsWith(kEllipsis));
    EXPECT_EQ(label->toolTip(), plainToolTip(text));
    EXPECT_TRUE(label->toolTip().contains(u"&lt;b&gt;"_s));
    // Never narrower than a letter and the ellipsis.
    EXPECT_LT(label->minimumSizeHint().width(), label->sizeHint().width() / 4);
}

TEST(ChipButton, ANarrowedChipEndsInAnEllipsisAndShowsItsWholeTextInTheTooltip)
{
    ChipButton chip;
    chip.setText(u"PAGE DOWN"_s);
    chip.resize(chip.sizeHint());
    EXPECT_FALSE(chip.isElided());
    EXPECT_EQ(chip.toolTipShown(), QString());
    chip.resize(chip.minimumSizeHint());
    EXPECT_LT(chip.minimumSizeHint().width(), chip.sizeHint().width());
    EXPECT_TRUE(chip.isElided());
    EXPECT_EQ(chip.toolTipShown(), plainToolTip(u"PAGE DOWN"_s));
    // A tooltip of its own stays as it is.
    chip.setToolTip(u"Own"_s);
    EXPECT_EQ(chip.toolTipShown(), u"Own"_s);
}

TEST(ApplicationListView, ARowShowsItsNameAndDetailWholeAndPlainInItsTooltip)
{
    // Rows painted with their texts cut to a narrow list.
    ApplicationListView list(nullptr, QMargins(20, 0, 20, 0), 2, 32,
        [](QPainter &painter, const QRectF &area, const ApplicationListRow &row) {
            const Srgb white { 1.0, 1.0, 1.0 };
            paint::twoLineText(painter, area.left(), 60.0, area.center().y(),
                { .text = row.app.name, .font = { 12.0 }, .colour = white, .elide = Qt::ElideRight },
                { .text = row.detail, .font = { 9.0 }, .colour = white, .elide = Qt::ElideMiddle });
        });
    list.resize(200, 120);
    const QString name = u"GNU Image Manipulation Program <b>for</b> Artists"_s;
    const auto row = [](const QString &appName, const QString &detail) {
        return ApplicationListRow {
            .app = { .name = appName, .bundleId = detail, .path = {}, .icon = {} }, .detail = detail, .chosen = false
        };
    };
    list.rows().setRows({ row(name, u"org.gimp.GIMP"_s), row(u"XTerm"_s, {}) });
    list.show();
    settle();
    const QList<ShownTexts::Item> texts = ShownTexts::of(list);
    const auto drawn = std::ranges::find(texts, name, &ShownTexts::Item::text);
    ASSERT_NE(drawn, texts.end());
    EXPECT_TRUE(drawn->drawn.endsWith(kEllipsis)) << drawn->drawn.toStdString();
    EXPECT_EQ(list.toolTipAt(list.rowRect(0).center()).toStdString(),
        plainToolTip(name + u"\norg.gimp.GIMP"_s).toStdString());
    EXPECT_EQ(list.toolTipAt(list.rowRect(1).center()).toStdString(), plainToolTip(u"XTerm"_s).toStdString());
    // Below the rows there is none.
    EXPECT_EQ(list.toolTipAt(QPoint(100, 110)), QString());
}

// A window that shows a text in each way the reading tells apart.
struct TextsWindow {
    QWidget window;
    ChipButton *whole = new ChipButton(&window);
    BadgeWidget *narrowed = new BadgeWidget(&window);
    QWidget *holder = new QWidget(&window);
    QLabel *overflowing = new QLabel(holder);
    QScrollArea *scroll = new QScrollArea(&window);
    QLabel *partlyScrolled = nullptr;
    QLabel *scrolledAway = nullptr;

    TextsWindow()
    {
        window.resize(300, 400);
        whole->setText(u"Record sequence"_s);
        whole->setGeometry(QRect(QPoint(10, 10), whole->sizeHint()));
        narrowed->setBadge(Badge { .text = u"GNU Image Manipulation Program"_s,
            .foreground = Srgb { 0.0, 0.94, 0.71 },
            .background = Srgb { 0.0, 0.94, 0.71, 0.18 },
            .font = { 9.0, FontWeight::bold } });
        narrowed->setGeometry(10, 40, narrowed->sizeHint().width() / 2, narrowed->sizeHint().height());
        // A label wider than the holder that clips it.
        holder->setGeometry(10, 70, 80, 30);
        overflowing->setText(u"Rxvt Color Unicode Terminal"_s);
        overflowing->setGeometry(0, 0, overflowing->sizeHint().width(), 30);
        // A column taller than its scroll area: one label half in sight, one far below it.
        auto *column = new QWidget;
        column->setFixedSize(260, 600);
        partlyScrolled = new QLabel(u"Half in sight"_s, column);
        partlyScrolled->setGeometry(0, 90, 200, 20);
        scrolledAway = new QLabel(u"Far below"_s, column);
        scrolledAway->setGeometry(0, 500, 200, 20);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setWidget(column);
        scroll->setGeometry(10, 200, 280, 100);
        window.show();
        settle();
    }

    const ShownTexts::Item *find(const QList<ShownTexts::Item> &items, const QString &text) const
    {
        const auto it = std::ranges::find(items, text, &ShownTexts::Item::text);
        return it == items.end() ? nullptr : &*it;
    }
};

TEST(ShownTexts, ReadsPaintedAndLabelTextsAsDrawnAndTellsWhichAreCutByAnEdge)
{
    TextsWindow w;
    const QList<ShownTexts::Item> items = ShownTexts::of(w.window);

    struct Expected {
        QString text;
        const QWidget *widget;
        bool elided;
        bool cut;
    };
    const Expected expected[] = {
        { u"Record sequence"_s, w.whole, false, false },
        { u"GNU Image Manipulation Program"_s, w.narrowed, true, false },
        { u"Rxvt Color Unicode Terminal"_s, w.overflowing, false, true },
        { u"Half in sight"_s, w.partlyScrolled, false, false },
    };
    for (const Expected &e : expected) {
        SCOPED_TRACE(e.text.toStdString());
        const ShownTexts::Item *item = w.find(items, e.text);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->widget, e.widget);
        EXPECT_EQ(item->drawn.endsWith(kEllipsis), e.elided) << item->drawn.toStdString();
        EXPECT_EQ(item->cut, e.cut);
    }
    // Wholly scrolled out of sight, a text is not shown at all.
    EXPECT_EQ(w.find(items, u"Far below"_s), nullptr);
    // In reading order.
    EXPECT_EQ(items.first().text, u"Record sequence"_s);
}

TEST(ShownTexts, AnAreaPastItsWidgetOrItsWindowIsCutAndOneInsideIsNot)
{
    TextsWindow w;
    const QRectF inside(2.0, 2.0, 20.0, 10.0);
    EXPECT_EQ(ShownTexts::isCut(*w.whole, inside), std::optional<bool>(false));
    EXPECT_EQ(ShownTexts::isCut(*w.whole, inside.translated(w.whole->width(), 0.0)), std::optional<bool>(true));
    EXPECT_EQ(ShownTexts::isCut(*w.holder, QRectF(0.0, 0.0, 400.0, 10.0)), std::optional<bool>(true));
    // Less than half a pixel over the edge is not seen.
    EXPECT_EQ(ShownTexts::isCut(*w.holder, QRectF(0.0, 0.0, 80.4, 10.0)), std::optional<bool>(false));
}

} // namespace
