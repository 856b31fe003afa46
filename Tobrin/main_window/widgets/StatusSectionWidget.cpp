/*
 * Paints a status capsule above a centred row of items, each a dot and a text. refresh() takes the
 * presenter's state, measureRow() measures a changed row, and layoutParts() turns the widths into
 * rectangles for the present size. Painting and tooltips only read those rectangles, so
 * measureRow() has to run before layoutParts() whenever the row changes.
 */
#include "Tobrin/main_window/widgets/StatusSectionWidget.h"

#include "Tobrin/view_kit/Palette.h"
#include "Tobrin/view_kit/widgets/Painting.h"
#include "Tobrin/view_kit/widgets/PlainToolTip.h"
#include "Tobrin/view_kit/widgets/SymbolRegistry.h"
#include "Tobrin/view_kit/widgets/TextWidths.h"

#include <QFontMetricsF>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace tobrin {

namespace {

using palette::mintTeal;

constexpr double kSpacing = 8.0;
constexpr FontSpec kCapsuleFont { 11.0, FontWeight::bold, true };
constexpr double kCapsuleSymbol = 11.0;
// This gap stands on both sides of a separator, so two neighbouring items are 24 plus the
// separator's width apart.
constexpr double kItemSpacing = 12.0;
constexpr double kDotGap = 5.0;
constexpr FontSpec kSeparatorFont { 13.0 };

double textWidth(const QString &text, const FontSpec &spec) { return TextWidths::advance(paint::uiFont(spec), text); }

} // namespace

StatusSectionWidget::StatusSectionWidget(StatusSectionPresenter &presenter, QWidget *parent)
    : QWidget(parent)
    , m_presenter(presenter)
    , m_refresh(*this, [this] { refresh(); })
{
    setObjectName(QStringLiteral("statusSection"));
    // The height comes from the hint alone, while the width may shrink as far as
    // minimumSizeHint().
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    connect(&m_presenter, &StatusSectionPresenter::changed, &m_refresh, &ShownRefresh::request);
    refresh();
}

double StatusSectionWidget::capsuleHeight() const { return QFontMetricsF(paint::uiFont(kCapsuleFont)).height() + 12.0; }

double StatusSectionWidget::rowHeight() const { return QFontMetricsF(paint::uiFont({ 11.0 })).height(); }

void StatusSectionWidget::measureRow()
{
    m_itemWidths.clear();
    m_rowWidth = 0.0;
    for (const auto &item : m_row) {
        m_itemWidths.append(item.dotSize + kDotGap + textWidth(item.text, item.font));
        m_rowWidth += m_itemWidths.last();
    }
    // Three items of 60, 80 and 70 with a separator 4 wide make 210 + 2 * (24 + 4) = 266. An empty
    // row has no gaps, and the max keeps their number from becoming -1.
    m_rowWidth += static_cast<double>(std::max<qsizetype>(0, m_row.size() - 1))
        * (2 * kItemSpacing + textWidth(StatusSectionPresenter::separator.toString(), kSeparatorFont));
    // The item that names the profile keeps at least a letter and the ellipsis; the others stay whole.
    m_leastRowWidth = m_rowWidth;
    // Only the first such item is counted as able to shrink. If its text is 50 wide and can go
    // down to 12, a row of 266 has a least width of 228; without such an item the least width is
    // the whole row.
    const auto item
        = std::ranges::find(m_row, StatusSectionPresenter::Item::mappings, &StatusSectionPresenter::RowItem::item);
    if (item != m_row.end())
        m_leastRowWidth
            += paint::leastTextWidth(paint::uiFont(item->font), item->text) - textWidth(item->text, item->font);
}

QSize StatusSectionWidget::sizeHint() const
{
    double width = m_rowWidth;
    // The capsule's rectangle was already cut to the widget's width when it was laid out, so a
    // long status does not ask for more width than the widget had then.
    if (m_capsule)
        width = std::max(width, m_capsuleRect.width());
    // The capsule's room is kept while it is away, so nothing above or below moves when a status comes and goes.
    const double height = rowHeight() + capsuleHeight() + kSpacing;
    // Rounded up, because a row of 266.4 given 266 would have to shorten an item.
    return QSize(static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(height)));
}

QSize StatusSectionWidget::minimumSizeHint() const
{
    return QSize(static_cast<int>(std::ceil(m_leastRowWidth)), sizeHint().height());
}

void StatusSectionWidget::refresh()
{
    std::optional<StatusSectionPresenter::Capsule> capsule = m_presenter.capsule();
    QList<StatusSectionPresenter::RowItem> row = m_presenter.row();
    const bool rowChanged = row != m_row;
    if (!rowChanged && capsule == m_capsule)
        return;
    // The hints and the old rectangle are read before the members change, because both hints are
    // worked out from those members and would otherwise be compared with themselves.
    const QSize hint = sizeHint();
    const QSize leastHint = minimumSizeHint();
    const QRectF capsuleWas = m_capsuleRect;
    m_capsule = std::move(capsule);
    if (rowChanged) {
        m_row = std::move(row);
        measureRow();
    }
    layoutParts();
    // The window lays itself out again only when this section asks for other room.
    if (sizeHint() != hint || minimumSizeHint() != leastHint)
        updateGeometry();
    if (rowChanged)
        update();
    else
        update(capsuleWas.united(m_capsuleRect).toAlignedRect().adjusted(-1, -1, 1, 1));
}

void StatusSectionWidget::resizeEvent(QResizeEvent *) { layoutParts(); }

void StatusSectionWidget::layoutParts()
{
    // The row starts below the capsule's room even when there is no capsule, matching the height
    // in sizeHint().
    const double y = capsuleHeight() + kSpacing;
    m_capsuleRect = {};
    if (m_capsule) {
        // A status too long for the window is cut at the window's width.
        const double capsuleWidth = std::min(static_cast<double>(width()),
            14.0 * 2 + kCapsuleSymbol * 1.2 + 7.0 + textWidth(m_capsule->text, kCapsuleFont));
        m_capsuleRect = QRectF((width() - capsuleWidth) / 2.0, 0.0, capsuleWidth, capsuleHeight());
    }
    const double separator = textWidth(StatusSectionPresenter::separator.toString(), kSeparatorFont);
    // Given less than the whole row, the item that names the profile gives up what is missing.
    const double total = std::clamp<double>(width(), m_leastRowWidth, m_rowWidth);
    // With a row of 266 and a least width of 228, a width of 300 leaves 17 on each side. A width
    // of 250 starts at 0 and the shrinking item loses 16. At 200 the total stays 228, so the row
    // starts at -14 and runs over both edges.
    double x = (width() - total) / 2.0;
    m_itemRects.clear();
    for (qsizetype i = 0; i < m_row.size(); ++i) {
        double itemRoom = m_itemWidths.at(i);
        if (m_row.at(i).item == StatusSectionPresenter::Item::mappings)
            itemRoom -= m_rowWidth - total;
        m_itemRects.append(QRectF(x, y, itemRoom, rowHeight()));
        x += itemRoom + 2 * kItemSpacing + separator;
    }
}

void StatusSectionWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_capsule) {
        const QRectF c = m_capsuleRect;
        paint::roundedCard(painter, c, 12.0, mintTeal.withOpacity(0.12), mintTeal.withOpacity(0.4), 1.0);
        const double side = kCapsuleSymbol * 1.2;
        // The padding of 14, the symbol's side and the gap of 7 repeat the sum in layoutParts();
        // changing them in one place alone would cut the text or leave it off centre.
        const QRectF inner = c.adjusted(14.0, 0, -14.0, 0);
        SymbolRegistry::draw(painter, QRectF(inner.left(), c.center().y() - side / 2.0, side, side), m_capsule->symbol,
            kCapsuleSymbol, paint::qColor(mintTeal));
        painter.setFont(paint::uiFont(kCapsuleFont));
        painter.setPen(paint::qColor(mintTeal));
        const QRectF textRect = inner.adjusted(side + 7.0, 0, 0, 0);
        // The status may carry an action's own text; it is drawn as plain text.
        paint::elidedText(painter, textRect, Qt::AlignVCenter | Qt::AlignLeft, m_capsule->text);
    }
    const QString separator = StatusSectionPresenter::separator.toString();
    const double separatorWidth = textWidth(separator, kSeparatorFont);
    for (qsizetype i = 0; i < m_row.size() && i < m_itemRects.size(); ++i) {
        const auto &item = m_row.at(i);
        const QRectF r = m_itemRects.at(i);
        paint::disc(painter, QPointF(r.left() + item.dotSize / 2.0, r.center().y()), item.dotSize, item.dotColour);
        painter.setFont(paint::uiFont(item.font));
        painter.setPen(paint::qColor(item.textColour));
        // The half pixel of slack keeps a text given exactly its measured width from being cut by
        // a rounding difference.
        paint::elidedText(
            painter, r.adjusted(item.dotSize + kDotGap, 0, 0.5, 0), Qt::AlignVCenter | Qt::AlignLeft, item.text);
        if (i + 1 < m_row.size()) {
            painter.setFont(paint::uiFont(kSeparatorFont));
            painter.setPen(paint::qColor(palette::white.withOpacity(0.2)));
            paint::text(painter, QRectF(r.right() + kItemSpacing, r.top(), separatorWidth + 1.0, r.height()),
                Qt::AlignVCenter | Qt::AlignLeft, separator);
        }
    }
}

bool StatusSectionWidget::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        for (qsizetype i = 0; i < m_row.size() && i < m_itemRects.size(); ++i) {
            if (!m_itemRects.at(i).contains(help->pos()))
                continue;
            // An item cut short says its whole text first.
            const StatusSectionPresenter::RowItem &item = m_row.at(i);
            QStringList lines;
            // The same half pixel counts as whole here, so only an item that really lost room
            // repeats its text.
            if (m_itemRects.at(i).width() + 0.5 < m_itemWidths.at(i))
                lines.append(item.text);
            if (!item.tooltip.isEmpty())
                lines.append(item.tooltip);
            if (!lines.isEmpty()) {
                QToolTip::showText(help->globalPos(), plainToolTip(lines.join(u'\n')), this);
                return true;
            }
        }
        // Between items, or over one with nothing to say, a tip still showing is taken down.
        // Returning true ends the event here instead of offering it to the parent.
        QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

} // namespace tobrin
