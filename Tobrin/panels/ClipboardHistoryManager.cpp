#include "Tobrin/panels/ClipboardHistoryManager.h"

#include "Tobrin/engine/RuntimeLog.h"
#include "Tobrin/engine/TestEnvironment.h"
#include "Tobrin/engine/VirtualKeyCode.h"
#include "Tobrin/model/Settings.h"
#include "Tobrin/platform/Clock.h"
#include "Tobrin/platform/Pasteboard.h"

#include <QPointer>
#include <QSet>
#include <QUuid>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace tobrin {

namespace {

bool isBlank(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.isSpace(); });
}

std::optional<QByteArray> storedBytes(const QVariant &stored)
{
    if (stored.typeId() != QMetaType::QByteArray)
        return std::nullopt;
    return stored.toByteArray();
}

} // namespace

struct ClipboardHistoryManager::Measured {
    ClipboardItem item;
    ClipboardItemFacts facts;
    // Facts of entries that had none yet.
    QHash<QUuid, ClipboardItemFacts> known;
};

ClipboardHistoryManager::ClipboardHistoryManager(Services services, QObject *parent)
    : QObject(parent)
    , m_services(services)
    // A selection that cannot be kept is told as a failed save is. The chord is unmarked: with no target it goes to
    // whatever is in front, which may be the program's own search field.
    , m_pasteChord(services.pasteboard, services.keys, services.scheduler, services.workspace, services.storage.notice,
          KeySynthesizer::Marker::none)
    , m_file(services.storage, kFileName.toString(), setting::clipboardHistoryItems.key.toString(), storedBytes,
          u"the clipboard history"_s, kMaxFileBytes)
{
    connect(&m_file, &PanelDataFile::failingChanged, this, &ClipboardHistoryManager::saveFailingChanged);
    m_file.setRejoin([this](const std::optional<QByteArray> &now, const QByteArray &base) { rejoin(now, base); });
    loadHistory();
    // Whatever is on the pasteboard now was copied before the history existed: never recorded.
    m_lastChangeCount = m_services.pasteboard.changeCount();
    startMonitoring();
}

ClipboardHistoryManager::~ClipboardHistoryManager()
{
    stopMonitoring();
    // A file that can be read again by now gets the last copies too.
    m_file.lookAgain();
}

void ClipboardHistoryManager::setItems(QList<ClipboardItem> items)
{
    m_items = std::move(items);
    // Forget the facts of entries that are gone.
    if (m_facts.size() > m_items.size()) {
        QHash<QUuid, ClipboardItemFacts> kept;
        for (const ClipboardItem &item : std::as_const(m_items)) {
            if (const auto found = m_facts.constFind(item.id); found != m_facts.cend())
                kept.insert(item.id, *found);
        }
        m_facts = std::move(kept);
    }
    Q_EMIT itemsChanged();
}

const ClipboardItemFacts &ClipboardHistoryManager::facts(const ClipboardItem &item) const
{
    auto found = m_facts.find(item.id);
    if (found == m_facts.end())
        found = m_facts.insert(item.id, ClipboardItemFacts::of(item));
    return *found;
}

QList<ClipboardItem> ClipboardHistoryManager::readHistory(const QByteArray &stored)
{
    QStringList problems;
    QList<ClipboardItem> items = ClipboardItem::decodeList(stored, &problems);
    if (!problems.isEmpty()) {
        // What could be read stays; the file as it was is kept beside it before the next save replaces it.
        m_services.log.write(u"[Tobrin] Could not read all of the clipboard history (%1 entries read): %2"_s.arg(
            QString::number(items.size()), problems.join(u"; "_s)));
        m_file.keepBeforeReplacing(stored);
    }
    // Entries stored before copies were cut are cut as they are read.
    for (ClipboardItem &item : items) {
        if (std::optional<QString> cut = ClipboardItem::cutToLimit(item.text)) {
            item.text = std::move(*cut);
            item.isCut = true;
        }
    }
    return items;
}

void ClipboardHistoryManager::loadHistory()
{
    const std::optional<QByteArray> stored = m_file.load();
    if (!stored)
        return;
    QList<ClipboardItem> items = readHistory(*stored);
    if (!items.isEmpty())
        setItems(std::move(items));
}

void ClipboardHistoryManager::rejoin(const std::optional<QByteArray> &now, const QByteArray &base)
{
    // Gone meanwhile: the entries in memory are all there are.
    if (!now)
        return saveHistory();
    const QList<ClipboardItem> theirs = readHistory(*now);
    QSet<QUuid> known;
    for (const ClipboardItem &item : ClipboardItem::decodeList(base))
        known.insert(item.id);
    QHash<QUuid, const ClipboardItem *> ours;
    for (const ClipboardItem &item : std::as_const(m_items))
        ours.insert(item.id, &item);
    // Copies recorded meanwhile go on top, newest first; the file's entries follow, less those removed meanwhile,
    // each pinned as it is here.
    QList<ClipboardItem> merged;
    for (const ClipboardItem &item : std::as_const(m_items)) {
        if (!known.contains(item.id))
            merged.append(item);
    }
    for (const ClipboardItem &item : theirs) {
        const ClipboardItem *mine = ours.value(item.id);
        if (known.contains(item.id) && !mine)
            continue;
        merged.append(mine ? *mine : item);
    }
    // A text in both lists is listed once, at its newer place, as a copy of it again would leave it; pinned ones
    // stay, as they do there.
    QList<ClipboardItem> items;
    QSet<QUuid> ids;
    QSet<QByteArray> texts;
    for (const ClipboardItem &item : std::as_const(merged)) {
        if (items.size() == kMaxItems)
            break;
        const QByteArray &canonical = facts(item).canonical;
        if (ids.contains(item.id) || (!item.isPinned && texts.contains(canonical)))
            continue;
        ids.insert(item.id);
        texts.insert(canonical);
        items.append(item);
    }
    setItems(std::move(items));
    saveHistory();
}

void ClipboardHistoryManager::saveHistory()
{
    // Encoded on the writer's thread: a list of long copies costs the main thread nothing.
    m_file.save(FileContent([items = m_items] { return ClipboardItem::encodeList(items); }));
}

void ClipboardHistoryManager::startMonitoring()
{
    stopMonitoring();
    m_monitorTimer = m_services.scheduler.every(kPollInterval, [this] { checkForNewClips(); });
}

void ClipboardHistoryManager::stopMonitoring()
{
    if (m_monitorTimer)
        m_services.scheduler.cancel(*m_monitorTimer);
    m_monitorTimer.reset();
}

void ClipboardHistoryManager::checkForNewClips()
{
    if (m_busy)
        return;
    const std::int64_t count = m_services.pasteboard.changeCount();
    if (count == m_lastChangeCount)
        return;
    // This change counts as seen whatever follows: content without plain text is not looked at again.
    m_lastChangeCount = count;
    m_busy = true;
    m_services.pasteboard.readText({ .selection = PasteboardSelection::clipboard,
                                       .maxBytes = ClipboardItem::kMaxTextBytes,
                                       .timeout = kReadTimeout },
        [self = QPointer(this)](PasteboardText read) {
            if (self)
                self->textRead(std::move(read));
        });
}

void ClipboardHistoryManager::textRead(PasteboardText read)
{
    m_busy = false;
    if (read.concealed || !read.text)
        return;
    ClipboardItem item {
        .id = QUuid::createUuid(),
        .text = std::move(*read.text),
        .timestamp = ClipboardItem::timestampFrom(m_services.clock.wallTime()),
        .isPinned = false,
        .isCut = read.cut,
    };
    if (std::optional<QString> cut = ClipboardItem::cutToLimit(item.text)) {
        item.text = std::move(*cut);
        item.isCut = true;
    }
    if (isBlank(item.text))
        return;
    m_busy = true;
    m_services.scheduler.background([self = QPointer(this), item = std::move(item), entries = m_items, known = m_facts,
                                        &scheduler = m_services.scheduler]() mutable {
        Measured measured = measure(std::move(item), entries, known);
        scheduler.nextTurn([self, measured = std::move(measured)]() mutable {
            if (self) {
                self->m_busy = false;
                self->recordMeasured(std::move(measured));
            }
        });
    });
}

ClipboardHistoryManager::Measured ClipboardHistoryManager::measure(
    ClipboardItem item, const QList<ClipboardItem> &entries, const QHash<QUuid, ClipboardItemFacts> &known)
{
    Measured measured { .item = std::move(item), .facts = {}, .known = {} };
    measured.facts = ClipboardItemFacts::of(measured.item);
    for (const ClipboardItem &entry : entries) {
        if (!known.contains(entry.id))
            measured.known.insert(entry.id, ClipboardItemFacts::of(entry));
    }
    return measured;
}

void ClipboardHistoryManager::recordMeasured(Measured measured)
{
    for (auto it = measured.known.cbegin(); it != measured.known.cend(); ++it)
        m_facts.insert(it.key(), it.value());
    // A repeat of the newest entry changes nothing, not even its time.
    if (!m_items.isEmpty() && facts(m_items.first()).canonical == measured.facts.canonical)
        return;
    m_facts.insert(measured.item.id, measured.facts);
    record(std::move(measured.item));
}

void ClipboardHistoryManager::addClipManually(const QString &text)
{
    if (trimmedBlank(text).isEmpty())
        return;
    record(ClipboardItem {
        .id = QUuid::createUuid(),
        .text = text,
        .timestamp = ClipboardItem::timestampFrom(m_services.clock.wallTime()),
        .isPinned = false,
    });
}

void ClipboardHistoryManager::record(ClipboardItem entry)
{
    const QByteArray &canonical = facts(entry).canonical;
    QList<ClipboardItem> items;
    items.reserve(m_items.size() + 1);
    items.append(std::move(entry));
    // Pinned entries with the same text stay: a pinned text copied again is listed twice.
    for (const ClipboardItem &item : std::as_const(m_items)) {
        if (!item.isPinned && facts(item).canonical == canonical)
            continue;
        // The cap spares no entry, pinned or not.
        if (items.size() == kMaxItems)
            break;
        items.append(item);
    }
    setItems(std::move(items));
    saveHistory();
}

void ClipboardHistoryManager::togglePin(const ClipboardItem &item)
{
    const auto found = std::find_if(
        m_items.begin(), m_items.end(), [id = item.id](const ClipboardItem &entry) { return entry.id == id; });
    if (found == m_items.end())
        return;
    found->isPinned = !found->isPinned;
    Q_EMIT itemsChanged();
    saveHistory();
}

void ClipboardHistoryManager::deleteClip(const ClipboardItem &item)
{
    // The item may be one of the entries being removed: compare with a copy of its id.
    m_items.removeIf([id = item.id](const ClipboardItem &entry) { return entry.id == id; });
    Q_EMIT itemsChanged();
    saveHistory();
}

void ClipboardHistoryManager::clearAllClips()
{
    m_items.removeIf([](const ClipboardItem &entry) { return !entry.isPinned; });
    Q_EMIT itemsChanged();
    saveHistory();
}

void ClipboardHistoryManager::pasteItem(const ClipboardItem &item, const std::optional<RunningApplication> &targetApp)
{
    m_services.pasteboard.clearContents();
    m_services.pasteboard.setPlainText(item.text);
    // Our own write counts as seen: the pasted entry is neither recorded again nor moved.
    m_lastChangeCount = m_services.pasteboard.changeCount();
    if (m_services.testEnvironment.isRunningInTestEnvironment())
        return;
    if (targetApp)
        m_services.workspace.activateApplication(*targetApp);
    m_services.scheduler.after(kPasteDelay, [self = QPointer<ClipboardHistoryManager>(this), text = item.text] {
        if (self)
            self->simulateCommandV(text);
    });
}

void ClipboardHistoryManager::pasteNextInQueue(const std::optional<RunningApplication> &targetApp)
{
    if (m_items.isEmpty())
        return;
    const ClipboardItem item = m_items.at(m_queueIndex % m_items.size());
    ++m_queueIndex;
    Q_EMIT queueIndexChanged();
    pasteItem(item, targetApp);
}

void ClipboardHistoryManager::simulateCommandV(const QString &text)
{
    if (m_services.testEnvironment.isRunningInTestEnvironment())
        return;
    m_pasteChord.send(text);
}

} // namespace tobrin
