/*
 * Finds the icon font once and draws symbols as its glyphs. Loading, the availability check, the
 * font and the drawing all go through the one cached family name, so whichever is called first
 * does the loading. The pixmap is made by the same drawing code as a direct draw, ring included.
 */
#include "Tobrin/view_kit/widgets/SymbolRegistry.h"

#include "Tobrin/view_kit/Symbols.h"

#include <QFontDatabase>
#include <QPainter>

namespace tobrin {

namespace {

// The family the font registered under, or empty when it is not there. Loaded once per process: the file is part
// of the installation and does not change while the program runs.
const QString &iconFamily()
{
    // A failed search is cached too: once the name is empty, it stays empty until the program
    // ends.
    static const QString family = [] {
        const int id = QFontDatabase::addApplicationFont(symbols::kFontPath.toString());
        const QStringList families = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList {};
        if (!families.isEmpty())
            return families.first();
        // Installed elsewhere on the system.
        const QString wanted = symbols::kFontFamily.toString();
        return QFontDatabase::families().contains(wanted) ? wanted : QString();
    }();
    return family;
}

} // namespace

void SymbolRegistry::loadFont() { iconFamily(); }

bool SymbolRegistry::fontAvailable() { return !iconFamily().isEmpty(); }

QFont SymbolRegistry::font(double pixelSize)
{
    QFont f(iconFamily());
    // Qt refuses a pixel size of zero or less, so sizes are rounded and kept at 1 or more: 17.5
    // gives 18 and 0.3 gives 1.
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(pixelSize))));
    f.setStyleStrategy(QFont::NoFontMerging);
    return f;
}

void SymbolRegistry::draw(
    QPainter &painter, const QRectF &rect, QStringView name, double pixelSize, const QColor &colour)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    if (!fontAvailable()) {
        const double side = pixelSize * 0.8;
        painter.setPen(QPen(colour, std::max(1.0, pixelSize / 10.0)));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(QRectF(rect.center() - QPointF(side / 2, side / 2), QSizeF(side, side)));
        painter.restore();
        return;
    }
    const char32_t codepoint = symbols::materialCodepoint(name);
    painter.setFont(font(pixelSize));
    painter.setPen(colour);
    painter.drawText(rect, Qt::AlignCenter, QString::fromUcs4(&codepoint, 1));
    painter.restore();
}

QPixmap SymbolRegistry::pixmap(QStringView name, int side, const QColor &colour, double devicePixelRatio)
{
    // A side of 20 at ratio 2 makes 40 by 40 real pixels. The ratio is set before the painter
    // opens, so drawing still uses coordinates from 0 to 20.
    QPixmap out(QSize(side, side) * devicePixelRatio);
    out.setDevicePixelRatio(devicePixelRatio);
    out.fill(Qt::transparent);
    QPainter painter(&out);
    draw(painter, QRectF(0, 0, side, side), name, side, colour);
    return out;
}

} // namespace tobrin
