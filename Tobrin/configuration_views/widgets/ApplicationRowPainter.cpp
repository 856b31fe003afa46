/*
 * Paints one application row into a rectangle given by the caller, with no widget and no state of
 * its own. The fill, name font and name colour come from the presenter's rowLook for the chosen
 * flag, while the icon and texts come from the row. Being static, paint can be passed as a plain
 * function, which is how OpenApplicationCard gives it to its list view.
 */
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

    // Positions count from the area's own edges, since the area need not start at 0. With an area
    // from x 20 to 320 the icon runs from 30 to 52.
    const QRectF icon(area.left() + kPaddingH, area.center().y() - kIcon / 2.0, kIcon, kIcon);
    if (!ApplicationIcon::draw(painter, icon, row.app.icon, 4.0))
        SymbolRegistry::draw(painter, icon, OpenApplicationCardPresenter::fallbackIconSymbol, 18.0,
            paint::qColor(palette::white.withOpacity(0.45)));

    double right = area.right() - kPaddingH;
    if (row.chosen) {
        // In that same area the mark runs from 298 to 310, and the texts must end before it.
        const QRectF mark(right - 12.0, area.center().y() - 6.0, 12.0, 12.0);
        SymbolRegistry::draw(
            painter, mark, OpenApplicationCardPresenter::checkmarkSymbol, 12.0, paint::qColor(palette::mintTeal));
        right = mark.left() - kSpacing;
    }
    const double left = icon.right() + kSpacing;
    // An area too narrow for any text gives 0, not a negative width.
    const double width = std::max(0.0, right - left);
    paint::twoLineText(painter, left, width, area.center().y(),
        { .text = row.app.name, .font = look.nameFont, .colour = look.nameColour },
        { .text = row.detail,
            .font = { 9.0, FontWeight::regular },
            .colour = palette::white.withOpacity(0.38),
            .elide = Qt::ElideMiddle });
}

} // namespace tobrin
