#pragma once

#include "Tobrin/model/ActionUsageFileText.h"
#include "Tobrin/model/KeyAction.h"
#include "Tobrin/model/RawEnum.h"
#include "Tobrin/platform/KeptFile.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>

namespace tobrin {

class Clock;
class ConsoleSink;
class DataFolder;
class SettingsStore;

// How often and when an action was last used.
struct ActionUsageRecord {
    qint64 useCount = 0;
    QDateTime lastUsed;

    friend bool operator==(const ActionUsageRecord &, const ActionUsageRecord &) = default;
};

using ActionUsageRecords = std::map<KeyAction, ActionUsageRecord>;

// Which list the action picker shows at its top.
enum class ActionUsageFilter : std::uint8_t { frequentlyUsed, recentlyUsed };

template <> std::optional<ActionUsageFilter> fromRaw<ActionUsageFilter>(QStringView text);
template <> std::span<const ActionUsageFilter> allCases<ActionUsageFilter>();
QString rawValue(ActionUsageFilter filter);
QString headerTitle(ActionUsageFilter filter);

// Counts the uses of actions and turns them into the picker's most-used and most-recent lists. The counts live in
// "action_usage.json" in the data folder; a missing or damaged file starts over from a fixed set of seeds, and a
// damaged one is kept beside it under a dated name before they replace it. A file that cannot be read (its mode, a
// FIFO) is left as it is; the counts start from the seeds in memory, and once it can be read the uses counted
// meanwhile are added to its counts.
class ActionUsageTracker : public QObject {
    Q_OBJECT
    Q_PROPERTY(tobrin::ActionUsageRecords usageRecords READ usageRecords NOTIFY usageRecordsChanged)
    Q_PROPERTY(
        tobrin::ActionUsageFilter currentFilter READ currentFilter WRITE setCurrentFilter NOTIFY currentFilterChanged)

public:
    static constexpr QStringView usageFileName = u"action_usage.json";
    // The most the usage file may hold: a record per action takes a few kilobytes.
    static constexpr qint64 kMaxFileBytes = qint64(4) * 1024 * 1024;

    // Reads the filter and the usage file, seeding (and writing) the records when none could be read.
    ActionUsageTracker(SettingsStore &settings, DataFolder &folder, ConsoleSink &console, const Clock &clock,
        QObject *parent = nullptr);
    ~ActionUsageTracker() override;

    const ActionUsageRecords &usageRecords() const { return m_records; }
    ActionUsageFilter currentFilter() const { return m_filter; }
    // Stores the filter in the settings at every write.
    void setCurrentFilter(ActionUsageFilter filter);

    // Counts one use now and saves it at once, off the calling thread: the file holds it within moments, should
    // the program be killed, and reaches the disk when the tracker goes. The two older screenshot actions count as
    // the screen-capture action.
    void recordUsage(KeyAction action) { recordUsage(std::span<const KeyAction>(&action, 1)); }
    // Counts one use of each, in one change of the records and one save.
    void recordUsage(std::span<const KeyAction> actions);
    qint64 useCount(KeyAction action) const;
    std::optional<QDateTime> lastUsed(KeyAction action) const;

    // At most `limit` distinct actions: the recorded ones in the filter's order, padded from a fixed list of
    // favourites when there are fewer.
    QList<KeyAction> actions(ActionUsageFilter filter, int limit) const;

    // Replaces every record by the seeds, dated back from now, and saves.
    void seedDefaults();
    void resetToDefaults() { seedDefaults(); }

    // What reading the usage file met that the user must hear of (a file that is no regular file, or too large),
    // each also reported through problemReported; the start reads them, as they come before anyone can listen.
    QStringList reportedProblems() const { return { m_reportedProblems.cbegin(), m_reportedProblems.cend() }; }
    // The same, with the lines the log keeps.
    const QList<NoticeText> &reportedNotices() const { return m_reportedProblems; }

Q_SIGNALS:
    void usageRecordsChanged();
    void currentFilterChanged();
    // The usage file could not be read or saved, or was saved again after that, in words for the user; each failed
    // save also has its line on the console. A failed save is tried again until it succeeds.
    void problemReported(const tobrin::NoticeText &message);

private:
    void setRecords(ActionUsageRecords records);
    void load();
    // The records the file's text holds; none when it cannot be read as a whole, and then why.
    std::optional<ActionUsageRecords> readRecords(const QByteArray &bytes, QString &why) const;
    // Keeps a file that could not be read beside it before it is replaced; `fate` says what the counts do.
    void keepUnreadable(const QByteArray &bytes, const QString &why, const QString &fate);
    // Adds the uses counted since `base` to what the file holds now that it can be read again.
    void rejoin(const std::optional<QByteArray> &now, const QByteArray &base);
    void save(std::optional<std::chrono::milliseconds> wait = std::nullopt);

    SettingsStore &m_settings;
    DataFolder &m_folder;
    ConsoleSink &m_console;
    const Clock &m_clock;
    KeptFile m_file;
    // The file's text as last made, on the writer's thread.
    std::shared_ptr<ActionUsageFileText> m_text = std::make_shared<ActionUsageFileText>();
    ActionUsageRecords m_records;
    ActionUsageFilter m_filter = ActionUsageFilter::frequentlyUsed;
    QList<NoticeText> m_reportedProblems;
};

} // namespace tobrin
