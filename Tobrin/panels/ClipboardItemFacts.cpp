/*
 * Derives an entry's row text, character count and a fixed-size digest from its text.
 */
#include "Tobrin/panels/ClipboardItemFacts.h"

#include "Tobrin/model/DisplayText.h"

#include <QCryptographicHash>

namespace tobrin {

ClipboardItemFacts ClipboardItemFacts::of(const ClipboardItem &item)
{
    return {
        .preview = item.preview(), .characters = displayLength(item.text), .canonical = canonicalDigest(item.text)
    };
}

QByteArray ClipboardItemFacts::canonicalDigest(const QString &text)
{
    // Composing first gives "e" plus a combining acute the same digest as "é"; size() counts
    // two-byte UTF-16 units.
    const QString canonical = text.normalized(QString::NormalizationForm_C);
    return QCryptographicHash::hash(
        QByteArrayView(reinterpret_cast<const char *>(canonical.constData()), canonical.size() * 2),
        QCryptographicHash::Sha256);
}

} // namespace tobrin
