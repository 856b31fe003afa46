#include "Tobrin/studio_keyboard/widgets/KeyFacePainter.h"

#include "Tobrin/view_kit/Palette.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

using namespace tobrin;

namespace {

// The largest difference of one channel between two pictures of one size.
int largestDifference(const QImage &a, const QImage &b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto *rowA = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *rowB = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            largest = std::max(
                { largest, std::abs(qRed(rowA[x]) - qRed(rowB[x])), std::abs(qGreen(rowA[x]) - qGreen(rowB[x])),
                    std::abs(qBlue(rowA[x]) - qBlue(rowB[x])), std::abs(qAlpha(rowA[x]) - qAlpha(rowB[x])) });
        }
    }
    return largest;
}

// A key body with every layer and no legend: an offset plate, a gradient top with the sheen and a rim.
KeyLook bodyLook(double plateOffset, double topOffset, double rimWidth)
{
    return KeyLook { .shadow = palette::black.withOpacity(0.0),
        .cornerRadius = 6.0,
        .basePlate = Srgb { 0.05, 0.05, 0.06 },
        .basePlateOffset = plateOffset,
        .keyTopOffset = topOffset,
        .keyTop = { Srgb { 0.30, 0.31, 0.33 }, Srgb { 0.16, 0.17, 0.18 } },
        .sheen = true,
        .rim = { Srgb { 0.0, 0.94, 0.71 }, palette::white.withOpacity(0.1) },
        .rimWidth = rimWidth };
}

// The key painted onto a well-coloured picture at the ratio; `faded` paints through a painter whose opacity is
// just under 1, which draws every shape afresh but blends exactly as an unfaded one.
QImage painted(const KeyLook &look, const QRectF &rect, double ratio, bool faded)
{
    QImage image(QSize(70, 50) * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(QColor(20, 21, 24));
    QPainter painter(&image);
    if (faded)
        painter.setOpacity(0.9999);
    KeyFacePainter::paint(painter, studioKeys().front(), look, rect, 1.0);
    return image;
}

TEST(KeyFacePainter, AKeyBodyFromItsPictureMatchesTheBodyDrawnAfresh)
{
    struct Case {
        const char *name;
        KeyLook look;
        QRectF rect;
        double ratio;
    };
    const Case cases[] = {
        { "at rest, whole pixels", bodyLook(1.8, 0.0, 0.75), { 10.0, 8.0, 44.0, 30.0 }, 1.0 },
        { "at rest, within a pixel", bodyLook(1.8, 0.0, 0.75), { 10.3, 8.6, 43.7, 30.0 }, 1.0 },
        { "the same picture elsewhere", bodyLook(1.8, 0.0, 0.75), { 20.3, 12.6, 43.7, 30.0 }, 1.0 },
        { "pressed, thick rim", bodyLook(0.4, 1.6, 1.8), { 10.75, 8.25, 43.7, 30.0 }, 1.0 },
        { "ratio 2 within a pixel", bodyLook(1.8, 0.0, 0.75), { 10.3, 8.6, 43.7, 30.0 }, 2.0 },
        { "ratio 2, thick rim", bodyLook(0.4, 1.6, 1.8), { 10.15, 8.4, 43.7, 30.0 }, 2.0 },
        { "ratio 1.5", bodyLook(1.8, 0.0, 0.75), { 10.3, 8.6, 43.7, 30.0 }, 1.5 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QImage fresh = painted(c.look, c.rect, c.ratio, true);
        const QImage pictured = painted(c.look, c.rect, c.ratio, false);
        // Blending the layers in a picture first rounds a little differently; a shifted or cut edge differs by far
        // more.
        EXPECT_LE(largestDifference(fresh, pictured), 4);
    }
}

} // namespace
