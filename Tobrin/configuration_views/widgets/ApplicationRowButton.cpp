/*
 * Paints one application row as a button: a rounded card, an icon, two lines of text and a mark at
 * the right when the row is chosen. setRow keeps a copy of the row and asks for a repaint, and
 * paintEvent takes the row's data from that copy alone. The layout runs inward from both edges,
 * and the two texts share whatever width is left between them.
 */
#include "Tobrin/configuration_views/widgets/ApplicationRowButton.h"

#include "Tobrin/view_kit/Palette.h"
#include "Tobrin/view_kit/widgets/ApplicationIcon.h"
#include "Tobrin/view_kit/widgets/Painting.h"
#include "Tobrin/view_kit/widgets/SymbolRegistry.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace tobrin {

namespace {

constexpr double kPaddingH = 10.0;
constexpr double kIcon = 22.0;
constexpr double kSpacing = 10.0;

// Compares the fields that paintEvent draws from. A further field that comes to affect the
// painting must be added here, or setRow would ignore a change to it.
bool sameRow(const OpenApplicationCardPresenter::Row &a, const OpenApplicationCardPresenter::Row &b)
{
    return a.app == b.app && a.chosen == b.chosen && a.detail == b.detail && a.fill == b.fill
        && a.nameFont == b.nameFont && a.nameColour == b.nameColour;
}

} // namespace

ApplicationRowButton::ApplicationRowButton(QWidget *parent)
    : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ApplicationRowButton::setRow(const OpenApplicationCardPresenter::Row &row)
{
    // An equal row causes no repaint, so a caller may hand over the same row repeatedly.
    if (sameRow(row, m_row))
        return;
    m_row = row;
    update();
}

void ApplicationRowButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = rect();
    paint::roundedCard(painter, area, 6.0, m_row.fill);

    // Centred vertically: in a row 34 high the centre is 17, so the icon runs from 6 to 28.
    const QRectF icon(kPaddingH, area.center().y() - kIcon / 2.0, kIcon, kIcon);
    if (!ApplicationIcon::draw(painter, icon, m_row.app.icon, 4.0))
        SymbolRegistry::draw(painter, icon, OpenApplicationCardPresenter::fallbackIconSymbol, 18.0,
            paint::qColor(palette::white.withOpacity(0.45)));

    double right = area.right() - kPaddingH;
    if (m_row.chosen) {
        const QRectF mark(right - 12.0, area.center().y() - 6.0, 12.0, 12.0);
        SymbolRegistry::draw(
            painter, mark, OpenApplicationCardPresenter::checkmarkSymbol, 12.0, paint::qColor(palette::mintTeal));
        right = mark.left() - kSpacing;
    }
    // In a row 300 wide the texts start at 10 + 22 + 10 = 42. Unchosen, they end at 290 and get
    // 248; chosen, the mark takes 278 to 290, so they end at 268 and get 226.
    const double left = icon.right() + kSpacing;
    const double width = std::max(0.0, right - left);
    const QFont nameFont = paint::uiFont(m_row.nameFont);
    const QFont detailFont = paint::uiFont({ 9.0, FontWeight::regular });
    const QFontMetricsF nameMetrics(nameFont);
    const QFontMetricsF detailMetrics(detailFont);
    // Both lines and the 1 pixel gap between them are centred as one block.
    double y = area.center().y() - (nameMetrics.height() + 1.0 + detailMetrics.height()) / 2.0;
    painter.setFont(nameFont);
    painter.setPen(paint::qColor(m_row.nameColour));
    painter.drawText(QRectF(left, y, width, nameMetrics.height()), Qt::AlignLeft | Qt::TextSingleLine,
        nameMetrics.elidedText(m_row.app.name, Qt::ElideRight, width));
    y += nameMetrics.height() + 1.0;
    painter.setFont(detailFont);
    painter.setPen(paint::qColor(palette::white.withOpacity(0.38)));
    painter.drawText(QRectF(left, y, width, detailMetrics.height()), Qt::AlignLeft | Qt::TextSingleLine,
        detailMetrics.elidedText(m_row.detail, Qt::ElideMiddle, width));
}

} // namespace tobrin
