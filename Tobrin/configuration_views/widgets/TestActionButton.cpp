/*
 * Paints a push button whose fixed-size symbol and bold text stand centred as one group on a
 * rounded gradient. The size hint and the painting use the same font and symbol constants, so the
 * hinted width leaves room for what is drawn. Clicks and the text come from QAbstractButton; only
 * the symbol's name is kept here.
 */
#include "Tobrin/configuration_views/widgets/TestActionButton.h"

#include "Tobrin/view_kit/Palette.h"
#include "Tobrin/view_kit/widgets/Painting.h"
#include "Tobrin/view_kit/widgets/SymbolRegistry.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace tobrin {

namespace {

const FontSpec kFont { 10.0, FontWeight::bold };
constexpr double kSymbolSize = 10.0;
constexpr double kSpacing = 6.0;
constexpr double kVerticalPadding = 6.0;

} // namespace

TestActionButton::TestActionButton(QWidget *parent)
    : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void TestActionButton::setSymbol(const QString &name)
{
    // An unchanged name costs no repaint. The symbol's square is the same for each name, so a
    // change calls for painting but not for a new layout.
    if (name == m_symbol)
        return;
    m_symbol = name;
    update();
}

QSize TestActionButton::sizeHint() const
{
    const QFontMetricsF metrics(paint::uiFont(kFont));
    // A text 60 wide gives 60 + 12 + 6 = 78, and 16 more keeps it off the edges: 94.
    const double width = metrics.horizontalAdvance(text()) + kSymbolSize * 1.2 + kSpacing;
    return QSize(static_cast<int>(std::ceil(width)) + 16,
        static_cast<int>(std::ceil(std::max(metrics.height(), kSymbolSize * 1.2) + 2.0 * kVerticalPadding)));
}

void TestActionButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = rect();
    QLinearGradient gradient(area.topLeft(), area.bottomRight());
    gradient.setColorAt(0.0, paint::qColor(palette::mintTeal));
    gradient.setColorAt(1.0, paint::qColor(Srgb { 0.0, 0.82, 0.62 }));
    QPainterPath shape;
    shape.addRoundedRect(area, 6.0, 6.0);
    painter.fillPath(shape, gradient);

    const QFont font = paint::uiFont(kFont);
    const QFontMetricsF metrics(font);
    const double symbolSide = kSymbolSize * 1.2;
    const QString shown = text();
    const double textWidth = metrics.horizontalAdvance(shown);
    // Centres symbol, gap and text together: in a button 100 wide with text 60 wide, x is 50 - 78
    // / 2 = 11 and the text starts at 29.
    double x = area.center().x() - (symbolSide + kSpacing + textWidth) / 2.0;
    SymbolRegistry::draw(painter, QRectF(x, area.center().y() - symbolSide / 2.0, symbolSide, symbolSide), m_symbol,
        kSymbolSize, paint::qColor(palette::black));
    x += symbolSide + kSpacing;
    painter.setFont(font);
    painter.setPen(paint::qColor(palette::black));
    paint::text(painter, QRectF(x, area.top(), textWidth + 1.0, area.height()),
        Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, shown);
}

} // namespace tobrin
