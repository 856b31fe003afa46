/*
 * Cuts text to a limit counted in UTF-8 bytes, and passes each taken selection to the registered
 * observers.
 */
#include "Tobrin/platform/Pasteboard.h"

#include <utility>
#include <vector>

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
        // With a limit of 4, "aé€" counts 1, then 3, then would reach 6, so "aé" is returned. A
        // surrogate pair counts as one step of 4 and is never split.
        const qsizetype size = pair ? 4 : c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
        if (bytes + size > maxBytes)
            return text.left(i);
        bytes += size;
        if (pair)
            ++i;
    }
    return std::nullopt;
}

Pasteboard::ObserverId Pasteboard::addTakenObserver(TakenObserver observer)
{
    const ObserverId id = m_nextTakenObserver++;
    m_takenObservers.emplace(id, std::move(observer));
    return id;
}

void Pasteboard::removeTakenObserver(ObserverId id) { m_takenObservers.erase(id); }

void Pasteboard::tellTaken(PasteboardSelection taken)
{
    // The ids are copied first because an observer may add or remove observers while it runs; one
    // removed meanwhile is skipped.
    std::vector<ObserverId> ids;
    for (const auto &entry : m_takenObservers)
        ids.push_back(entry.first);
    for (const ObserverId id : ids) {
        const auto it = m_takenObservers.find(id);
        if (it != m_takenObservers.end()) {
            // A copy, so the callable outlives its own removal during the call.
            const TakenObserver observer = it->second;
            observer(taken);
        }
    }
}

} // namespace tobrin
