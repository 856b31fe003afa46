#pragma once

#include "Tobrin/model/KeyAction.h"

#include <QByteArray>
#include <QDateTime>

#include <map>
#include <mutex>
#include <vector>

namespace tobrin {

struct ActionUsageRecord;
using ActionUsageRecords = std::map<KeyAction, ActionUsageRecord>;

// The usage file's text: an object with one record per action, its use count and the time of its last use in
// seconds from the start of 2001 (UTC) with three decimals. A counted press changes one record, so the text is
// kept between calls and only the records that changed are written again, in their place, while their numbers keep
// their width; otherwise the whole text is made anew. Any thread; calls are serialised.
class ActionUsageFileText {
public:
    // The text that holds these records.
    QByteArray text(const ActionUsageRecords &records);

    // The time as the file holds it ("787000000.500").
    static QByteArray storedTime(const QDateTime &time);
    // The time that a number of the file stands for, to the millisecond.
    static QDateTime storedTimeAt(double seconds);

private:
    struct Entry {
        KeyAction action;
        qint64 useCount = 0;
        QDateTime lastUsed;
        // Where the record's two numbers stand in the text.
        qsizetype timeAt = 0, timeLength = 0, countAt = 0, countLength = 0;
    };

    // Writes the records that changed in their place; false when one no longer fits or the actions differ.
    bool update(const ActionUsageRecords &records);
    void rebuild(const ActionUsageRecords &records);

    std::mutex m_mutex;
    QByteArray m_text;
    std::vector<Entry> m_entries;
};

} // namespace tobrin
