#include "Tobrin/main_window/widgets/AddAppRowPainter.h"

#include "Tobrin/main_window/AddAppSheetPresenter.h"
#include "Tobrin/view_kit/Palette.h"
#include "Tobrin/view_kit/widgets/ApplicationIcon.h"
#include "Tobrin/view_kit/widgets/Painting.h"
#include "Tobrin/view_kit/widgets/SymbolRegistry.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace tobrin {

namespace {

constexpr double kPaddingH = 20.0;
constexpr double kIcon = 28.0;
constexpr double kSpacing = 12.0;
constexpr double kPlus = 14.0;

} // namespace

void AddAppRowPainter::paint(QPainter &painter, const QRectF &area, const ApplicationListRow &row)
{
    paint::roundedCard(painter, area, 8.0, palette::white.withOpacity(0.03));

    const QRectF icon(area.left() + kPaddingH, area.center().y() - kIcon / 2.0, kIcon, kIcon);
    if (!ApplicationIcon::draw(painter, icon, row.app.icon, 6.0))
        SymbolRegistry::draw(
            painter, icon, AddAppSheetPresenter::profileIcon, 22.0, paint::qColor(palette::white.withOpacity(0.45)));

    const QRectF plus(
        area.right() - kPaddingH - kPlus * 1.2, area.center().y() - kPlus * 0.6, kPlus * 1.2, kPlus * 1.2);
    SymbolRegistry::draw(painter, plus, AddAppSheetPresenter::rowSymbol, kPlus, paint::qColor(palette::mintTeal));

    const double textLeft = icon.right() + kSpacing;
    const double textWidth = std::max(0.0, plus.left() - kSpacing - textLeft);
    paint::twoLineText(painter, textLeft, textWidth, area.center().y(),
        { .text = row.app.name, .font = { 13.0, FontWeight::semibold }, .colour = palette::white },
        { .text = row.detail, .font = { 10.0, FontWeight::regular }, .colour = palette::white.withOpacity(0.45) });
}

} // namespace tobrin
