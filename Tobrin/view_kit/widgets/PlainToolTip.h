#pragma once

#include <QString>

namespace tobrin {

// A tooltip that shows the text exactly as it is: Qt guesses rich text in tooltips, so outside text (a profile
// or application name) is escaped and marked as rich text to keep any markup in it from being read.
QString plainToolTip(const QString &text);

} // namespace tobrin
