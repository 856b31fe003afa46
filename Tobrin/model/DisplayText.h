#pragma once

#include <QString>
#include <QStringView>

namespace tobrin {

// Texts cut for display count user-perceived characters (grapheme clusters) and never split one.

// The number of user-perceived characters in the text.
qsizetype displayLength(QStringView text);

// The text itself when it has at most `maxWhole` characters; otherwise its first `keep` characters followed by
// "...".
QString cutForDisplay(const QString &text, qsizetype maxWhole, qsizetype keep);

} // namespace tobrin
