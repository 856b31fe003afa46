/*
 * Writes a badge's text and two colours as JSON; font, padding and corner radius are left out.
 */
#include "Tobrin/view_kit/Badge.h"

namespace tobrin {

QJsonObject toJson(const Badge &badge)
{
    return QJsonObject { { QStringLiteral("text"), badge.text },
        { QStringLiteral("foreground"), toJson(badge.foreground) },
        { QStringLiteral("background"), toJson(badge.background) } };
}

} // namespace tobrin
