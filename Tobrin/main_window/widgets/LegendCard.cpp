/*
 * Paints a fixed legend: an outlined swatch with its text, a separator, and a filled swatch with
 * its text. sizeHint adds up the same pieces that paintEvent walks through from left to right, and
 * both measure text with textSize. Fonts, gaps and the side insets therefore have to agree between
 * the two methods.
 */
#include "Tobrin/main_window/widgets/LegendCard.h"

#include "Tobrin/main_window/SettingsRowPresenter.h"
#include "Tobrin/view_kit/Palette.h"
#include "Tobrin/view_kit/widgets/Painting.h"
#include "Tobrin/view_kit/widgets/PlainToolTip.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace tobrin {

namespace {

using palette::mintTeal;

constexpr QSizeF kSwatch { 14.0, 11.0 };
constexpr double kSwatchRadius = 3.5;
constexpr double kDot = 3.5;
constexpr double kSwatchGap = 5.0;
constexpr double kGap = 8.0;
constexpr FontSpec kFont { 10.0, FontWeight::bold, true };
const QString kSeparator = QStringLiteral("•");

// Returns unrounded sizes, so that the pieces add up exactly and sizeHint rounds just once, at the
// end.
QSizeF textSize(const QString &text, const FontSpec &spec)
{
    const QFontMetricsF m(paint::uiFont(spec));
    return { m.horizontalAdvance(text), m.height() };
}

void swatch(QPainter &painter, const QRectF &key, bool customized)
{
    // Puts the dot in the upper right of the key: for a 14 by 11 swatch the centre is (7, 5.5),
    // which moves the dot to (10.5, 3).
    const QPointF dotCentre = key.center() + QPointF(3.5, -2.5);
    // A customized key gets a gradient, a full-strength outline and a solid dot, painted in that
    // order so that the fill covers neither of the others. A customizable one has a fainter
    // outline and a ring, and the card shows through it.
    if (customized) {
        QPainterPath shape;
        shape.addRoundedRect(key, kSwatchRadius, kSwatchRadius);
        QLinearGradient fill(key.topLeft(), key.bottomLeft());
        fill.setColorAt(0.0, paint::qColor({ 0.12, 0.28, 0.26 }));
        fill.setColorAt(1.0, paint::qColor({ 0.07, 0.18, 0.17 }));
        painter.fillPath(shape, fill);
        paint::roundedCard(painter, key, kSwatchRadius, palette::clear, mintTeal, 1.2);
        paint::disc(painter, dotCentre, kDot, mintTeal);
    } else {
        paint::roundedCard(painter, key, kSwatchRadius, palette::clear, mintTeal.withOpacity(0.45), 1.1);
        paint::ring(painter, dotCentre, kDot, 1.0, mintTeal.withOpacity(0.8));
    }
}

} // namespace

LegendCard::LegendCard(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("legend"));
    setToolTip(plainToolTip(SettingsRowPresenter::legendTooltip.toString()));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize LegendCard::sizeHint() const
{
    const QSizeF a = textSize(SettingsRowPresenter::customizableText.toString(), kFont);
    const QSizeF b = textSize(SettingsRowPresenter::customizedText.toString(), kFont);
    // The separator has a larger font than the labels, so it is measured with the same 13.0 that
    // paintEvent passes.
    const QSizeF dot = textSize(kSeparator, { 13.0 });
    // The fixed parts come to 2 * 19 + 16 + 20 = 74, where 20 is the inset of 10 on each side.
    // Texts adding up to 130.5 give 204.5, rounded up to 205.
    const double width = 2 * (kSwatch.width() + kSwatchGap) + a.width() + b.width() + dot.width() + 2 * kGap + 20.0;
    // The tallest piece decides, with 5 above and below it; the swatch alone would need 21.
    const double height = std::max({ a.height(), dot.height(), kSwatch.height() }) + 10.0;
    return QSize(static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(height)));
}

void LegendCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paint::roundedCard(
        painter, QRectF(rect()), 8.0, palette::white.withOpacity(0.04), palette::white.withOpacity(0.06), 1.0);
    const double midY = height() / 2.0;
    double x = 10.0;
    // Draws one text at the current x and moves x past it by its measured width. The extra 1.0 in
    // the rectangle is slack and is not added to x.
    const auto text = [&](const QString &t, const FontSpec &spec, const Srgb &colour) {
        const QSizeF size = textSize(t, spec);
        painter.setFont(paint::uiFont(spec));
        painter.setPen(paint::qColor(colour));
        paint::text(painter, QRectF(x, 0, size.width() + 1.0, height()), Qt::AlignVCenter | Qt::AlignLeft, t);
        x += size.width();
    };
    // Centred on the card's middle line: at a height of 24 the swatch's top is 12 - 5.5 = 6.5.
    // Unlike the text helper, swatch leaves x alone, so the next line has to advance it.
    swatch(painter, QRectF(QPointF(x, midY - kSwatch.height() / 2.0), kSwatch), false);
    x += kSwatch.width() + kSwatchGap;
    text(SettingsRowPresenter::customizableText.toString(), kFont, palette::white.withOpacity(0.75));
    x += kGap;
    text(kSeparator, { 13.0 }, palette::white.withOpacity(0.25));
    x += kGap;
    swatch(painter, QRectF(QPointF(x, midY - kSwatch.height() / 2.0), kSwatch), true);
    x += kSwatch.width() + kSwatchGap;
    text(SettingsRowPresenter::customizedText.toString(), kFont, mintTeal);
}

} // namespace tobrin
