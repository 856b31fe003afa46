#pragma once

#include "Tobrin/view_kit/Spring.h"

#include <QEasingCurve>

namespace tobrin {

namespace detail {
template <double Response, double Damping> qreal springStep(qreal fraction)
{
    return Spring { Response, Damping }.progress(fraction);
}
} // namespace detail

// An easing curve that follows a spring, for a QVariantAnimation whose duration is springDurationMs() of the same
// spring. The spring is a template argument because Qt's custom curves are plain functions.
template <double Response, double Damping> QEasingCurve springEasingCurve()
{
    QEasingCurve curve;
    curve.setCustomType(&detail::springStep<Response, Damping>);
    return curve;
}

template <double Response, double Damping> int springDurationMs()
{
    static const int duration = Spring { Response, Damping }.durationMs();
    return duration;
}

} // namespace tobrin
