/*
 * Draws the footer's battery chip by hand: a text, then two symbols, on a rounded card. setBattery
 * stores the state that both sizeHint and paintEvent read, so the measured width and the painted
 * positions come from the same text, font and constants. A change to a gap or symbol size has to
 * suit both methods, or the content no longer fills the chip evenly.
 */
#include "Tobrin/main_window/widgets/BatteryCapsule.h"

#include "Tobrin/view_kit/Palette.h"
#include "Tobrin/view_kit/widgets/Painting.h"
#include "Tobrin/view_kit/widgets/SymbolRegistry.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace tobrin {

namespace {

constexpr FontSpec kTextFont { 11.0, FontWeight::bold, true };
constexpr double kBatterySymbol = 11.0;
constexpr double kSignalSymbol = 10.0;
constexpr double kSpacing = 6.0;
constexpr double kHorizontalPadding = 9.0;
constexpr double kVerticalPadding = 4.0;

} // namespace

BatteryCapsule::BatteryCapsule(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("battery"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void BatteryCapsule::setBattery(const FooterPresenter::Battery &battery)
{
    m_battery = battery;
    // The text may have a new width, so the parent layout has to ask sizeHint again; update alone
    // would repaint at the old size.
    updateGeometry();
    update();
}

QSize BatteryCapsule::sizeHint() const
{
    const QFontMetricsF metrics(paint::uiFont(kTextFont));
    // Everything but the text takes (11 + 10) * 1.2 + 12 + 18 = 55.2, so a text 30 wide gives
    // 85.2, rounded up to 86.
    const double width = metrics.horizontalAdvance(m_battery.text) + (kBatterySymbol + kSignalSymbol) * 1.2
        + 2 * kSpacing + 2 * kHorizontalPadding;
    const double height = std::max(metrics.height(), kBatterySymbol * 1.2) + 2 * kVerticalPadding;
    return QSize(static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(height)));
}

void BatteryCapsule::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paint::roundedCard(painter, QRectF(rect()), 7.0, palette::black.withOpacity(0.4), palette::divider, 1.0);
    const QFont font = paint::uiFont(kTextFont);
    const double textWidth = QFontMetricsF(font).horizontalAdvance(m_battery.text);
    double x = kHorizontalPadding;
    painter.setFont(font);
    painter.setPen(paint::qColor(palette::mintTeal));
    // The extra 1.0 gives the text's rectangle some slack; x advances by the measured width alone,
    // as sizeHint counts it.
    paint::text(painter, QRectF(x, 0, textWidth + 1.0, height()), Qt::AlignVCenter | Qt::AlignLeft, m_battery.text);
    x += textWidth + kSpacing;
    // Draws one symbol centred vertically at the current x and moves x past it, so the order of
    // the calls is the order on the chip.
    const auto symbol = [&](const QString &name, double size, const Srgb &colour) {
        const double side = size * 1.2;
        SymbolRegistry::draw(
            painter, QRectF(x, (height() - side) / 2.0, side, side), name, size, paint::qColor(colour));
        x += side + kSpacing;
    };
    symbol(m_battery.symbol, kBatterySymbol, palette::mintTeal);
    symbol(m_battery.signalSymbol, kSignalSymbol, palette::white.withOpacity(0.85));
}

} // namespace tobrin
