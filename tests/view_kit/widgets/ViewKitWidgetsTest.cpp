/*
 * Exercises the view kit's drawing helpers and small widgets from the outside: it paints into
 * images and reads single pixels back, sends synthetic mouse clicks, and asks the style where the
 * parts of a scroll bar lie. The tests build their own widgets and pictures and pass no objects to
 * one another. Inside a test the order of steps often matters, since a later click or comparison
 * starts from the state that the earlier ones left. Creating widgets and pixmaps needs a running
 * QApplication, which must exist before the tests start.
 */
#include "Tobrin/view_kit/Palette.h"
#include "Tobrin/view_kit/widgets/BadgeWidget.h"
#include "Tobrin/view_kit/widgets/DarkChrome.h"
#include "Tobrin/view_kit/widgets/Painting.h"
#include "Tobrin/view_kit/widgets/SpringEasing.h"
#include "Tobrin/view_kit/widgets/SymbolRegistry.h"
#include "Tobrin/view_kit/widgets/ToggleSwitch.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyleOptionSlider>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

using namespace tobrin;
using namespace Qt::Literals::StringLiterals;

namespace {

// How many pixels of the picture are not transparent.
int inkedPixels(const QImage &image)
{
    // Any alpha above 0 counts, so the half-covered pixels at the edge of a smoothed glyph are ink
    // as much as the solid ones.
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y).alpha() > 0 ? 1 : 0;
    }
    return count;
}

TEST(SymbolRegistry, DrawsKnownNamesFromTheIconFontAndOthersWithOneFallback)
{
    ASSERT_TRUE(SymbolRegistry::fontAvailable()) << "the Material Icons font is not installed";
    const QImage gear = SymbolRegistry::pixmap(u"gearshape.fill", 32, Qt::white).toImage();
    const QImage close = SymbolRegistry::pixmap(u"xmark", 32, Qt::white).toImage();
    const QImage unknown = SymbolRegistry::pixmap(u"no.such.symbol", 32, Qt::white).toImage();
    const QImage otherUnknown = SymbolRegistry::pixmap(u"nor.this", 32, Qt::white).toImage();
    // The second unknown name needs no count of its own, because it is compared below with the
    // first one, which is counted here.
    for (const QImage *image : { &gear, &close, &unknown })
        EXPECT_GT(inkedPixels(*image), 20);
    EXPECT_NE(gear, close);
    EXPECT_NE(gear, unknown);
    EXPECT_EQ(unknown, otherUnknown);
}

TEST(ToggleSwitch, AClickFlipsItAndSaysSoButTheStoreSettingItDoesNot)
{
    ToggleSwitch toggle;
    toggle.show();
    // The spy is connected before setChecked, so a signal sent by that call would be counted too.
    // Qt sends clicked for a user's action, while setChecked only sends toggled.
    QSignalSpy clicked(&toggle, &QAbstractButton::clicked);
    toggle.setChecked(true);
    EXPECT_EQ(clicked.count(), 0);

    QTest::mouseClick(&toggle, Qt::LeftButton, {}, toggle.rect().center());
    EXPECT_FALSE(toggle.isChecked());
    // Stops the test if the count is wrong, as the next line indexes the first emission. Its
    // argument is the new state: the toggle was on, so the click reports false.
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_FALSE(clicked.at(0).at(0).toBool());

    // Qt delivers no mouse press to a disabled widget, so both the state and the count of 1 from
    // the click above must stay as they are.
    toggle.setEnabled(false);
    QTest::mouseClick(&toggle, Qt::LeftButton, {}, toggle.rect().center());
    EXPECT_FALSE(toggle.isChecked());
    EXPECT_EQ(clicked.count(), 1);
}

TEST(ToggleSwitch, OnAndOffArePaintedInTheirOwnColours)
{
    ToggleSwitch toggle;
    toggle.setOnColour(palette::mintTeal);
    toggle.setChecked(true);
    // No event loop turn lies between setChecked and the grab, so the new state's colour has to be
    // in the picture at once, without waiting for an animation.
    const QImage on = toggle.grab().toImage();
    toggle.setChecked(false);
    const QImage off = toggle.grab().toImage();
    // The track near the left end: the accent when on, the knob's white when off.
    const QColor onTrack = on.pixelColor(8, 11);
    // The accent is red 0.0 and green 0.94, which is about 240 of 255. The limits of 200 and 60
    // leave room for blending at the sampled pixel.
    EXPECT_GT(onTrack.green(), 200);
    EXPECT_LT(onTrack.red(), 60);
    EXPECT_NE(off.pixelColor(8, 11), onTrack);
}

TEST(Painting, BlurredShadowIsCachedAndFadesOutwards)
{
    const QPixmap first = paint::blurredShadow(QSize(40, 30), 6.0, 9, QColor(0, 0, 0, 200));
    const QPixmap second = paint::blurredShadow(QSize(40, 30), 6.0, 9, QColor(0, 0, 0, 200));
    // Copies of a QPixmap share their cache key until one is modified, so equal keys show that the
    // second call handed out the stored picture rather than an equal new one.
    EXPECT_EQ(first.cacheKey(), second.cacheKey());
    // The blur adds its 9 pixels on every side: 40 + 2 * 9 = 58 and 30 + 2 * 9 = 48. The shape
    // therefore starts at (9, 9), which makes x = 9 its left edge and x = 0 the outermost column
    // of the fade.
    ASSERT_EQ(first.size(), QSize(58, 48));
    const QImage image = first.toImage();
    const int centre = image.pixelColor(29, 24).alpha();
    const int edge = image.pixelColor(9, 24).alpha();
    const int outside = image.pixelColor(0, 24).alpha();
    // The centre lies 20 pixels from the side edges and 15 from the top and bottom, further than
    // the blur of 9 reaches, so it keeps nearly the full alpha of 200.
    EXPECT_GT(centre, 190);
    EXPECT_GT(centre, edge);
    EXPECT_GT(edge, outside);
}

// One opaque pixel in the middle spreads evenly, keeps its weight and reaches no further than the blur.
TEST(Painting, BlurredAlphaSpreadsAPixelEvenlyWithinItsReach)
{
    QImage image(31, 31, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // The pixel has 15 clear pixels on each side, more than the reach of 9, so no weight is lost
    // over the border and the total can be checked against 1.
    image.setPixelColor(15, 15, Qt::black);
    const int reach = 9; // three passes of three pixels each way
    const std::vector<float> alpha = paint::blurredAlpha(image, reach);
    ASSERT_EQ(alpha.size(), 31u * 31u);
    const auto at = [&](int x, int y) { return alpha[static_cast<size_t>(y * 31 + x)]; };
    float total = 0.0f;
    for (int y = 0; y < 31; ++y) {
        for (int x = 0; x < 31; ++x) {
            total += at(x, y);
            // The reach is a square, not a circle, because the two axes are blurred separately.
            // With passes of 7 pixels the corner gets (1/7)^3 on each axis, about 8.5e-6 in all,
            // which is still above the 1e-6 limit.
            const bool within = std::abs(x - 15) <= reach && std::abs(y - 15) <= reach;
            // The running sums leave crumbs of rounding where nothing reaches.
            EXPECT_EQ(at(x, y) > 1e-6f, within) << x << "," << y;
            EXPECT_NEAR(at(x, y), at(30 - x, y), 1e-6f);
            // Mirroring left to right and swapping the axes together imply the mirror from top to
            // bottom, so that one needs no check.
            EXPECT_NEAR(at(x, y), at(y, x), 1e-6f);
        }
    }
    EXPECT_NEAR(total, 1.0f, 1e-4f);
    EXPECT_GT(at(15, 15), at(18, 15));
}

TEST(Painting, BlurredShadowAtRatioTwoHasTwiceThePixelsAndTheSameLogicalSize)
{
    const QPixmap single = paint::blurredShadow(QSize(40, 30), 6.0, 9, QColor(0, 0, 0, 200));
    const QPixmap twice = paint::blurredShadow(QSize(40, 30), 6.0, 9, QColor(0, 0, 0, 200), 2.0);
    // The ratio has to take part in the cache lookup; otherwise a screen of ratio 2 could be
    // handed the coarse picture made for ratio 1.
    EXPECT_NE(single.cacheKey(), twice.cacheKey());
    EXPECT_EQ(twice.size(), QSize(116, 96));
    EXPECT_EQ(twice.devicePixelRatio(), 2.0);
    EXPECT_EQ(twice.deviceIndependentSize(), QSizeF(single.size()));
    // The same fade, sampled at the same logical points.
    const QImage a = single.toImage();
    const QImage b = twice.toImage();
    for (const QPoint at : { QPoint(29, 24), QPoint(9, 24), QPoint(4, 24), QPoint(0, 0) }) {
        SCOPED_TRACE(QStringLiteral("%1,%2").arg(at.x()).arg(at.y()).toStdString());
        // Logical points become device pixels by doubling, so (9, 24) is read at (18, 48). That
        // pixel covers only a quarter of the logical one, hence the tolerance on the slope of the
        // fade.
        EXPECT_NEAR(b.pixelColor(at * 2).alpha(), a.pixelColor(at).alpha(), 24);
    }
}

TEST(Painting, AShadowCoversTheSameLogicalAreaAtEveryRatio)
{
    // The alpha of a shadow painted onto a clear picture at the ratio, read at a logical point.
    auto shadowAt = [](double ratio) {
        QImage image(QSize(80, 60) * ratio, QImage::Format_ARGB32_Premultiplied);
        // Set before the painter opens, so that the painter takes logical coordinates and the same
        // rectangle covers the same share of the picture at each ratio.
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        paint::shadow(painter, QRectF(20.0, 15.0, 40.0, 30.0), 6.0, 6, QColor(0, 0, 0, 200), QPointF(0.0, 2.0));
        // Painting has to be finished before the image is copied into the returned function, which
        // outlives this call and reads from its own copy.
        painter.end();
        return [image, ratio](QPoint at) { return image.pixelColor((QPointF(at) * ratio).toPoint()).alpha(); };
    };
    const auto single = shadowAt(1.0);
    const auto twice = shadowAt(2.0);
    // The offset moves the shape to x 20 to 60 and y 17 to 47. The points are its middle, its left
    // edge, places 3 or 4 pixels outside it, and (5, 5), which the blur of 6 cannot reach.
    for (const QPoint at :
        { QPoint(40, 32), QPoint(20, 32), QPoint(16, 32), QPoint(40, 13), QPoint(40, 50), QPoint(5, 5) }) {
        SCOPED_TRACE(QStringLiteral("%1,%2").arg(at.x()).arg(at.y()).toStdString());
        EXPECT_NEAR(twice(at), single(at), 24);
    }
    EXPECT_GT(twice(QPoint(40, 32)), 150);
    EXPECT_EQ(twice(QPoint(5, 5)), 0);
}

// Records the ratio the painter reports while the widget paints.
class RatioProbe : public QWidget {
public:
    // Zero is none of the ratios tested, so a probe that was never painted fails the comparison.
    double seen = 0.0;
    double seenScaled = 0.0;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        seen = paint::devicePixelRatio(painter);
        painter.scale(1.03, 1.03);
        seenScaled = paint::devicePixelRatio(painter);
    }
};

TEST(Painting, DevicePixelRatioIsTheTargetsEvenWhenAWidgetIsRenderedIntoAnImage)
{
    for (const double ratio : { 1.0, 1.5, 2.0 }) {
        SCOPED_TRACE(ratio);
        QImage image(QSize(40, 30) * ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        {
            // The inner block ends this painter before the probe renders into the same image,
            // since a paint device takes one painter at a time.
            QPainter painter(&image);
            painter.translate(3.5, 2.0);
            EXPECT_EQ(paint::devicePixelRatio(painter), ratio);
        }
        // The widget itself sits on a screen of ratio 1 and reports that as its own.
        RatioProbe probe;
        probe.resize(40, 30);
        // Calls paintEvent before it returns, even though the probe was never shown, so the
        // recorded values can be read right after.
        probe.render(&image);
        EXPECT_EQ(probe.seen, ratio);
        EXPECT_EQ(probe.seenScaled, ratio); // the painter's own scaling is not the device's
    }
}

TEST(Painting, OpacitiesAreClampedWhenPainted)
{
    EXPECT_EQ(paint::qColor(palette::white.withOpacity(1.7)).alpha(), 255);
    EXPECT_EQ(paint::qColor(palette::white.withOpacity(-0.2)).alpha(), 0);
    EXPECT_EQ(paint::qColor(palette::mintTeal), QColor::fromRgbF(0.0f, 0.94f, 0.71f));
}

TEST(BadgeWidget, GrowsWithItsText)
{
    BadgeWidget badge;
    badge.setBadge(Badge { .text = u"0 Customized"_s, .foreground = palette::white, .background = palette::clear });
    const QSize small = badge.sizeHint();
    badge.setBadge(Badge { .text = u"12 Customized"_s, .foreground = palette::white, .background = palette::clear });
    // The hint is read straight after setBadge, with no layout pass between, so it has to follow
    // the new text at once.
    EXPECT_GT(badge.sizeHint().width(), small.width());
    EXPECT_EQ(badge.sizeHint().height(), small.height());
}

// Where the style puts the given part of a bar, as the bar stands now.
QRect partOf(const QScrollBar &bar, QStyle::SubControl part)
{
    // Filled by hand because QScrollBar's own initStyleOption is protected. initFrom copies only
    // what widgets have in common, so the range, position and orientation must be added or the
    // style would compute the handle from defaults.
    QStyleOptionSlider option;
    option.initFrom(&bar);
    option.orientation = bar.orientation();
    option.minimum = bar.minimum();
    option.maximum = bar.maximum();
    option.sliderPosition = bar.sliderPosition();
    option.sliderValue = bar.value();
    option.pageStep = bar.pageStep();
    option.singleStep = bar.singleStep();
    if (bar.orientation() == Qt::Horizontal)
        option.state |= QStyle::State_Horizontal;
    return bar.style()->subControlRect(QStyle::CC_ScrollBar, &option, part, &bar);
}

TEST(DarkScrollBars, AThinHandleShowsThePageAndTheTrackPagesWhenClicked)
{
    // Content 4 pages long, 400 pages long (the handle would be shorter than a finger), and barely longer than its
    // room.
    for (const int contentHeight : { 1200, 120000, 310 }) {
        SCOPED_TRACE(contentHeight);
        QScrollArea area;
        area.resize(200, 300);
        auto *content = new QWidget;
        content->setFixedSize(180, contentHeight);
        // The scroll area takes ownership of the content and deletes it.
        area.setWidget(content);
        chrome::darkScrollBars(area);
        area.show();
        // Lets the area lay itself out, which settles the bar's range and page step that the sums
        // below rely on.
        QApplication::processEvents();
        QScrollBar &bar = *area.verticalScrollBar();
        ASSERT_TRUE(bar.isVisible());
        EXPECT_EQ(bar.width(), 6);
        EXPECT_EQ(bar.focusPolicy(), Qt::NoFocus);
        EXPECT_TRUE(partOf(bar, QStyle::SC_ScrollBarAddLine).isEmpty());
        EXPECT_TRUE(partOf(bar, QStyle::SC_ScrollBarSubLine).isEmpty());

        // The handle keeps 2 px from the bar's edges and is as long as the page's share, 24 px at least.
        const QRect groove = bar.rect().adjusted(2, 2, -2, -2);
        const QRect top = partOf(bar, QStyle::SC_ScrollBarSlider);
        EXPECT_EQ(top.topLeft(), groove.topLeft());
        EXPECT_EQ(top.width(), groove.width());
        // The maximum plus a page is the whole content height. With a page of 300 and a groove of
        // 296, content of 1200 gives 300 * 296 / 1200 = 74, while 120000 gives 0 and falls back to
        // 24. Multiplying first keeps the integer division from yielding 0 each time.
        const int share = int(qint64(bar.pageStep()) * groove.height() / (bar.maximum() + bar.pageStep()));
        EXPECT_EQ(top.height(), std::max(24, share));

        // A click on the track under the handle turns a page; one on the handle leaves the place as it is.
        QTest::mouseClick(&bar, Qt::LeftButton, {}, top.center());
        EXPECT_EQ(bar.value(), 0);
        QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(groove.center().x(), groove.bottom() - 1));
        // The click on the handle left the value at 0, so one page down is the page step itself,
        // or the maximum where less than a page remains, as with the content of 310.
        EXPECT_EQ(bar.value(), std::min(bar.maximum(), bar.pageStep()));

        bar.setValue(bar.maximum());
        const QRect end = partOf(bar, QStyle::SC_ScrollBarSlider);
        // At the maximum the handle must end flush with the groove at an unchanged length, also
        // when it is the 24 px minimum and its travel is shorter than its share would give.
        EXPECT_EQ(end.bottom(), groove.bottom());
        EXPECT_EQ(end.height(), top.height());
    }
}

TEST(SpringEasing, TheCurveRunsFromZeroToOneAndOvershootsWhenBouncy)
{
    const QEasingCurve bouncy = springEasingCurve<0.3, 0.5>();
    EXPECT_EQ(bouncy.valueForProgress(0.0), 0.0);
    EXPECT_EQ(bouncy.valueForProgress(1.0), 1.0);
    double highest = 0.0;
    for (int i = 0; i <= 100; ++i)
        highest = std::max(highest, bouncy.valueForProgress(i / 100.0));
    // The last sample is 1.0 already, so only a peak clearly above it proves an overshoot.
    EXPECT_GT(highest, 1.01);
    // The extra parentheses keep the macro from splitting its arguments at the commas inside the
    // angle brackets and braces.
    EXPECT_EQ((springDurationMs<0.3, 0.5>()), (Spring { 0.3, 0.5 }.durationMs()));
}

} // namespace
