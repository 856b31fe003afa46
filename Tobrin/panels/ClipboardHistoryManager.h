#pragma once

#include "Tobrin/engine/PasteChord.h"
#include "Tobrin/engine/TextPaste.h"
#include "Tobrin/panels/ClipboardItem.h"
#include "Tobrin/panels/ClipboardItemFacts.h"
#include "Tobrin/panels/PanelDataFile.h"
#include "Tobrin/platform/Pasteboard.h"
#include "Tobrin/platform/Scheduler.h"
#include "Tobrin/platform/Workspace.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QStringView>

#include <cstdint>
#include <optional>

namespace tobrin {

class Clock;
class DataFolder;
class KeySynthesizer;
class Pasteboard;
class RuntimeLog;
class TestEnvironment;

// The clipboard history: records the plain text copied anywhere, newest first, keeps at most 40 entries across
// runs (in "clipboard_history.json" in the data folder), and pastes a chosen entry back into an application. It
// watches the pasteboard from its creation on, so nothing copied before it exists is recorded. Concealed content
// (a password manager's secret) is never recorded. A copy longer than ClipboardItem::kMaxTextBytes is kept up to
// that size and marked as cut. A copy is read, measured and stored off the main thread; the main thread only
// puts the entry in the list. Main thread only.
class ClipboardHistoryManager : public QObject {
    Q_OBJECT
    Q_PROPERTY(qint64 queueIndex READ queueIndex NOTIFY queueIndexChanged)

public:
    static constexpr QStringView kFileName = u"clipboard_history.json";
    static constexpr qsizetype kMaxItems = 40;
    // The most the file may hold: every entry's 1 MB of text as JSON writes it at its longest (six bytes for a
    // control character), with room for its other fields.
    static constexpr qint64 kMaxFileBytes = kMaxItems * (6 * ClipboardItem::kMaxTextBytes + 64 * 1024);
    static constexpr double kPollInterval = 0.5;
    // A copy's owner may stay silent this many seconds at each step of its answer (before it, between two pieces of
    // it); one silent longer is passed over. As long as a snippet's read, which often reads the same copy at the same
    // time and meets the same silences: a copy a snippet keeps is recorded too. Nothing waits on the history's read,
    // so the longer wait costs no one.
    static constexpr double kReadTimeout = TextPaste::kReadTimeout;
    // Between asking the target to activate and the paste chord.
    static constexpr double kPasteDelay = 0.12;

    struct Services {
        Pasteboard &pasteboard;
        // Where the history is stored, and the setting an earlier version kept it in.
        PanelDataFile::Place storage;
        Scheduler &scheduler;
        const Clock &clock;
        RuntimeLog &log;
        Workspace &workspace;
        KeySynthesizer &keys;
        const TestEnvironment &testEnvironment;
    };

    // Loads the stored history, takes what the pasteboard holds now as seen, and starts polling every 0.5 s.
    explicit ClipboardHistoryManager(Services services, QObject *parent = nullptr);
    ~ClipboardHistoryManager() override;

    // Newest first.
    const QList<ClipboardItem> &items() const { return m_items; }
    qint64 queueIndex() const { return m_queueIndex; }

    // Whether the newest list is known not to be in its file yet (it is tried again until it is).
    bool isSaveFailing() const { return m_file.failing(); }

    // What the entry's row shows, and its canonical digest; made here when no copy's measuring made it yet.
    const ClipboardItemFacts &facts(const ClipboardItem &item) const;

    // Looks at the pasteboard once and records new plain text. Cheap when nothing changed. The text is read and
    // measured off the main thread and recorded on a later turn; while one copy is on its way, a newer change is
    // left for the next look.
    void checkForNewClips();
    // Puts the item's text on the pasteboard without recording it, then (outside a test run) activates the
    // target, when there is one, and sends the paste chord 0.12 s later to whatever is in front then.
    void pasteItem(const ClipboardItem &item, const std::optional<RunningApplication> &targetApp);
    // Pastes the entries one after another, a step further on each call, round and round.
    void pasteNextInQueue(const std::optional<RunningApplication> &targetApp);
    // Records the text as a copy would, without looking at the newest entry or the pasteboard.
    void addClipManually(const QString &text);
    // Pins an unpinned entry and unpins a pinned one, in place.
    void togglePin(const ClipboardItem &item);
    // Removes the entry; saves even when it was not there.
    void deleteClip(const ClipboardItem &item);
    // Removes every unpinned entry.
    void clearAllClips();
    // Stops polling the pasteboard.
    void stopMonitoring();

Q_SIGNALS:
    // After every change of the list, and after every operation that rewrote it.
    void itemsChanged();
    void queueIndexChanged();
    void saveFailingChanged();

private:
    struct Measured;

    // The entries the file's text holds, cut as copies are; a text not read whole is kept beside the file.
    QList<ClipboardItem> readHistory(const QByteArray &stored);
    void loadHistory();
    // Puts the copies recorded since `base` on top of the history the file holds now that it can be read again.
    void rejoin(const std::optional<QByteArray> &now, const QByteArray &base);
    void saveHistory();
    void startMonitoring();
    void textRead(PasteboardText read);
    // Measures a new text against the entries (their known facts given) on any thread.
    static Measured measure(
        ClipboardItem item, const QList<ClipboardItem> &entries, const QHash<QUuid, ClipboardItemFacts> &known);
    void recordMeasured(Measured measured);
    // The recording rules shared by a copy and a manual addition.
    void record(ClipboardItem entry);
    // The chord for the text the pasteboard holds.
    void simulateCommandV(const QString &text);
    void setItems(QList<ClipboardItem> items);

    Services m_services;
    PasteChord m_pasteChord;
    PanelDataFile m_file;
    QList<ClipboardItem> m_items;
    mutable QHash<QUuid, ClipboardItemFacts> m_facts;
    // A copy is being read or measured.
    bool m_busy = false;
    qint64 m_queueIndex = 0;
    std::int64_t m_lastChangeCount = 0;
    std::optional<Scheduler::TimerId> m_monitorTimer;
};

} // namespace tobrin
