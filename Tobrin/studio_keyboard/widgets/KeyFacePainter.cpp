#include "Tobrin/studio_keyboard/widgets/KeyFacePainter.h"

#include "Tobrin/view_kit/Palette.h"
#include "Tobrin/view_kit/widgets/Painting.h"
#include "Tobrin/view_kit/widgets/SymbolRegistry.h"

#include <QCache>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace tobrin {

namespace {

// A symbol of a given font size is drawn with a glyph a little larger, as the icon font leaves a margin around it.
constexpr double kGlyphScale = 1.15;

// How far a blur of the given radius reaches: about twice the radius.
int blurReach(double radius) { return std::max(1, static_cast<int>(std::lround(2.0 * radius))); }

// The colour without its opacity, for caches; the opacity is applied when drawing.
QColor opaque(const QColor &c) { return QColor::fromRgbF(c.redF(), c.greenF(), c.blueF(), 1.0f); }

// A blurred rounded rectangle of the rectangle's size, tinted and faded at paint time.
void blurredRect(QPainter &painter, const QRectF &rect, double radius, double blurRadius, const Srgb &rgba)
{
    const QColor c = paint::qColor(rgba);
    if (c.alphaF() <= 0.0f || rect.isEmpty())
        return;
    const int reach = blurReach(blurRadius);
    const QSize size(std::max(1, static_cast<int>(std::lround(rect.width()))),
        std::max(1, static_cast<int>(std::lround(rect.height()))));
    const QPixmap pixmap = paint::blurredShadow(size, radius, reach, opaque(c), paint::devicePixelRatio(painter));
    const double opacity = painter.opacity();
    painter.setOpacity(opacity * static_cast<double>(c.alphaF()));
    // At its own size: a picture drawn unscaled is copied, a stretched one is resampled at many times the cost.
    painter.drawPixmap(QPointF(rect.left() - reach, rect.top() - reach), pixmap);
    painter.setOpacity(opacity);
}

QFont fontFor(const LegendItem &item) { return paint::uiFont({ item.size, item.weight, item.rounded }); }

// The box a symbol of this size takes, as a line of text of that size would.
double symbolHeight(const LegendItem &item) { return item.size * 1.2; }
double symbolWidth(const LegendItem &item) { return item.size * kGlyphScale; }

// The image's alpha blurred, in place, as white.
void blurAlpha(QImage &image, int reach)
{
    const int w = image.width();
    const int h = image.height();
    const std::vector<float> alpha = paint::blurredAlpha(image, reach);
    for (int y = 0; y < h; ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const int a = static_cast<int>(std::lround(alpha[static_cast<std::size_t>(y * w + x)] * 255.0f));
            row[x] = qRgba(a, a, a, a); // white, premultiplied
        }
    }
}

// A symbol with its glow (a shadow without offset) centred in the rectangle.
void drawSymbol(QPainter &painter, const QRectF &rect, const LegendItem &item)
{
    const double pixelSize = item.size * kGlyphScale;
    if (item.glow) {
        const QColor glow = paint::qColor(item.glow->colour);
        if (glow.alphaF() > 0.0f) {
            const int reach = blurReach(item.glow->radius);
            // Made at the device's pixel ratio: the glyph at that many pixels and the blur reaching as far.
            const double ratio = paint::devicePixelRatio(painter);
            const QString key = QStringLiteral("tobrin-symbol-glow:%1:%2:%3:%4@%5")
                                    .arg(item.text)
                                    .arg(pixelSize)
                                    .arg(reach)
                                    .arg(opaque(glow).rgba(), 8, 16)
                                    .arg(ratio);
            const int side = static_cast<int>(std::ceil(pixelSize * 1.4)) + 2 * reach;
            QPixmap pixmap;
            if (!QPixmapCache::find(key, &pixmap)) {
                const int deviceSide = static_cast<int>(std::lround(side * ratio));
                QImage image(deviceSide, deviceSide, QImage::Format_ARGB32_Premultiplied);
                image.fill(Qt::transparent);
                {
                    QPainter p(&image);
                    p.scale(ratio, ratio);
                    SymbolRegistry::draw(p, QRectF(0, 0, side, side), item.text, pixelSize, Qt::white);
                }
                blurAlpha(image, static_cast<int>(std::lround(reach * ratio)));
                QPainter tint(&image);
                tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
                tint.fillRect(image.rect(), opaque(glow));
                tint.end();
                pixmap = QPixmap::fromImage(image);
                pixmap.setDevicePixelRatio(ratio);
                QPixmapCache::insert(key, pixmap);
            }
            const double opacity = painter.opacity();
            painter.setOpacity(opacity * static_cast<double>(glow.alphaF()));
            painter.drawPixmap(QPointF(rect.center().x() - side / 2.0, rect.center().y() - side / 2.0), pixmap);
            painter.setOpacity(opacity);
        }
    }
    SymbolRegistry::draw(painter, rect, item.text, pixelSize, paint::qColor(item.color));
}

QFont scaledFont(const LegendItem &item, double scale)
{
    QFont font = fontFor(item);
    if (scale != 1.0)
        font.setPointSizeF(font.pointSizeF() * scale);
    return font;
}

// One line of the label at a share of its size; cut with an ellipsis only when `cut`.
void drawText(QPainter &painter, const QRectF &rect, const LegendItem &item, Qt::Alignment alignment,
    double scale = 1.0, bool cut = false)
{
    const QFont font = scaledFont(item, scale);
    painter.setFont(font);
    painter.setPen(paint::qColor(item.color));
    const QString text = cut ? QFontMetricsF(font).elidedText(item.text, Qt::ElideRight, rect.width()) : item.text;
    paint::text(painter, rect, alignment | Qt::TextSingleLine, text, item.text);
}

double textHeight(const LegendItem &item) { return QFontMetricsF(fontFor(item)).height(); }

// Lines of a label stand a little closer than the font's own line height.
constexpr double kLineSpacing = 0.9;

// The lines of the label, each drawn from the top down in boxes of the given height; a line is cut only when the
// fit says so.
void drawLines(QPainter &painter, const LegendItem &item, const KeyLabelFit &fit, double left, double top, double width,
    double lineHeight, Qt::Alignment alignment)
{
    const QFont font = scaledFont(item, fit.scale);
    const QFontMetricsF metrics(font);
    painter.setFont(font);
    painter.setPen(paint::qColor(item.color));
    double y = top;
    for (const QString &line : fit.lines) {
        paint::text(painter, QRectF(left, y, width, lineHeight), alignment | Qt::AlignVCenter | Qt::TextSingleLine,
            fit.cut ? metrics.elidedText(line, Qt::ElideRight, width) : line, line);
        y += lineHeight;
    }
}

// The symbol over a label of several lines, centred in the frame.
void drawColumnLines(QPainter &painter, const QRectF &frame, const KeyLook &look, const KeyLabelFit &fit)
{
    const double line = QFontMetricsF(scaledFont(look.label, fit.scale)).height() * kLineSpacing;
    const double symbol = symbolHeight(look.symbol);
    const double stack = symbol + 1.0 + static_cast<double>(fit.lines.size()) * line;
    const double top = frame.center().y() - stack / 2.0;
    drawSymbol(painter, QRectF(frame.left(), top, frame.width(), symbol), look.symbol);
    drawLines(painter, look.label, fit, frame.left(), top + symbol + 1.0, frame.width(), line, Qt::AlignHCenter);
}

// The room a bound key's label has: under the symbol in a special key, above the bottom-leading corner and under
// the indicator light in Caps Lock.
std::optional<KeyLabelFit::Room> labelRoom(const KeyLook &look, QSizeF size)
{
    const double lineHeight = textHeight(look.label) * kLineSpacing;
    const double floorScale = look.label.size > 0.0 ? KeyFacePainter::kLabelFloor / look.label.size : 1.0;
    switch (look.layout) {
    case LegendLayout::actionColumn:
        return KeyLabelFit::Room { .width = size.width() - 2.0 * look.legendPadding,
            .height = size.height() - symbolHeight(look.symbol) - 1.0 - 2.0,
            .lineHeight = lineHeight,
            .floorScale = floorScale,
            .maxLines = 3 };
    case LegendLayout::capsLock:
        return KeyLabelFit::Room { .width = size.width() - 7.0 - 6.0,
            .height = size.height() - 6.0 - 13.0,
            .lineHeight = lineHeight,
            .floorScale = floorScale,
            .maxLines = 2 };
    default:
        return std::nullopt;
    }
}

double textWidth(const LegendItem &item) { return QFontMetricsF(fontFor(item)).horizontalAdvance(item.text); }

// Places a box of the size inside the frame by the alignment.
QRectF place(const QRectF &frame, QSizeF size, LegendAlignment alignment)
{
    double x = frame.center().x() - size.width() / 2.0;
    double y = frame.center().y() - size.height() / 2.0;
    switch (alignment) {
    case LegendAlignment::center:
        break;
    case LegendAlignment::leading:
        x = frame.left();
        break;
    case LegendAlignment::trailing:
        x = frame.right() - size.width();
        break;
    case LegendAlignment::topLeading:
        x = frame.left();
        y = frame.top();
        break;
    case LegendAlignment::bottomLeading:
        x = frame.left();
        y = frame.bottom() - size.height();
        break;
    }
    return { QPointF(x, y), size };
}

void drawLegend(QPainter &painter, const QRectF &top, const KeyLook &look)
{
    switch (look.layout) {
    case LegendLayout::none:
        return;
    case LegendLayout::twoLine: {
        const double subHeight = textHeight(look.subLabel);
        const double labelHeight = textHeight(look.label);
        const double y = top.center().y() - (subHeight + 1.0 + labelHeight) / 2.0;
        drawText(painter, QRectF(top.left(), y, top.width(), subHeight), look.subLabel, Qt::AlignCenter);
        drawText(
            painter, QRectF(top.left(), y + subHeight + 1.0, top.width(), labelHeight), look.label, Qt::AlignCenter);
        return;
    }
    case LegendLayout::iconAndLabel:
    case LegendLayout::functionKey:
    case LegendLayout::actionColumn: {
        // The symbol over the label, both centred in the stack; the stack sits by the alignment.
        const bool column = look.layout == LegendLayout::actionColumn;
        const QRectF frame = top.adjusted(look.legendPadding, 0.0, -look.legendPadding, 0.0);
        const KeyLabelFit fit
            = column ? *KeyFacePainter::labelFit(look, top.size()) : KeyLabelFit { { look.label.text } };
        if (fit.lines.size() > 1) {
            drawColumnLines(painter, frame, look, fit);
            return;
        }
        const double labelHeight = textHeight(look.label);
        const double labelWidth = std::min(textWidth(look.label), frame.width());
        const QSizeF stack(
            std::max(symbolWidth(look.symbol), labelWidth), symbolHeight(look.symbol) + 2.0 + labelHeight);
        const QRectF box = place(frame, stack, column ? LegendAlignment::center : look.alignment);
        drawSymbol(painter, QRectF(box.left(), box.top(), box.width(), symbolHeight(look.symbol)), look.symbol);
        drawText(painter, QRectF(box.left(), box.bottom() - labelHeight, box.width(), labelHeight), look.label,
            Qt::AlignHCenter | Qt::AlignVCenter, fit.scale, fit.cut);
        return;
    }
    case LegendLayout::single: {
        const QRectF frame
            = top.adjusted(look.legendPadding, look.legendPadding, -look.legendPadding, -look.legendPadding);
        const QRectF box = place(frame, QSizeF(textWidth(look.label), textHeight(look.label)), look.alignment);
        drawText(painter, box, look.label, Qt::AlignCenter);
        if (look.tactileNub) {
            const QRectF nub(top.center().x() - 4.0, top.center().y() + 0.24 * top.height() - 0.75, 8.0, 1.5);
            blurredRect(painter, nub.translated(0.0, 1.0), 0.75, 1.0, palette::black.withOpacity(0.8));
            painter.setPen(Qt::NoPen);
            painter.setBrush(paint::qColor(*look.tactileNub));
            painter.drawRoundedRect(nub, 0.75, 0.75);
        }
        return;
    }
    case LegendLayout::chevron:
        drawSymbol(painter, top, look.symbol);
        return;
    case LegendLayout::capsLock: {
        // At the bottom-leading corner, 6 above the bottom and 7 from the leading edge; a long label takes a second
        // line above the first.
        const KeyLabelFit fit = *KeyFacePainter::labelFit(look, top.size());
        const double height = textHeight(look.label);
        const double width = top.width() - 7.0 - 6.0;
        if (fit.lines.size() > 1) {
            const double line = QFontMetricsF(scaledFont(look.label, fit.scale)).height() * kLineSpacing;
            const double bottom = top.bottom() - 6.0 - (height - line) / 2.0;
            drawLines(painter, look.label, fit, top.left() + 7.0, bottom - static_cast<double>(fit.lines.size()) * line,
                width, line, Qt::AlignLeft);
            return;
        }
        drawText(painter, QRectF(top.left() + 7.0, top.bottom() - 6.0 - height, width, height), look.label,
            Qt::AlignLeft | Qt::AlignVCenter, fit.scale, fit.cut);
        return;
    }
    case LegendLayout::touchId: {
        const double h = top.height();
        const double ring = std::max(h * 0.45, 14.0);
        const double centre = std::max(h * 0.36, 11.0);
        const QRectF ringRect(top.center().x() - ring / 2.0, top.center().y() - ring / 2.0, ring, ring);
        QLinearGradient diagonal(ringRect.topLeft(), ringRect.bottomRight());
        diagonal.setColorAt(0.0, paint::qColor(palette::white.withOpacity(0.4)));
        diagonal.setColorAt(1.0, paint::qColor(palette::white.withOpacity(0.12)));
        painter.setPen(QPen(QBrush(diagonal), 1.3));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(ringRect);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgbF(0.08f, 0.08f, 0.09f));
        painter.drawEllipse(top.center(), centre / 2.0, centre / 2.0);
        return;
    }
    }
}

void drawStatus(QPainter &painter, const QRectF &top, const KeyLook &look)
{
    if (look.indicatorLight) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(paint::qColor(*look.indicatorLight));
        painter.drawEllipse(QRectF(top.left() + 7.0, top.top() + 6.0, 4.0, 4.0));
    }
    if (look.statusDot == StatusDotKind::none)
        return;
    const QPointF centre = top.topLeft() + look.statusDotCentre;
    const double size = look.statusDotSize;
    if (look.statusDot == StatusDotKind::ring) {
        paint::ring(painter, centre, size, 1.0, look.statusDotColor);
    } else {
        const QRectF dot(centre.x() - size / 2.0, centre.y() - size / 2.0, size, size);
        if (look.statusDotGlow)
            blurredRect(painter, dot, size / 2.0, look.statusDotGlow->radius, look.statusDotGlow->colour);
        painter.setPen(Qt::NoPen);
        painter.setBrush(paint::qColor(look.statusDotColor));
        painter.drawEllipse(dot);
    }
    if (look.statusSymbol) {
        // Caps Lock's action symbol stands left of the dot, 3 points apart.
        const double w = symbolWidth(*look.statusSymbol);
        const double h = symbolHeight(*look.statusSymbol);
        drawSymbol(painter, QRectF(centre.x() - size / 2.0 - 3.0 - w, centre.y() - h / 2.0, w, h), *look.statusSymbol);
    }
}

QLinearGradient vertical(const QRectF &rect, const Gradient &g)
{
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    gradient.setColorAt(0.0, paint::qColor(g.top));
    gradient.setColorAt(1.0, paint::qColor(g.bottom));
    return gradient;
}

// The key's body: the base plate, and the key top with its sheen and rim.
void drawBody(QPainter &painter, const QRectF &rect, const KeyLook &look)
{
    const double radius = look.cornerRadius;
    painter.setPen(Qt::NoPen);
    painter.setBrush(paint::qColor(look.basePlate));
    painter.drawRoundedRect(rect.translated(0.0, look.basePlateOffset), radius, radius);

    const QRectF top = rect.translated(0.0, look.keyTopOffset);
    painter.setBrush(vertical(top, look.keyTop));
    painter.drawRoundedRect(top, radius, radius);
    if (look.sheen) {
        // White at 0.04 on the top edge, clear from the middle down.
        QLinearGradient sheen(top.topLeft(), QPointF(top.left(), top.center().y()));
        sheen.setColorAt(0.0, paint::qColor(palette::white.withOpacity(0.04)));
        sheen.setColorAt(1.0, paint::qColor(palette::white.withOpacity(0.0)));
        painter.setBrush(sheen);
        painter.drawRoundedRect(top, radius, radius);
    }
    if (look.rimWidth > 0.0) {
        QPen rim(QBrush(vertical(top, look.rim)), look.rimWidth);
        rim.setJoinStyle(Qt::MiterJoin);
        painter.setPen(rim);
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(top, radius, radius);
    }
}

// What the picture of a key's body depends on: its look, its size, the device scale and where the key starts within
// a device pixel.
struct BodyPictureKey {
    std::array<double, 6> sizes {}; // width, height, corner radius, base plate and key top offsets, rim width
    double scale = 1.0;
    std::array<int, 2> phase {}; // in 1/256 of a device pixel
    std::array<quint64, 5> colours {};
    bool sheen = false;

    friend bool operator==(const BodyPictureKey &, const BodyPictureKey &) = default;
};

size_t qHash(const BodyPictureKey &key, size_t seed = 0)
{
    seed = qHashRange(key.sizes.begin(), key.sizes.end(), seed);
    seed = qHashRange(key.phase.begin(), key.phase.end(), seed);
    seed = qHashRange(key.colours.begin(), key.colours.end(), seed);
    return qHashMulti(seed, key.scale, key.sheen);
}

// A few megabytes: every key of the keyboard in a few of its states at ratio 2.
QCache<BodyPictureKey, QImage> &bodyPictures()
{
    static QCache<BodyPictureKey, QImage> pictures(16 * 1024); // in KiB
    return pictures;
}

// The body from a cached picture where the painter maps the key onto device pixels by a plain scale and move, as
// it does for all keys at rest: a picture is copied, where drawing the shapes afresh would rasterise five rounded
// rectangles and their gradients for every key. Otherwise (a scaled key, a faded painter) it is drawn afresh.
void paintBody(QPainter &painter, const QRectF &rect, const KeyLook &look)
{
    const QTransform device = painter.deviceTransform();
    const double scale = device.m11();
    if (device.type() > QTransform::TxScale || scale != device.m22() || scale <= 0.0 || painter.opacity() != 1.0) {
        drawBody(painter, rect, look);
        return;
    }
    const QPointF at = device.map(rect.topLeft());
    const QPointF whole(std::floor(at.x()), std::floor(at.y()));
    const std::array<int, 2> phase { static_cast<int>(std::lround((at.x() - whole.x()) * 256.0)),
        static_cast<int>(std::lround((at.y() - whole.y()) * 256.0)) };
    // Room for the rim's outer half and the edges' smoothing, and for the offsets of the plate and the top.
    const double raise = -std::min({ 0.0, look.basePlateOffset, look.keyTopOffset });
    const double lower = std::max({ 0.0, look.basePlateOffset, look.keyTopOffset });
    const int pad = 1 + static_cast<int>(std::ceil(look.rimWidth * scale / 2.0));
    const int padTop = pad + static_cast<int>(std::ceil(raise * scale));

    const BodyPictureKey key { .sizes
        = { rect.width(), rect.height(), look.cornerRadius, look.basePlateOffset, look.keyTopOffset, look.rimWidth },
        .scale = scale,
        .phase = phase,
        .colours = { paint::qColor(look.basePlate).rgba64(), paint::qColor(look.keyTop.top).rgba64(),
            paint::qColor(look.keyTop.bottom).rgba64(), paint::qColor(look.rim.top).rgba64(),
            paint::qColor(look.rim.bottom).rgba64() },
        .sheen = look.sheen };
    QCache<BodyPictureKey, QImage> &pictures = bodyPictures();
    const QImage *picture = pictures.object(key);
    if (!picture) {
        const int width = static_cast<int>(std::ceil(rect.width() * scale)) + 2 * pad + 1;
        const int height = static_cast<int>(std::ceil((rect.height() + raise + lower) * scale)) + padTop + pad + 1;
        auto image = std::make_unique<QImage>(width, height, QImage::Format_ARGB32_Premultiplied);
        image->fill(Qt::transparent);
        {
            QPainter p(image.get());
            p.setRenderHint(QPainter::Antialiasing);
            p.translate(pad + phase[0] / 256.0, padTop + phase[1] / 256.0);
            p.scale(scale, scale);
            drawBody(p, QRectF(QPointF(0.0, 0.0), rect.size()), look);
        }
        image->setDevicePixelRatio(scale);
        picture = image.get();
        const qsizetype cost = image->sizeInBytes() / 1024 + 1;
        if (!pictures.insert(key, image.release(), cost)) {
            drawBody(painter, rect, look); // larger than the whole cache: it is gone already
            return;
        }
    }
    // Drawn at its own size at whole device pixels, the picture is copied pixel for pixel.
    painter.drawImage(device.inverted().map(whole - QPointF(pad, padTop)), *picture);
}

} // namespace

std::optional<KeyLabelFit> KeyFacePainter::labelFit(const KeyLook &look, QSizeF keySize)
{
    const std::optional<KeyLabelFit::Room> room = labelRoom(look, keySize);
    if (!room)
        return std::nullopt;
    const QFontMetricsF whole(fontFor(look.label));
    return KeyLabelFit::fit(look.label.text, *room, [&](const QString &text, double scale) {
        return scale == 1.0 ? whole.horizontalAdvance(text)
                            : QFontMetricsF(scaledFont(look.label, scale)).horizontalAdvance(text);
    });
}

void KeyFacePainter::forgetPictures() { bodyPictures().clear(); }

void KeyFacePainter::paint(
    QPainter &painter, const StudioKey &key, const KeyLook &look, const QRectF &rect, double scale)
{
    Q_UNUSED(key);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    if (scale != 1.0) {
        painter.translate(rect.center());
        painter.scale(scale, scale);
        painter.translate(-rect.center());
    }
    const double radius = look.cornerRadius;

    // The outer glow of a customizable key, then the shadow and backlight glow under every key.
    if (look.outerGlow)
        blurredRect(painter, rect, radius, look.outerGlow->radius, look.outerGlow->colour);
    blurredRect(
        painter, rect.translated(0.0, look.shadowOffset), KeyLook::kAtmosphereRadius, look.shadowBlur, look.shadow);
    if (look.backlightGlow)
        blurredRect(painter, rect.adjusted(-1.0, -1.0, 1.0, 1.0), KeyLook::kAtmosphereRadius,
            KeyLook::kBacklightGlowBlur, *look.backlightGlow);

    paintBody(painter, rect, look);
    const QRectF top = rect.translated(0.0, look.keyTopOffset);
    drawLegend(painter, top, look);
    drawStatus(painter, top, look);
    painter.restore();
}

} // namespace tobrin
