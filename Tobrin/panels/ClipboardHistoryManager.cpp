#include "Tobrin/panels/ClipboardHistoryManager.h"

#include "Tobrin/engine/RuntimeLog.h"
#include "Tobrin/engine/TestEnvironment.h"
#include "Tobrin/platform/Clock.h"
#include "Tobrin/platform/Pasteboard.h"
#include "Tobrin/platform/SettingsStore.h"

#include <QPointer>
#include <QUuid>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace tobrin {

ClipboardHistoryManager::ClipboardHistoryManager(Services services, QObject *parent)
    : QObject(parent)
    , m_services(services)
    , m_pasteChord(services.pasteboard, services.keys, services.scheduler, services.workspace)
{
    loadHistory();
    // Whatever is on the pasteboard now was copied before the history existed: never recorded.
    m_lastChangeCount = m_services.pasteboard.changeCount();
    startMonitoring();
}

ClipboardHistoryManager::~ClipboardHistoryManager() { stopMonitoring(); }

void ClipboardHistoryManager::setItems(QList<ClipboardItem> items)
{
    m_items = std::move(items);
    Q_EMIT itemsChanged();
}

void ClipboardHistoryManager::loadHistory()
{
    const QVariant stored = m_services.settings.value(itemsKey.toString());
    if (stored.typeId() != QMetaType::QByteArray)
        return;
    QString error;
    std::optional<QList<ClipboardItem>> items = ClipboardItem::decodeList(stored.toByteArray(), &error);
    if (!items) {
        // The stored value stays as it is until the next save replaces it.
        m_services.log.write(u"[Tobrin] Failed to load clipboard history: "_s + error);
        return;
    }
    setItems(std::move(*items));
}

void ClipboardHistoryManager::saveHistory()
{
    m_services.settings.setValue(itemsKey.toString(), ClipboardItem::encodeList(m_items));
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
    const std::int64_t count = m_services.pasteboard.changeCount();
    if (count == m_lastChangeCount)
        return;
    // This change counts as seen whatever follows: content without plain text is not looked at again.
    m_lastChangeCount = count;
    if (m_services.pasteboard.isConcealed())
        return;
    const std::optional<QString> text = m_services.pasteboard.plainText();
    if (!text)
        return;
    if (trimmedBlank(*text).isEmpty())
        return;
    // A repeat of the newest entry changes nothing, not even its time.
    if (!m_items.isEmpty() && canonicallyEqual(m_items.first().text, *text))
        return;
    record(*text);
}

void ClipboardHistoryManager::addClipManually(const QString &text)
{
    if (trimmedBlank(text).isEmpty())
        return;
    record(text);
}

void ClipboardHistoryManager::record(const QString &text)
{
    QList<ClipboardItem> items;
    items.reserve(m_items.size() + 1);
    items.append(ClipboardItem {
        .id = QUuid::createUuid(),
        .text = text,
        .timestamp = ClipboardItem::timestampFrom(m_services.clock.wallTime()),
        .isPinned = false,
    });
    // Pinned entries with the same text stay: a pinned text copied again is listed twice.
    const QString normalized = text.normalized(QString::NormalizationForm_C);
    for (const ClipboardItem &item : std::as_const(m_items)) {
        if (!item.isPinned && (item.text == text || item.text.normalized(QString::NormalizationForm_C) == normalized))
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
    m_services.scheduler.after(kPasteDelay, [self = QPointer<ClipboardHistoryManager>(this)] {
        if (self)
            self->simulateCommandV();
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

void ClipboardHistoryManager::simulateCommandV()
{
    if (m_services.testEnvironment.isRunningInTestEnvironment())
        return;
    m_pasteChord.send();
}

} // namespace tobrin
