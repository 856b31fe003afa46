#pragma once

#include "Tobrin/view_kit/Badge.h"
#include "Tobrin/view_kit/FontWeight.h"
#include "Tobrin/view_kit/Srgb.h"

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QRectF>

#include <limits>
#include <vector>

class QFontMetricsF;
class QImage;
class QPainter;

// Painting helpers the views share. Sizes are logical pixels; a size the views give in points is drawn as that
// many logical pixels.
namespace tobrin::paint {

// The colour with its components and opacity clamped to 0..1; a component that is no number counts as 0.
QColor qColor(const Srgb &colour);
// The system UI font at the size and weight; the rounded design is not available and the plain one stands in.
QFont uiFont(const FontSpec &spec);

// A rounded rectangle filled and outlined; the outline is drawn inside the rectangle.
void roundedCard(QPainter &painter, const QRectF &rect, double radius, const Srgb &fill, const Srgb &stroke = {},
    double strokeWidth = 0.0);
// A filled circle.
void disc(QPainter &painter, const QPointF &centre, double diameter, const Srgb &fill);
// A circle outline of the given width, drawn inside the diameter.
void ring(QPainter &painter, const QPointF &centre, double diameter, double width, const Srgb &stroke);

// Texts. Every text a view paints goes through `text`, so a drawn-text log (DrawnTextLog) hears what was drawn.

// Draws the text as QPainter::drawText does (no clipping to the rectangle); `whole` is the text before it was
// shortened, when it was.
void text(QPainter &painter, const QRectF &rect, int flags, const QString &drawn, const QString &whole = {});
// How far a text may reach past its room and still count as fitting. Rooms are worked out by adding and taking
// away measured widths, so a room made for a text can come out a hair narrower than the text itself.
inline constexpr double kWidthTolerance = 0.25;
// Whether a text (or anything) of the width fits in the room, give or take kWidthTolerance.
constexpr bool fits(double width, double room) { return width <= room + kWidthTolerance; }
// The text cut to the width with an ellipsis, after a whole word where that keeps at least half of what a cut
// inside a word would (or, in another mode, where Qt cuts it); the text itself when it fits.
QString elided(
    const QFontMetricsF &metrics, const QString &text, double width, Qt::TextElideMode mode = Qt::ElideRight);
// The least room a text shortened with an ellipsis keeps in the font: a letter and the ellipsis, in whole pixels.
double leastTextWidth(const QFont &font);
// The least room the text keeps when shortened in the font: that, or the whole text when it is narrower.
double leastTextWidth(const QFont &font, const QString &text);
// One line shortened to the rectangle's width with `elided` in the painter's font, drawn and told; answers what was
// drawn.
QString elidedText(QPainter &painter, const QRectF &rect, int flags, const QString &whole);

// The size a badge takes: its text plus padding.
QSizeF badgeSize(const Badge &badge);
// The least width a shortened badge takes: a letter and the ellipsis, plus padding.
double badgeMinimumWidth(const Badge &badge);
// Draws the badge with its top left at the point; answers the rectangle it took. Given less than its width, it
// narrows (down to its least width) and its text ends in an ellipsis.
QRectF drawBadge(QPainter &painter, const QPointF &topLeft, const Badge &badge,
    double maximumWidth = std::numeric_limits<double>::infinity());

// The switch of a setting: a capsule track and a round knob. `position` runs from 0 (off, knob left) to 1 (on).
inline constexpr QSizeF kToggleSize { 38.0, 22.0 };
void toggleSwitch(QPainter &painter, const QRectF &rect, double position, const Srgb &onColour, bool enabled);

// The alpha of an image in a premultiplied format, blurred by three box blurs that come close to a Gaussian blur
// reaching `reach` pixels: one value from 0 to 1 a pixel, row by row.
std::vector<float> blurredAlpha(const QImage &image, int reach);
// A blurred rounded rectangle (a shadow or a glow) of the size plus the blur on every side, cached by its
// parameters. Draw it at the rectangle's top left minus the blur. At a device pixel ratio above 1 it is made at
// that many pixels per logical pixel (and carries the ratio), so it draws crisp and unscaled on such a device.
QPixmap blurredShadow(const QSize &size, double radius, int blur, const QColor &colour, double devicePixelRatio = 1.0);
// The blurred rectangle drawn at the rectangle moved by the offset, made at the painter's device pixel ratio.
// How many device pixels one logical pixel of the painter's current drawing takes, apart from its own scaling: the
// target's device pixel ratio, also where a widget is rendered into an image of another ratio.
double devicePixelRatio(const QPainter &painter);
void shadow(
    QPainter &painter, const QRectF &rect, double radius, int blur, const QColor &colour, const QPointF &offset = {});

// One line of text over a second, both cut to the column's width, centred as a pair on the column's middle: an
// application's name over its identifier or folder, as the application lists draw them.
struct TextLine {
    QString text;
    FontSpec font;
    Srgb colour;
    Qt::TextElideMode elide = Qt::ElideRight;
};
void twoLineText(
    QPainter &painter, double left, double width, double centreY, const TextLine &top, const TextLine &bottom);

} // namespace tobrin::paint
