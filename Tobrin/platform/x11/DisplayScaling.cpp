/*
 * Each conversion first finds the screen holding the point, testing pixel points against pixel
 * rectangles and unit points against unit ones, then scales the distance from that screen's corner
 * by its device pixel ratio. Sizes scale without an origin. Nothing is cached, so every call goes
 * by the screens as they are then.
 */
#include "Tobrin/platform/x11/DisplayScaling.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace tobrin::x11 {

namespace {

struct Scale {
    QPointF origin; // the same in pixels and units
    double ratio = 1.0;
};

QRectF pixelGeometry(const QScreen &screen)
{
    // Only the size is scaled: 1280x720 units at 1920,0 with ratio 2 cover 2560x1440 pixels from
    // 1920,0.
    const QRectF units(screen.geometry());
    return { units.topLeft(), units.size() * screen.devicePixelRatio() };
}

Scale scaleOf(const QScreen *screen)
{
    // Without any screen the primary one is null too, and the default scale leaves values
    // unchanged.
    if (screen == nullptr)
        return {};
    return { QPointF(screen->geometry().topLeft()), screen->devicePixelRatio() };
}

// The screen that shows the point; the primary one for a point off every screen.
template <typename Contains> const QScreen *screenWhere(Contains contains)
{
    for (const QScreen *screen : QGuiApplication::screens()) {
        if (contains(*screen))
            return screen;
    }
    return QGuiApplication::primaryScreen();
}

int rounded(double value) { return static_cast<int>(std::lround(value)); }

} // namespace

QPointF DisplayScaling::toUnits(QPoint pixels)
{
    const Scale s = scaleOf(screenWhere([&](const QScreen &screen) { return pixelGeometry(screen).contains(pixels); }));
    return s.origin + (QPointF(pixels) - s.origin) / s.ratio;
}

QRectF DisplayScaling::toUnits(const QRect &pixels)
{
    // The corner's screen decides for the whole rectangle, even where it reaches onto another.
    const QPoint topLeft = pixels.topLeft();
    const Scale s
        = scaleOf(screenWhere([&](const QScreen &screen) { return pixelGeometry(screen).contains(topLeft); }));
    return { s.origin + (QPointF(topLeft) - s.origin) / s.ratio, QSizeF(pixels.size()) / s.ratio };
}

QPoint DisplayScaling::toPixels(QPointF units)
{
    const Scale s
        = scaleOf(screenWhere([&](const QScreen &screen) { return QRectF(screen.geometry()).contains(units); }));
    // With origin 1920 and ratio 2, x 2020.25 gives 2120.5, rounded to 2121.
    const QPointF pixels = s.origin + (units - s.origin) * s.ratio;
    return { rounded(pixels.x()), rounded(pixels.y()) };
}

QSize DisplayScaling::toPixels(QSizeF units, QPointF at)
{
    const Scale s = scaleOf(screenWhere([&](const QScreen &screen) { return QRectF(screen.geometry()).contains(at); }));
    return { rounded(units.width() * s.ratio), rounded(units.height() * s.ratio) };
}

} // namespace tobrin::x11
