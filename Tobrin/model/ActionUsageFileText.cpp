/*
 * Turns usage records into JSON text and keeps that text between calls. text() takes the lock and
 * tries update(), which overwrites changed times and counts where they stand; if the actions or
 * the length of a number differ, rebuild() writes everything again. Each entry remembers where its
 * two numbers lie in m_text, and those positions hold only as long as no length changes.
 */
#include "Tobrin/model/ActionUsageFileText.h"

#include "Tobrin/model/ActionUsageTracker.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tobrin {

namespace {

// The file counts time from the start of 2001, UTC.
const QDateTime &referenceDate()
{
    static const QDateTime date(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
    return date;
}

// The name as a JSON string, quoted and escaped.
QByteArray quoted(const QString &name)
{
    // A JSON document has an array or object at its top, so the name is wrapped in an array and
    // the two brackets are cut off again.
    const QByteArray array = QJsonDocument(QJsonArray { name }).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

} // namespace

QByteArray ActionUsageFileText::storedTime(const QDateTime &time)
{
    // From whole milliseconds, so that the text reads back to the same time without rounding.
    const qint64 msecs = referenceDate().msecsTo(time);
    // Negating as unsigned also works for the lowest qint64, whose positive value would not fit.
    // The sign is written apart, so -250 ms becomes "-0.250".
    const quint64 magnitude = msecs < 0 ? 0 - static_cast<quint64>(msecs) : static_cast<quint64>(msecs);
    QByteArray text = msecs < 0 ? QByteArray("-") : QByteArray();
    text += QByteArray::number(magnitude / 1000);
    text += '.';
    // Without the padding, 5 ms would be written as ".5" and read back as 500.
    text += QByteArray::number(magnitude % 1000).rightJustified(3, '0');
    return text;
}

QDateTime ActionUsageFileText::storedTimeAt(double seconds)
{
    // Rounding, not truncating, recovers the millisecond when the product falls just below it.
    return referenceDate().addMSecs(std::llround(seconds * 1000.0));
}

QByteArray ActionUsageFileText::text(const ActionUsageRecords &records)
{
    const std::lock_guard lock(m_mutex);
    // update() may give up after changing some numbers; rebuild() starts from empty entries and
    // text, so nothing half done remains.
    if (!update(records))
        rebuild(records);
    return m_text;
}

bool ActionUsageFileText::update(const ActionUsageRecords &records)
{
    // The test for empty text matters for zero records, where the sizes agree before anything has
    // been written.
    if (records.size() != m_entries.size() || m_text.isEmpty())
        return false;
    auto entry = m_entries.begin();
    for (const auto &[action, record] : records) {
        if (entry->action != action)
            return false;
        ++entry;
    }
    entry = m_entries.begin();
    for (const auto &[action, record] : records) {
        Entry &stored = *entry++;
        if (stored.lastUsed != record.lastUsed) {
            const QByteArray time = storedTime(record.lastUsed);
            // A count going from 41 to 42 fits in place, but from 9 to 10 it would shift all that
            // follows.
            if (time.size() != stored.timeLength)
                return false;
            // data() detaches m_text first, so a copy returned earlier keeps its own bytes.
            std::memcpy(m_text.data() + stored.timeAt, time.constData(), static_cast<std::size_t>(time.size()));
            stored.lastUsed = record.lastUsed;
        }
        if (stored.useCount != record.useCount) {
            const QByteArray count = QByteArray::number(record.useCount);
            if (count.size() != stored.countLength)
                return false;
            std::memcpy(m_text.data() + stored.countAt, count.constData(), static_cast<std::size_t>(count.size()));
            stored.useCount = record.useCount;
        }
    }
    return true;
}

void ActionUsageFileText::rebuild(const ActionUsageRecords &records)
{
    // The records follow each other by name, as a JSON object is usually written; the entries keep the records'
    // own order, for update().
    m_entries.clear();
    std::vector<std::pair<QByteArray, std::size_t>> byName;
    for (const auto &[action, record] : records) {
        byName.emplace_back(quoted(rawValue(action)), m_entries.size());
        m_entries.push_back({ action, record.useCount, record.lastUsed });
    }
    // Only the pairs are sorted; each carries its entry's index, so the positions noted below
    // reach the right entry.
    std::sort(byName.begin(), byName.end());
    m_text = "{";
    for (const auto &[name, index] : byName) {
        Entry &entry = m_entries[index];
        // A size of 1 means only the opening brace is there, so the first record gets no comma.
        m_text += m_text.size() == 1 ? "\n    " : ",\n    ";
        m_text += name;
        m_text += ": {\n        \"lastUsed\": ";
        const QByteArray time = storedTime(entry.lastUsed);
        entry.timeAt = m_text.size();
        entry.timeLength = time.size();
        m_text += time;
        m_text += ",\n        \"useCount\": ";
        const QByteArray count = QByteArray::number(entry.useCount);
        entry.countAt = m_text.size();
        entry.countLength = count.size();
        m_text += count;
        m_text += "\n    }";
    }
    // With no records the text is "{}" and a line break.
    m_text += m_entries.empty() ? "}\n" : "\n}\n";
}

} // namespace tobrin
