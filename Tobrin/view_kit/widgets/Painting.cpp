/*
 * Turns the views' own colours, fonts and measures into QPainter calls for cards, badges,
 * switches, shadows and shortened text. Text is measured in the font uiFont makes or the painter
 * already has, shortened by elided when it has too little room, and then drawn and logged by text.
 * Shadows are rendered once into a pixmap at the target's pixel ratio, blurred through their alpha
 * and kept in Qt's global pixmap cache. Most shape helpers save and restore the painter, while the
 * text helpers use or change its current font and pen.
 */
#include "Tobrin/view_kit/widgets/Painting.h"

#include "Tobrin/view_kit/widgets/DrawnTextLog.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <vector>

namespace tobrin::paint {

namespace {

QFont::Weight qtWeight(FontWeight weight)
{
    switch (weight) {
    case FontWeight::regular:
        return QFont::Normal;
    case FontWeight::medium:
        return QFont::Medium;
    case FontWeight::semibold:
        return QFont::DemiBold;
    case FontWeight::bold:
        return QFont::Bold;
    case FontWeight::heavy:
        return QFont::ExtraBold;
    case FontWeight::black:
        return QFont::Black;
    }
    // Reached by a value that is none of the named weights.
    return QFont::Normal;
}

// One pass of a box blur along rows (or columns) of the alpha channel.
void boxBlur(std::vector<float> &alpha, int width, int height, int radius, bool horizontal)
{
    if (radius <= 0)
        return;
    const int length = horizontal ? width : height;
    const int lines = horizontal ? height : width;
    std::vector<float> line(static_cast<size_t>(length));
    for (int l = 0; l < lines; ++l) {
        // Position i along line l, as an index into the row by row array; one loop then serves
        // both rows and columns.
        auto at = [&](int i) -> float & {
            return horizontal ? alpha[static_cast<size_t>(l * width + i)] : alpha[static_cast<size_t>(i * width + l)];
        };
        // The sum covers the 2 * radius + 1 values around the current position. Places beyond the
        // ends count as 0, so a shape fades towards the image's edge.
        float sum = 0.0f;
        for (int i = -radius; i <= radius; ++i)
            sum += (i >= 0 && i < length) ? at(i) : 0.0f;
        for (int i = 0; i < length; ++i) {
            line[static_cast<size_t>(i)] = sum / static_cast<float>(2 * radius + 1);
            const int out = i - radius, in = i + radius + 1;
            sum += (in < length ? at(in) : 0.0f) - (out >= 0 ? at(out) : 0.0f);
        }
        // Written back only now, because the running sum still needs the unblurred values behind
        // the current position.
        for (int i = 0; i < length; ++i)
            at(i) = line[static_cast<size_t>(i)];
    }
}

} // namespace

QColor qColor(const Srgb &colour)
{
    auto unit = [](double v) { return static_cast<float>(Srgb::unit(v)); };
    return QColor::fromRgbF(unit(colour.red), unit(colour.green), unit(colour.blue), unit(colour.paintedOpacity()));
}

std::vector<float> blurredAlpha(const QImage &image, int reach)
{
    // The rows are read as QRgb, so the image must have 32 bits a pixel with the alpha where QRgb
    // keeps it.
    const int width = image.width();
    const int height = image.height();
    std::vector<float> alpha(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < width; ++x)
            alpha[static_cast<size_t>(y * width + x)] = static_cast<float>(qAlpha(row[x])) / 255.0f;
    }
    // Three box blurs come close to a Gaussian blur of the same reach.
    const int pass = std::max(1, reach / 3);
    // Each pass spreads the alpha by its radius, so a reach of 10 gives three passes of 3, or 9
    // pixels in all. The radius is at least 1, so a reach below 3 still blurs.
    for (int i = 0; i < 3; ++i) {
        boxBlur(alpha, width, height, pass, true);
        boxBlur(alpha, width, height, pass, false);
    }
    return alpha;
}

QFont uiFont(const FontSpec &spec)
{
    QFont font = QGuiApplication::font();
    // Sizes are logical pixels; Qt's point sizes follow the screen's logical resolution.
    const QScreen *screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
    // Cancels the conversion Qt makes from points to pixels: size 13 at 96 dpi becomes 9.75
    // points, which Qt draws 13 pixels high.
    font.setPointSizeF(spec.pointSize * 72.0 / (dpi > 0 ? dpi : 96.0));
    font.setWeight(qtWeight(spec.weight));
    return font;
}

void roundedCard(
    QPainter &painter, const QRectF &rect, double radius, const Srgb &fill, const Srgb &stroke, double strokeWidth)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(qColor(fill));
    painter.drawRoundedRect(rect, radius, radius);
    // A pen of width 0 would still draw a hairline in Qt, so no outline has to mean no call.
    if (strokeWidth > 0.0 && stroke.paintedOpacity() > 0.0) {
        // A pen is centred on its path. For a stroke of 2 on a radius of 8 the path moves in by 1
        // and its radius drops to 7, so the outer edge of the line meets the edge of the fill.
        const double inset = strokeWidth / 2.0;
        painter.setPen(QPen(qColor(stroke), strokeWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(
            rect.adjusted(inset, inset, -inset, -inset), std::max(0.0, radius - inset), std::max(0.0, radius - inset));
    }
    painter.restore();
}

void disc(QPainter &painter, const QPointF &centre, double diameter, const Srgb &fill)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(qColor(fill));
    painter.drawEllipse(centre, diameter / 2.0, diameter / 2.0);
    painter.restore();
}

void ring(QPainter &painter, const QPointF &centre, double diameter, double width, const Srgb &stroke)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(qColor(stroke), width));
    painter.setBrush(Qt::NoBrush);
    // Diameter 20 and width 2 give a radius of 9, and the line covers 8 to 10 from the centre.
    const double r = (diameter - width) / 2.0;
    painter.drawEllipse(centre, r, r);
    painter.restore();
}

void text(QPainter &painter, const QRectF &rect, int flags, const QString &drawn, const QString &whole)
{
    // Uses the painter's current font and pen, so callers set both first.
    painter.drawText(rect, flags, drawn);
    DrawnTextLog::tell(painter, rect, flags, drawn, whole);
}

QString elided(const QFontMetricsF &metrics, const QString &text, double width, Qt::TextElideMode mode)
{
    if (fits(metrics.horizontalAdvance(text), width))
        return text;
    if (mode != Qt::ElideRight)
        return metrics.elidedText(text, mode, std::max(width, 0.0));
    // Qt's cut inside a word shows how many characters have room; the steps below only shorten it
    // further.
    const QString inWord = metrics.elidedText(text, Qt::ElideRight, std::max(width, 0.0));
    const QChar ellipsis(0x2026);
    if (!inWord.endsWith(ellipsis))
        return inWord;
    // What stands before the ellipsis ends with a whole word (and no space, comma or opening bracket).
    const auto trimmed = [](QString part) {
        static constexpr QStringView dangling = u",;:(-\u2013\u2014/";
        // Repeats until a proper end is found, so "Notes - (" becomes "Notes".
        while (!part.isEmpty() && (part.back().isSpace() || dangling.contains(part.back())))
            part.chop(1);
        return part;
    };
    const qsizetype kept = inWord.size() - 1;
    // Starts at the first character dropped: if that is a space, the cut already falls after a
    // whole word.
    qsizetype end = kept;
    while (end > 0 && !text.at(end).isSpace())
        --end;
    const QString words = trimmed(text.left(end));
    // "Hello big world" cut to "Hello big wo" keeps 12 characters; the whole words keep 9, at
    // least half, and win. "My encyclopedia" cut to "My encyclop" would fall back to "My", 2 of
    // 11, so the cut inside the word stays.
    if (!words.isEmpty() && 2 * words.size() >= kept)
        return words + ellipsis;
    const QString letters = trimmed(text.left(kept));
    // Nothing is left when only spaces or punctuation had room; Qt's own cut is used then.
    return letters.isEmpty() ? inWord : letters + ellipsis;
}

double leastTextWidth(const QFont &font)
{
    return std::ceil(QFontMetricsF(font).horizontalAdvance(QStringLiteral("W\u2026")));
}

double leastTextWidth(const QFont &font, const QString &text)
{
    // A text narrower than a letter and an ellipsis needs no more than its own width.
    return std::min(QFontMetricsF(font).horizontalAdvance(text), leastTextWidth(font));
}

QString elidedText(QPainter &painter, const QRectF &rect, int flags, const QString &whole)
{
    const QString drawn = elided(QFontMetricsF(painter.font()), whole, rect.width());
    text(painter, rect, flags | Qt::TextSingleLine, drawn, whole);
    return drawn;
}

QSizeF badgeSize(const Badge &badge)
{
    const QFontMetricsF metrics(uiFont(badge.font));
    // The text is rounded up before the padding is added: a width of 30.2 with padding 6 gives 43.
    return QSizeF(std::ceil(metrics.horizontalAdvance(badge.text)) + 2.0 * badge.horizontalPadding,
        std::ceil(metrics.height()) + 2.0 * badge.verticalPadding);
}

double badgeMinimumWidth(const Badge &badge)
{
    // Whole pixels, as badgeSize measures the text.
    return std::ceil(leastTextWidth(uiFont(badge.font), badge.text)) + 2.0 * badge.horizontalPadding;
}

QRectF drawBadge(QPainter &painter, const QPointF &topLeft, const Badge &badge, double maximumWidth)
{
    const QSizeF natural = badgeSize(badge);
    // A badge 80 wide with a least width of 24 is drawn 50 wide when given 50. Given 10 it still
    // takes 24, so the caller should place what follows by the rectangle returned.
    const bool whole = fits(natural.width(), maximumWidth);
    const QRectF rect(
        topLeft, QSizeF(whole ? natural.width() : std::max(maximumWidth, badgeMinimumWidth(badge)), natural.height()));
    roundedCard(painter, rect, badge.cornerRadius, badge.background);
    painter.save();
    painter.setFont(uiFont(badge.font));
    painter.setPen(qColor(badge.foreground));
    if (whole)
        text(painter, rect, Qt::AlignCenter | Qt::TextSingleLine, badge.text);
    else
        elidedText(painter, rect.adjusted(badge.horizontalPadding, 0, -badge.horizontalPadding, 0),
            Qt::AlignVCenter | Qt::AlignLeft, badge.text);
    painter.restore();
    return rect;
}

void toggleSwitch(QPainter &painter, const QRectF &rect, double position, const Srgb &onColour, bool enabled)
{
    const double t = std::clamp(position, 0.0, 1.0);
    const QColor off = qColor(Srgb { 1.0, 1.0, 1.0, 0.16 });
    const QColor on = qColor(onColour);
    // Each component, opacity included, is mixed by the knob's position, so a switch in motion
    // changes colour along with it.
    const QColor track = QColor::fromRgbF(off.redF() + (on.redF() - off.redF()) * static_cast<float>(t),
        off.greenF() + (on.greenF() - off.greenF()) * static_cast<float>(t),
        off.blueF() + (on.blueF() - off.blueF()) * static_cast<float>(t),
        off.alphaF() + (on.alphaF() - off.alphaF()) * static_cast<float>(t));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Multiplied into the painter's opacity, so a view that is already faded stays so.
    if (!enabled)
        painter.setOpacity(painter.opacity() * 0.45);
    const double height = rect.height();
    painter.setPen(Qt::NoPen);
    painter.setBrush(track);
    painter.drawRoundedRect(rect, height / 2.0, height / 2.0);
    const double inset = 2.0;
    const double knob = height - 2.0 * inset;
    // At 38 by 22 the knob is 18 wide and its left edge travels from 2 to 18, which leaves the
    // same gap of 2 at both ends.
    const double x = rect.left() + inset + (rect.width() - 2.0 * inset - knob) * t;
    // A faint shadow half a pixel lower, drawn first so that the knob covers all but its lower
    // rim.
    painter.setBrush(QColor(0, 0, 0, 50));
    painter.drawEllipse(QRectF(x, rect.top() + inset + 0.5, knob, knob));
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(x, rect.top() + inset, knob, knob));
    painter.restore();
}

QPixmap blurredShadow(
    const QSize &logicalSize, double logicalRadius, int logicalBlur, const QColor &colour, double devicePixelRatio)
{
    const double ratio = devicePixelRatio > 0.0 ? devicePixelRatio : 1.0;
    const auto device = [ratio](double logical) { return static_cast<int>(std::lround(logical * ratio)); };
    const QSize size(device(logicalSize.width()), device(logicalSize.height()));
    const double radius = logicalRadius * ratio;
    const int blur = device(logicalBlur);
    // The key must name whatever changes the picture; a parameter left out would bring back a
    // picture made for another value. The ratio is part of it because the pixmap carries it, even
    // where the pixel sizes agree.
    const QString key = QStringLiteral("tobrin-shadow:%1x%2:%3:%4:%5@%6")
                            .arg(size.width())
                            .arg(size.height())
                            .arg(radius)
                            .arg(blur)
                            .arg(colour.rgba(), 8, 16)
                            .arg(ratio);
    QPixmap cached;
    if (QPixmapCache::find(key, &cached))
        return cached;

    // Room for the blur on both sides: 100 by 40 with blur 10 at ratio 2 makes 240 by 120 pixels,
    // shown as 120 by 60.
    const int width = size.width() + 2 * blur;
    const int height = size.height() + 2 * blur;
    if (width <= 0 || height <= 0)
        return {};
    QImage shape(width, height, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels until it is filled.
    shape.fill(Qt::transparent);
    {
        // The block ends the painter before the pixels are read. Black is as good as any opaque
        // colour here, as only the alpha goes on.
        QPainter p(&shape);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawRoundedRect(QRectF(blur, blur, size.width(), size.height()), radius, radius);
    }
    const std::vector<float> alpha = blurredAlpha(shape, blur);
    QImage out(width, height, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < height; ++y) {
        auto *row = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const float a = alpha[static_cast<size_t>(y * width + x)] * colour.alphaF();
            // The format wants colour components already multiplied by the alpha and no larger
            // than it. Red 200 at half opacity, where the blur left 0.5, gives a = 0.25, red 50
            // and alpha 64.
            const auto premultiplied = [a](int c) { return static_cast<int>(std::lround(static_cast<float>(c) * a)); };
            row[x] = qRgba(premultiplied(colour.red()), premultiplied(colour.green()), premultiplied(colour.blue()),
                static_cast<int>(std::lround(a * 255.0f)));
        }
    }
    cached = QPixmap::fromImage(out);
    // Set before the insert, so pixmaps found in the cache carry the ratio too.
    cached.setDevicePixelRatio(ratio);
    QPixmapCache::insert(key, cached);
    return cached;
}

double devicePixelRatio(const QPainter &painter)
{
    // The device transform is the painter's own (world) transform followed by the target's scaling; a widget
    // rendered into an image reports its own ratio as the device's, so the ratio is read from the transforms.
    const QTransform own = painter.worldTransform();
    const QTransform device = painter.deviceTransform();
    // The length of the transformed x unit, which stays right under rotation. A painter scaled by
    // 2 with a device scale of 4 gives a ratio of 2.
    const double ownScale = std::hypot(own.m11(), own.m12());
    const double deviceScale = std::hypot(device.m11(), device.m12());
    // Guards the division below against a transform that flattens everything.
    if (ownScale <= 0.0 || deviceScale <= 0.0)
        return 1.0;
    // Rounded to 1/64, so a ratio met through different scalings names the same cached pictures.
    return std::max(1.0, std::round(deviceScale / ownScale * 64.0) / 64.0);
}

void shadow(QPainter &painter, const QRectF &rect, double radius, int blur, const QColor &colour, const QPointF &offset)
{
    // The size is rounded to whole logical pixels, so rectangles that differ by a fraction can
    // share one cached picture.
    const QPixmap pixmap = blurredShadow(rect.size().toSize(), radius, blur, colour, devicePixelRatio(painter));
    // The picture starts one blur outside the shape: for a rectangle at 20, 20 with blur 10 it is
    // drawn at 10, 10 plus the offset.
    painter.drawPixmap(rect.topLeft() + offset - QPointF(blur, blur), pixmap);
}

void twoLineText(
    QPainter &painter, double left, double width, double centreY, const TextLine &top, const TextLine &bottom)
{
    const QFont topFont = uiFont(top.font);
    const QFont bottomFont = uiFont(bottom.font);
    const QFontMetricsF topMetrics(topFont);
    const QFontMetricsF bottomMetrics(bottomFont);
    // The lines are 1 apart. Heights of 16 and 13 make 30, so around a centre of 40 the first line
    // starts at 25 and the second at 42.
    double y = centreY - (topMetrics.height() + 1.0 + bottomMetrics.height()) / 2.0;
    painter.setFont(topFont);
    painter.setPen(qColor(top.colour));
    const auto shortened = [width](const QFontMetricsF &metrics, const TextLine &line) {
        return elided(metrics, line.text, width, line.elide);
    };
    text(painter, QRectF(left, y, width, topMetrics.height()), Qt::AlignLeft | Qt::TextSingleLine,
        shortened(topMetrics, top), top.text);
    y += topMetrics.height() + 1.0;
    // The painter keeps this font and the pen below after the call.
    painter.setFont(bottomFont);
    painter.setPen(qColor(bottom.colour));
    text(painter, QRectF(left, y, width, bottomMetrics.height()), Qt::AlignLeft | Qt::TextSingleLine,
        shortened(bottomMetrics, bottom), bottom.text);
}

} // namespace tobrin::paint
