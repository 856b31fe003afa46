/*
 * Writes a colour as a JSON object of four rounded numbers.
 */
#include "Tobrin/view_kit/Srgb.h"

#include <cmath>

namespace tobrin {

namespace {

// Scales, rounds and scales back, so 0.29754 becomes 0.2975.
double rounded(double component) { return std::round(component * 10000.0) / 10000.0; }

} // namespace

QJsonObject toJson(const Srgb &colour)
{
    return QJsonObject { { QStringLiteral("r"), rounded(colour.red) }, { QStringLiteral("g"), rounded(colour.green) },
        { QStringLiteral("b"), rounded(colour.blue) }, { QStringLiteral("a"), rounded(colour.opacity) } };
}

} // namespace tobrin
