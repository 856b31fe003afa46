/*
 * Builds a shortcut's shown text from only the parts it has, so shift and command with the key
 * text k give "⇧ ⌘ K".
 */
#include "Tobrin/model/CustomShortcut.h"

#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace tobrin {

QString CustomShortcut::displayString() const
{
    QStringList parts;
    if (control)
        parts.append(u"⌃"_s);
    if (option)
        parts.append(u"⌥"_s);
    if (shift)
        parts.append(u"⇧"_s);
    if (command)
        parts.append(u"⌘"_s);
    if (!keyDisplay.isEmpty())
        parts.append(keyDisplay.toUpper());
    return parts.join(u' ');
}

} // namespace tobrin
