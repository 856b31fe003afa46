#pragma once

#include "Tobrin/panels/ClipboardItem.h"

#include <QByteArray>
#include <QString>

namespace tobrin {

// What the clipboard history needs to know of an entry's text beyond the text itself: how its row shows it and
// what it is canonically. Made once per entry, off the main thread for a copy, as long texts take time.
struct ClipboardItemFacts {
    QString preview;
    // User-perceived characters.
    qsizetype characters = 0;
    // A digest of the text's canonical composition (NFC): canonically equal texts share it.
    QByteArray canonical;

    // Safe on any thread.
    static ClipboardItemFacts of(const ClipboardItem &item);
    static QByteArray canonicalDigest(const QString &text);
};

} // namespace tobrin
