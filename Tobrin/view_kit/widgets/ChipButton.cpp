#include "Tobrin/view_kit/widgets/ChipButton.h"

#include "Tobrin/view_kit/widgets/Painting.h"
#include "Tobrin/view_kit/widgets/PlainToolTip.h"
#include "Tobrin/view_kit/widgets/SymbolRegistry.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tobrin {

ChipButton::ChipButton(QWidget *parent)
    : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void ChipButton::setSymbol(const QString &name)
{
    if (name == m_symbol)
        return;
    m_symbol = name;
    updateGeometry();
    update();
}

void ChipButton::setStyle(const Style &style)
{
    if (style == m_style)
        return;
    m_style = style;
    updateGeometry();
    update();
}

void ChipButton::setFixedChipSize(const QSize &size)
{
    m_fixed = size;
    if (size.isEmpty()) {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    } else {
        setFixedSize(size);
    }
    updateGeometry();
}

void ChipButton::setCompact(bool compact)
{
    if (compact == m_compact)
        return;
    m_compact = compact;
    updateToolTip();
    updateGeometry();
    update();
}

void ChipButton::setChipToolTip(const QString &toolTip)
{
    m_toolTip = toolTip;
    updateToolTip();
}

void ChipButton::updateToolTip()
{
    // A compact chip's tooltip starts with the text it no longer shows.
    if (!isCompact() || text().isEmpty() || m_toolTip.startsWith(text()))
        setToolTip(plainToolTip(m_toolTip));
    else
        setToolTip(plainToolTip(m_toolTip.isEmpty() ? text() : text() + u'\n' + m_toolTip));
}

QSize ChipButton::sizeHintWhen(bool compact) const
{
    if (!m_fixed.isEmpty())
        return m_fixed;
    const QFontMetricsF metrics(paint::uiFont(m_style.font));
    const QString shown = compact && !m_symbol.isEmpty() ? QString() : text();
    double width = shown.isEmpty() ? 0.0 : metrics.horizontalAdvance(shown);
    // Compact, the text's height still sets the chip's, so the row keeps its line.
    double height = text().isEmpty() ? 0.0 : metrics.height();
    if (!m_symbol.isEmpty()) {
        width += m_style.symbolSize * 1.2 + (shown.isEmpty() ? 0.0 : m_style.spacing);
        height = std::max(height, m_style.symbolSize * 1.2);
    }
    return QSize(static_cast<int>(std::ceil(width + 2.0 * m_style.horizontalPadding)),
        static_cast<int>(std::ceil(height + 2.0 * m_style.verticalPadding)));
}

bool ChipButton::compactToFit(const QList<ChipButton *> &order, int others, int width)
{
    const auto need = [&](qsizetype compacted) {
        int total = others;
        for (qsizetype i = 0; i < order.size(); ++i)
            total += order.at(i)->sizeHintWhen(i < compacted).width();
        return total;
    };
    qsizetype compacted = 0;
    while (compacted < order.size() && need(compacted) > width)
        ++compacted;
    for (qsizetype i = 0; i < order.size(); ++i)
        order.at(i)->setCompact(i < compacted);
    return need(compacted) <= width;
}

void ChipButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = rect();
    const double radius = std::min(m_style.cornerRadius, std::min(area.width(), area.height()) / 2.0);
    paint::roundedCard(painter, area, radius, m_style.fill, m_style.stroke, m_style.strokeWidth);

    const QFont font = paint::uiFont(m_style.font);
    const QFontMetricsF metrics(font);
    const double symbolSide = m_symbol.isEmpty() ? 0.0 : m_style.symbolSize * 1.2;
    const QString whole = shownText();
    const double gap = (!m_symbol.isEmpty() && !whole.isEmpty()) ? m_style.spacing : 0.0;
    // Given less than its natural width, the text ends in an ellipsis rather than running over the edges.
    const double room = area.width() - 2.0 * m_style.horizontalPadding - symbolSide - gap;
    const QString shown = metrics.horizontalAdvance(whole) > room + 0.5
        ? metrics.elidedText(whole, Qt::ElideRight, std::max(room, 0.0))
        : whole;
    const double textWidth = shown.isEmpty() ? 0.0 : metrics.horizontalAdvance(shown);
    double x = area.center().x() - (symbolSide + gap + textWidth) / 2.0;
    if (!m_symbol.isEmpty()) {
        SymbolRegistry::draw(painter, QRectF(x, area.center().y() - symbolSide / 2.0, symbolSide, symbolSide), m_symbol,
            m_style.symbolSize, paint::qColor(m_style.symbolColour.value_or(m_style.foreground)));
        x += symbolSide + gap;
    }
    if (!shown.isEmpty()) {
        painter.setFont(font);
        painter.setPen(paint::qColor(m_style.foreground));
        painter.drawText(QRectF(x, area.top(), textWidth + 1.0, area.height()),
            Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, shown);
    }
}

} // namespace tobrin
