#include "Tobrin/configuration_views/widgets/ApplicationRowPainter.h"

#include "Tobrin/configuration_views/OpenApplicationCardPresenter.h"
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

} // namespace

void ApplicationRowPainter::paint(QPainter &painter, const QRectF &area, const ApplicationListRow &row)
{
    const OpenApplicationCardPresenter::RowLook look = OpenApplicationCardPresenter::rowLook(row.chosen);
    paint::roundedCard(painter, area, 6.0, look.fill);

    const QRectF icon(area.left() + kPaddingH, area.center().y() - kIcon / 2.0, kIcon, kIcon);
    if (!ApplicationIcon::draw(painter, icon, row.app.icon, 4.0))
        SymbolRegistry::draw(painter, icon, OpenApplicationCardPresenter::fallbackIconSymbol, 18.0,
            paint::qColor(palette::white.withOpacity(0.45)));

    double right = area.right() - kPaddingH;
    if (row.chosen) {
        const QRectF mark(right - 12.0, area.center().y() - 6.0, 12.0, 12.0);
        SymbolRegistry::draw(
            painter, mark, OpenApplicationCardPresenter::checkmarkSymbol, 12.0, paint::qColor(palette::mintTeal));
        right = mark.left() - kSpacing;
    }
    const double left = icon.right() + kSpacing;
    const double width = std::max(0.0, right - left);
    const QFont nameFont = paint::uiFont(look.nameFont);
    const QFont detailFont = paint::uiFont({ 9.0, FontWeight::regular });
    const QFontMetricsF nameMetrics(nameFont);
    const QFontMetricsF detailMetrics(detailFont);
    double y = area.center().y() - (nameMetrics.height() + 1.0 + detailMetrics.height()) / 2.0;
    painter.setFont(nameFont);
    painter.setPen(paint::qColor(look.nameColour));
    painter.drawText(QRectF(left, y, width, nameMetrics.height()), Qt::AlignLeft | Qt::TextSingleLine,
        nameMetrics.elidedText(row.app.name, Qt::ElideRight, width));
    y += nameMetrics.height() + 1.0;
    painter.setFont(detailFont);
    painter.setPen(paint::qColor(palette::white.withOpacity(0.38)));
    painter.drawText(QRectF(left, y, width, detailMetrics.height()), Qt::AlignLeft | Qt::TextSingleLine,
        detailMetrics.elidedText(row.detail, Qt::ElideMiddle, width));
}

} // namespace tobrin
