/*
 * Names a weight by using its enum value as an array index.
 */
#include "Tobrin/view_kit/FontWeight.h"

#include <array>

namespace tobrin {

QString rawValue(FontWeight weight)
{
    // Must follow the enumerators' order.
    static constexpr std::array<QStringView, 6> names { u"regular", u"medium", u"semibold", u"bold", u"heavy",
        u"black" };
    return names.at(static_cast<std::size_t>(weight)).toString();
}

} // namespace tobrin
