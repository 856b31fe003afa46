/*
 * Measures, shortens and paints a button made of a symbol and a text. Three things settle its
 * look: a fixed size overrides the measured one, compact mode drops the text when there is a
 * symbol, and a width below the natural one first eats the padding and then elides the text. Size
 * hints, the drawn text and painting all count the symbol as 1.2 times its nominal size, so that
 * factor must stay the same in each. A row of chips is fitted by compactToFit, which measures both
 * forms before it switches any chip.
 */
#include "Tobrin/view_kit/widgets/ChipButton.h"

#include "Tobrin/view_kit/widgets/Painting.h"
#include "Tobrin/view_kit/widgets/PlainToolTip.h"
#include "Tobrin/view_kit/widgets/SymbolRegistry.h"

#include <QFontMetricsF>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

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
    // A size counts as empty when either side is zero or less. The limits set by an earlier
    // setFixedSize must then be lifted, or the chip would keep its old size.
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

// Joins the chip's text and its own tooltip on two lines. The text is left out when the tooltip
// already begins with it, and stands alone when there is no tooltip.
void ChipButton::updateToolTip()
{
    // A compact chip's tooltip starts with the text it no longer shows.
    if (!isCompact() || text().isEmpty() || m_toolTip.startsWith(text()))
        setToolTip(plainToolTip(m_toolTip));
    else
        setToolTip(plainToolTip(m_toolTip.isEmpty() ? text() : text() + u'\n' + m_toolTip));
}

// Takes the mode as an argument so a caller can measure the other form without changing the chip.
// With the default style, a symbol and a text 40 wide and 15 high, the whole chip is 13.2 + 6 + 40
// + 28 = 87.2, so 88 wide and 27 high; compact it is 41.2, so 42 wide and still 27 high.
QSize ChipButton::sizeHintWhen(bool compact) const
{
    if (!m_fixed.isEmpty())
        return m_fixed;
    const QFontMetricsF metrics(paint::uiFont(m_style.font));
    // Without a symbol the text stays even when compact is asked for, as the chip would otherwise
    // be blank.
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

QSize ChipButton::minimumSizeHint() const
{
    // A chip that may be narrowed keeps room for its symbol, a letter and the ellipsis.
    const QSize natural = sizeHint();
    // A fixed size, or a chip showing its symbol alone, has nothing to shorten.
    if (!m_fixed.isEmpty() || shownText().isEmpty())
        return natural;
    const double symbol = m_symbol.isEmpty() ? 0.0 : m_style.symbolSize * 1.2 + m_style.spacing;
    const double least = paint::leastTextWidth(paint::uiFont(m_style.font));
    // A very short text can be narrower than a letter with the ellipsis, so the minimum never
    // exceeds the natural width.
    return QSize(
        std::min(natural.width(), static_cast<int>(std::ceil(least + symbol + 2.0 * m_style.horizontalPadding))),
        natural.height());
}

QString ChipButton::drawnText() const
{
    const QString whole = shownText();
    if (whole.isEmpty())
        return whole;
    const QFontMetricsF metrics(paint::uiFont(m_style.font));
    const double symbol = m_symbol.isEmpty() ? 0.0 : m_style.symbolSize * 1.2 + m_style.spacing;
    // Given less than its natural width, the padding gives way first, down to 2 points a side; then the text ends in
    // an ellipsis rather than running over the edges.
    const double room = width() - 2.0 * std::min(m_style.horizontalPadding, 2.0) - symbol;
    // The half point absorbs rounding, so a text that just fits isn't cut. A chip 88 wide with a
    // text of 40 and a symbol part of 19.2 still shows it whole at 64, where the room is 40.8; at
    // 60 the room is 36.8 and the text is elided.
    return metrics.horizontalAdvance(whole) > room + 0.5 ? paint::elided(metrics, whole, room) : whole;
}

bool ChipButton::isElided() const { return drawnText() != shownText(); }

QString ChipButton::toolTipShown() const
{
    // A text cut short shows whole in the tooltip, unless the chip has one of its own.
    if (isElided() && toolTip().isEmpty())
        return plainToolTip(text());
    return toolTip();
}

bool ChipButton::event(QEvent *event)
{
    // Only this case needs handling: with no tooltip set the base class has nothing to show, and
    // whether the text is cut depends on the width at that moment.
    if (event->type() == QEvent::ToolTip && isElided() && toolTip().isEmpty()) {
        const auto *help = static_cast<QHelpEvent *>(event);
        QToolTip::showText(help->globalPos(), toolTipShown(), this);
        return true;
    }
    return QAbstractButton::event(event);
}

bool ChipButton::compactToFit(const QList<ChipButton *> &order, int others, int width)
{
    // The row's width if the first `compacted` chips were compact and the rest whole.
    const auto need = [&](qsizetype compacted) {
        int total = others;
        for (qsizetype i = 0; i < order.size(); ++i)
            total += order.at(i)->sizeHintWhen(i < compacted).width();
        return total;
    };
    qsizetype compacted = 0;
    // Stops at the first count that fits, or with every chip compact. For two chips of 88 whole
    // and 42 compact, with 20 for the others and a width of 160, none compact needs 196 and one
    // needs 150, so only the first changes.
    while (compacted < order.size() && need(compacted) > width)
        ++compacted;
    // Applied after the search, so each chip gets its final state once; this also makes chips
    // whole again when the row has grown.
    for (qsizetype i = 0; i < order.size(); ++i)
        order.at(i)->setCompact(i < compacted);
    return need(compacted) <= width;
}

void ChipButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = rect();
    // Capped at half the shorter side, so a large radius gives a capsule or a circle.
    const double radius = std::min(m_style.cornerRadius, std::min(area.width(), area.height()) / 2.0);
    paint::roundedCard(painter, area, radius, m_style.fill, m_style.stroke, m_style.strokeWidth);

    const QFont font = paint::uiFont(m_style.font);
    const QFontMetricsF metrics(font);
    const double symbolSide = m_symbol.isEmpty() ? 0.0 : m_style.symbolSize * 1.2;
    const QString whole = shownText();
    const double gap = (!m_symbol.isEmpty() && !whole.isEmpty()) ? m_style.spacing : 0.0;
    const QString shown = drawnText();
    const double textWidth = shown.isEmpty() ? 0.0 : metrics.horizontalAdvance(shown);
    // Symbol, gap and text are centred as one group, measured with the text as drawn rather than
    // the whole text.
    double x = area.center().x() - (symbolSide + gap + textWidth) / 2.0;
    if (!m_symbol.isEmpty()) {
        SymbolRegistry::draw(painter, QRectF(x, area.center().y() - symbolSide / 2.0, symbolSide, symbolSide), m_symbol,
            m_style.symbolSize, paint::qColor(m_style.symbolColour.value_or(m_style.foreground)));
        x += symbolSide + gap;
    }
    if (!shown.isEmpty()) {
        painter.setFont(font);
        painter.setPen(paint::qColor(m_style.foreground));
        // One point of extra width guards against rounding; the whole text goes along for the log
        // of drawn texts.
        paint::text(painter, QRectF(x, area.top(), textWidth + 1.0, area.height()),
            Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, shown, whole);
    }
}

} // namespace tobrin
