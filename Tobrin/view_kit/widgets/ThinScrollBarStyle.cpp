#include "Tobrin/view_kit/widgets/ThinScrollBarStyle.h"

#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QStyleFactory>
#include <QStyleOptionSlider>

#include <algorithm>

namespace tobrin {

namespace {

constexpr double kHandleRadius = 2.0;
const QColor kHandle(255, 255, 255, 60);

} // namespace

ThinScrollBarStyle &ThinScrollBarStyle::shared()
{
    static QPointer<ThinScrollBarStyle> style;
    if (!style) {
        // The proxy owns its base, so it gets a style of the application's kind rather than the application's own.
        style = new ThinScrollBarStyle(QStyleFactory::create(QApplication::style()->name()));
        style->setParent(qApp);
    }
    return *style;
}

int ThinScrollBarStyle::pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const
{
    switch (metric) {
    case PM_ScrollBarExtent:
        return thickness;
    case PM_ScrollBarSliderMin:
        return leastHandle;
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

QRect ThinScrollBarStyle::subControlRect(
    ComplexControl control, const QStyleOptionComplex *option, SubControl part, const QWidget *widget) const
{
    const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option);
    if (control != CC_ScrollBar || !bar)
        return QProxyStyle::subControlRect(control, option, part, widget);
    const bool horizontal = bar->orientation == Qt::Horizontal;
    const QRect groove = bar->rect.adjusted(inset, inset, -inset, -inset);
    const int length = std::max(0, horizontal ? groove.width() : groove.height());
    // The handle shows the page's share of the whole, never shorter than it can be grabbed.
    int handle = length;
    if (bar->maximum != bar->minimum) {
        const qint64 range = qint64(bar->maximum) - bar->minimum;
        handle = static_cast<int>(qint64(bar->pageStep) * length / (range + bar->pageStep));
        handle = std::clamp(handle, std::min(leastHandle, length), length);
    }
    const int start
        = sliderPositionFromValue(bar->minimum, bar->maximum, bar->sliderPosition, length - handle, bar->upsideDown);
    const auto along = [&](int from, int size) {
        const QRect piece = horizontal ? QRect(groove.left() + from, groove.top(), size, groove.height())
                                       : QRect(groove.left(), groove.top() + from, groove.width(), size);
        return visualRect(bar->direction, bar->rect, piece);
    };
    switch (part) {
    case SC_ScrollBarGroove:
        return visualRect(bar->direction, bar->rect, groove);
    case SC_ScrollBarSlider:
        return along(start, handle);
    case SC_ScrollBarSubPage:
        return along(0, start);
    case SC_ScrollBarAddPage:
        return along(start + handle, length - start - handle);
    default:
        // No arrows, and no first or last buttons.
        return {};
    }
}

void ThinScrollBarStyle::drawComplexControl(
    ComplexControl control, const QStyleOptionComplex *option, QPainter *painter, const QWidget *widget) const
{
    if (control != CC_ScrollBar || !qstyleoption_cast<const QStyleOptionSlider *>(option)) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    // The track is clear: only the handle is drawn.
    const QRectF handle = subControlRect(control, option, SC_ScrollBarSlider, widget);
    if (handle.isEmpty())
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(kHandle);
    // Corners too round for the handle's thickness are left square, so a thin handle keeps its full ends.
    if (2.0 * kHandleRadius <= std::min(handle.width(), handle.height()))
        painter->drawRoundedRect(handle, kHandleRadius, kHandleRadius);
    else
        painter->drawRect(handle);
    painter->restore();
}

} // namespace tobrin
