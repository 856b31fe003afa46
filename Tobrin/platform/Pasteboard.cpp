#include "Tobrin/platform/Pasteboard.h"

namespace tobrin {

std::optional<QString> PasteboardText::cutToBytes(const QString &text, qsizetype maxBytes)
{
    // No UTF-16 unit takes more than three bytes of UTF-8.
    if (text.size() * 3 <= maxBytes)
        return std::nullopt;
    qsizetype bytes = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        const bool pair = QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        const qsizetype size = pair ? 4 : c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
        if (bytes + size > maxBytes)
            return text.left(i);
        bytes += size;
        if (pair)
            ++i;
    }
    return std::nullopt;
}

} // namespace tobrin
