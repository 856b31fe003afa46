#include "Tobrin/model/ActionUsageTracker.h"

#include "Tobrin/model/Settings.h"
#include "Tobrin/platform/Clock.h"
#include "Tobrin/platform/ConsoleSink.h"
#include "Tobrin/platform/DataFolder.h"
#include "Tobrin/platform/SettingsStore.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace tobrin {

namespace {

// The members of a stored usage record, each named once for reading and writing.
const QString kUseCountField = u"useCount"_s;
const QString kLastUsedField = u"lastUsed"_s;

struct FilterInfo {
    ActionUsageFilter filter;
    QStringView rawValue;
    QStringView headerTitle;
};

constexpr std::array<FilterInfo, 2> kFilters { {
    { ActionUsageFilter::frequentlyUsed, u"Frequent", u"FREQUENTLY USED" },
    { ActionUsageFilter::recentlyUsed, u"Recent", u"RECENTLY USED" },
} };

constexpr std::array<ActionUsageFilter, 2> kFilterCases { ActionUsageFilter::frequentlyUsed,
    ActionUsageFilter::recentlyUsed };

struct Seed {
    KeyAction action;
    qint64 useCount;
    qint64 secondsAgo;
};

constexpr std::array<Seed, 6> kSeeds { {
    { KeyAction::screenCapture, 20, 180 },
    { KeyAction::toggleMicMute, 16, 600 },
    { KeyAction::keyboardShortcut, 13, 1800 },
    { KeyAction::snapWindowLeft, 10, 3600 },
    { KeyAction::textSnippet, 8, 7200 },
    { KeyAction::lockScreen, 5, 86400 },
} };

constexpr std::array<KeyAction, 7> kFallback {
    KeyAction::screenCapture,
    KeyAction::toggleMicMute,
    KeyAction::keyboardShortcut,
    KeyAction::snapWindowLeft,
    KeyAction::textSnippet,
    KeyAction::lockScreen,
    KeyAction::calculator,
};

KeyAction fold(KeyAction action)
{
    return action == KeyAction::screenshotArea || action == KeyAction::screenshotFull ? KeyAction::screenCapture
                                                                                      : action;
}

// Beyond 2^53 ms either way (about 285,000 years) a time no longer goes to whole milliseconds and back unchanged.
constexpr double kStoredTimeLimit = 9007199254740.992;

bool isWholeNumber(double d) { return std::isfinite(d) && std::trunc(d) == d; }

// A record as the file holds it; both members are required and typed. A number of the right type that the
// program cannot hold spoils only its own record: then `outOfRange` is set.
std::optional<ActionUsageRecord> readRecord(const QJsonValue &value, QString &error, bool &outOfRange)
{
    outOfRange = false;
    if (!value.isObject()) {
        error = u"the record is not an object"_s;
        return std::nullopt;
    }
    const QJsonObject object = value.toObject();
    const QJsonValue count = object.value(kUseCountField);
    const QJsonValue last = object.value(kLastUsedField);
    if (count.isUndefined() || last.isUndefined()) {
        error = count.isUndefined() ? u"\"useCount\" is missing"_s : u"\"lastUsed\" is missing"_s;
        return std::nullopt;
    }
    if (!count.isDouble() || !isWholeNumber(count.toDouble())) {
        error = u"\"useCount\" is not an integer"_s;
        return std::nullopt;
    }
    if (!last.isDouble()) {
        error = u"\"lastUsed\" is not a number"_s;
        return std::nullopt;
    }
    // Read as an integer, never through a double, so that every 64-bit count comes back as it was written;
    // toInteger() gives its fallback beyond 64 bits, and two fallbacks tell that apart.
    const qint64 useCount = count.toInteger(0);
    if (useCount != count.toInteger(1)) {
        outOfRange = true;
        error = u"\"useCount\" is out of range"_s;
        return std::nullopt;
    }
    if (std::abs(last.toDouble()) > kStoredTimeLimit) {
        outOfRange = true;
        error = u"\"lastUsed\" is out of range"_s;
        return std::nullopt;
    }
    return ActionUsageRecord { useCount, ActionUsageFileText::storedTimeAt(last.toDouble()) };
}

} // namespace

template <> std::optional<ActionUsageFilter> fromRaw<ActionUsageFilter>(QStringView text)
{
    for (const FilterInfo &info : kFilters) {
        if (info.rawValue == text)
            return info.filter;
    }
    return std::nullopt;
}

template <> std::span<const ActionUsageFilter> allCases<ActionUsageFilter>() { return kFilterCases; }

QString rawValue(ActionUsageFilter filter) { return staticString(kFilters[static_cast<std::size_t>(filter)].rawValue); }

QString headerTitle(ActionUsageFilter filter)
{
    return staticString(kFilters[static_cast<std::size_t>(filter)].headerTitle);
}

ActionUsageTracker::ActionUsageTracker(
    SettingsStore &settings, DataFolder &folder, ConsoleSink &console, const Clock &clock, QObject *parent)
    : QObject(parent)
    , m_settings(settings)
    , m_folder(folder)
    , m_console(console)
    , m_clock(clock)
    , m_file(folder, usageFileName.toString(), u"the action usage records"_s,
          [this](const NoticeText &text) { Q_EMIT problemReported(text); })
{
    m_file.setSaveReport([this](const WriteResult &written) {
        if (!written)
            m_console.print(u"[Tobrin] Failed to save action usage records: "_s + written.error);
    });
    // Only the exact text "Recent" picks the recent list; anything else, or nothing, the frequent one.
    if (readSetting(m_settings, setting::actionUsageFilter) == u"Recent")
        m_filter = ActionUsageFilter::recentlyUsed;
    m_file.setRejoin([this](const std::optional<QByteArray> &now, const QByteArray &base) { rejoin(now, base); });
    m_folder.ensureExists();
    // Written at every counted press: a new file and a flush to the disk each time would cost more than the press.
    m_folder.setWrittenAtEveryPress(usageFileName.toString());
    load();
    if (m_records.empty())
        seedDefaults();
    // Uses counted while the file cannot be read are those beyond the seeds.
    if (m_file.waitsToBeRead())
        m_file.setStartingPoint(ActionUsageFileText().text(m_records));
}

ActionUsageTracker::~ActionUsageTracker()
{
    // A file that can be read again by now gets the last counts too.
    m_file.lookAgain();
    // The last counts reach the disk, and a failure is still told.
    m_folder.flushWrites();
    m_folder.syncToDisk(usageFileName.toString());
}

void ActionUsageTracker::setCurrentFilter(ActionUsageFilter filter)
{
    m_filter = filter;
    writeSetting(m_settings, setting::actionUsageFilter, rawValue(filter));
    Q_EMIT currentFilterChanged();
}

void ActionUsageTracker::recordUsage(std::span<const KeyAction> actions)
{
    if (actions.empty())
        return;
    const QDateTime now = m_clock.wallTime();
    ActionUsageRecords records = m_records;
    for (const KeyAction action : actions) {
        ActionUsageRecord &record = records.try_emplace(fold(action), ActionUsageRecord { 0, now }).first->second;
        if (record.useCount < std::numeric_limits<qint64>::max())
            record.useCount += 1;
        record.lastUsed = now;
    }
    setRecords(std::move(records));
    save(std::chrono::milliseconds(0));
}

qint64 ActionUsageTracker::useCount(KeyAction action) const
{
    const auto it = m_records.find(fold(action));
    return it == m_records.end() ? 0 : it->second.useCount;
}

std::optional<QDateTime> ActionUsageTracker::lastUsed(KeyAction action) const
{
    const auto it = m_records.find(fold(action));
    return it == m_records.end() ? std::nullopt : std::optional<QDateTime>(it->second.lastUsed);
}

QList<KeyAction> ActionUsageTracker::actions(ActionUsageFilter filter, int limit) const
{
    const qsizetype wanted = std::max(limit, 0);
    std::vector<std::pair<KeyAction, ActionUsageRecord>> ranked(m_records.begin(), m_records.end());
    if (filter == ActionUsageFilter::frequentlyUsed) {
        std::stable_sort(ranked.begin(), ranked.end(), [](const auto &a, const auto &b) {
            if (a.second.useCount != b.second.useCount)
                return a.second.useCount > b.second.useCount;
            return a.second.lastUsed > b.second.lastUsed;
        });
    } else {
        std::stable_sort(ranked.begin(), ranked.end(),
            [](const auto &a, const auto &b) { return a.second.lastUsed > b.second.lastUsed; });
    }
    QList<KeyAction> result;
    for (const auto &entry : ranked)
        result.append(entry.first);
    for (KeyAction candidate : kFallback) {
        if (result.size() >= wanted)
            break;
        if (!result.contains(candidate))
            result.append(candidate);
    }
    return result.first(std::min(result.size(), wanted));
}

void ActionUsageTracker::seedDefaults()
{
    const QDateTime now = m_clock.wallTime();
    ActionUsageRecords seeds;
    for (const Seed &seed : kSeeds)
        seeds.emplace(seed.action, ActionUsageRecord { seed.useCount, now.addSecs(-seed.secondsAgo) });
    setRecords(std::move(seeds));
    save();
}

void ActionUsageTracker::setRecords(ActionUsageRecords records)
{
    m_records = std::move(records);
    Q_EMIT usageRecordsChanged();
}

std::optional<ActionUsageRecords> ActionUsageTracker::readRecords(const QByteArray &bytes, QString &why) const
{
    QJsonParseError parseError {};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        why = u"the file is not JSON: "_s + parseError.errorString();
        return std::nullopt;
    }
    if (!document.isObject()) {
        why = u"the file does not hold an object of records"_s;
        return std::nullopt;
    }
    // Every record must read, also those kept under names that are no action; only then are those dropped.
    ActionUsageRecords kept;
    const QJsonObject top = document.object();
    for (auto it = top.begin(); it != top.end(); ++it) {
        QString error;
        bool outOfRange = false;
        const std::optional<ActionUsageRecord> record = readRecord(it.value(), error, outOfRange);
        if (outOfRange) {
            m_console.print(u"[Tobrin] Skipped action usage record \""_s + it.key() + u"\": "_s + error);
            continue;
        }
        if (!record) {
            why = u"record \""_s + it.key() + u"\": "_s + error;
            return std::nullopt;
        }
        if (const std::optional<KeyAction> action = fromRaw<KeyAction>(it.key()))
            kept.insert_or_assign(*action, *record);
    }
    return kept;
}

void ActionUsageTracker::keepUnreadable(const QByteArray &bytes, const QString &why, const QString &fate)
{
    m_console.print(u"[Tobrin] Failed to load action usage records: "_s + why);
    m_file.keepBeforeReplacing(bytes, [this, why, fate](const QString &keptName, const WriteResult &kept) {
        const QString problem = kept
            ? u"The action usage records could not be read (%1); %2 and the file as it was is kept as %3"_s.arg(
                why, fate, m_folder.filePath(keptName))
            : u"The action usage records could not be read (%1) and the file as it was could not be kept (%2); "
              u"it is not replaced until it can be"_s.arg(why, kept.error);
        m_console.print(u"[Tobrin] "_s + problem);
        m_reportedProblems.append(problem);
        Q_EMIT problemReported(problem);
    });
}

void ActionUsageTracker::load()
{
    const QString name = usageFileName.toString();
    // Only this tracker writes the file, so a temporary file beside it is left over from an interrupted save.
    m_folder.removeInterruptedWrites(name);
    const RegularFile::Read read = m_file.read(kMaxFileBytes);
    if (read.isRefused()) {
        m_console.print(u"[Tobrin] Failed to load action usage records: "_s + read.refusal);
        // Nothing saves over it while it stays so; the counts start from the seeds in memory, and what is counted
        // meanwhile is added to the file's once it can be read.
        const NoticeText problem = m_file.unreadableNotice(read.refusal,
            u"the action usage records start from the defaults, and the uses counted meanwhile are added to the "
            u"file's once it can be read"_s);
        m_reportedProblems.append(problem);
        Q_EMIT problemReported(problem);
        return;
    }
    if (!read.isRead())
        return;
    QString why;
    std::optional<ActionUsageRecords> records = readRecords(read.bytes, why);
    // The counts start over from the seeds, but the file as it was is kept beside it before they replace it.
    if (!records)
        return keepUnreadable(read.bytes, why, u"they start over"_s);
    if (!records->empty())
        setRecords(std::move(*records));
}

namespace {

// The counts made since `base` added to the file's: nothing counted in `base` is counted twice.
ActionUsageRecords combined(
    const ActionUsageRecords &theirs, const ActionUsageRecords &ours, const ActionUsageRecords &base)
{
    constexpr qint64 kMax = std::numeric_limits<qint64>::max();
    ActionUsageRecords result = theirs;
    const auto countIn = [](const ActionUsageRecords &records, KeyAction action) -> qint64 {
        const auto it = records.find(action);
        return it == records.end() ? 0 : it->second.useCount;
    };
    for (const auto &[action, record] : ours) {
        const auto was = base.find(action);
        if (was != base.end() && was->second == record)
            continue;
        // A sum beyond the largest count stays at it, as a counted use does.
        const qint64 added = record.useCount - countIn(base, action);
        const qint64 theirCount = countIn(theirs, action);
        const qint64 count = added > 0 && theirCount > kMax - added ? kMax : std::max<qint64>(theirCount + added, 0);
        const auto their = theirs.find(action);
        if (their == theirs.end() && count == 0)
            continue;
        const QDateTime last
            = their == theirs.end() ? record.lastUsed : std::max(their->second.lastUsed, record.lastUsed);
        result.insert_or_assign(action, ActionUsageRecord { count, last });
    }
    return result;
}

} // namespace

void ActionUsageTracker::rejoin(const std::optional<QByteArray> &now, const QByteArray &base)
{
    // Gone meanwhile: the counts in memory are all there is.
    if (!now)
        return save();
    QString why;
    const std::optional<ActionUsageRecords> theirs = readRecords(*now, why);
    if (!theirs) {
        // Nothing to add to: the file as it is now is kept beside it, and the counts go on from memory.
        keepUnreadable(*now, why, u"the counts go on from those in memory"_s);
        return save();
    }
    QString baseWhy;
    const ActionUsageRecords known
        = base.isEmpty() ? ActionUsageRecords {} : readRecords(base, baseWhy).value_or(ActionUsageRecords {});
    setRecords(combined(*theirs, m_records, known));
    save();
}

void ActionUsageTracker::save(std::optional<std::chrono::milliseconds> wait)
{
    // The text is made on the writer's thread from a copy of the records, and only the records that changed are
    // written again: a counted press copies a small map here and formats one record there.
    FileContent content([records = m_records, text = m_text] { return text->text(records); });
    // Off the key path: a press that counts a use never waits for the disk.
    m_file.save(std::move(content), wait);
}

} // namespace tobrin
