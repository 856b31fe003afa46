/*
 * Escapes the text and wraps it in a rich-text tag; empty text stays empty, so no tooltip appears.
 */
#include "Tobrin/view_kit/widgets/PlainToolTip.h"

using namespace Qt::Literals::StringLiterals;

namespace tobrin {

QString plainToolTip(const QString &text)
{
    if (text.isEmpty())
        return {};
    return u"<qt>"_s % text.toHtmlEscaped() % u"</qt>"_s;
}

} // namespace tobrin
