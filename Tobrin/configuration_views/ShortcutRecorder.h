#pragma once

#include "Tobrin/model/ConfiguredAction.h"
#include "Tobrin/model/CustomShortcut.h"
#include "Tobrin/platform/Scheduler.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace tobrin {

// One key-down as the recorder sees it: the virtual key code, the modifier flags (the core's masks) and the
// characters the key gives ignoring modifiers.
struct RecorderKeyPress {
    std::uint16_t keyCode = 0;
    std::uint64_t modifierFlags = 0;
    QString characters;
};

class ShortcutPlaying;

// Where the recorder keeps its list and playback mode: read whenever needed, each written whole and kept at once.
class ShortcutStore {
public:
    // Whether a write of the list is one use of the action. A captured key is not: the recording is typed as a
    // field is, and a count per key would reorder the usage lists under the pointer. A removal or Clear is.
    enum class Use : bool { counted, notCounted };

    virtual ~ShortcutStore() = default;

    virtual QList<CustomShortcut> shortcuts() const = 0;
    virtual void setShortcuts(const QList<CustomShortcut> &list, Use use) = 0;
    virtual MultiKeyPlaybackMode playbackMode() const = 0;
    // Every change of the mode is one use of the action.
    virtual void setPlaybackMode(MultiKeyPlaybackMode mode) = 0;
};

// The shortcut recorder's state and rules: recording modes, what a captured key becomes, the rows, the playback
// choice, the presets and the test. It keeps no copy of the list. The widget feeds it key-downs only while
// recordingChanged says a recording runs.
class ShortcutRecorder : public QObject {
    Q_OBJECT
public:
    enum class Mode : std::uint8_t { idle, single, sequence, rerecord };

    struct Row {
        QString badge;
        // Modifier symbols in the order ⌃ ⌥ ⇧ ⌘.
        QStringList chips;
        QString keyText;
        bool waiting;
    };

    struct Preset {
        QString title;
        QList<CustomShortcut> shortcuts;
        MultiKeyPlaybackMode mode;
    };

    static constexpr double kFeedbackSeconds = 1.8;
    static constexpr QStringView tip
        = u"Tip: Add 2, 3, or more keys. Set to 'All at once' to trigger all keys simultaneously when clicked.";

    // The player plays the valid entries in the mode, aimed at the application behind the program's windows.
    ShortcutRecorder(
        std::unique_ptr<ShortcutStore> store, Scheduler &scheduler, ShortcutPlaying &player, QObject *parent = nullptr);
    ~ShortcutRecorder() override;

    Mode mode() const { return m_mode; }
    bool isRecording() const { return m_mode != Mode::idle; }
    std::optional<qsizetype> targetIndex() const { return m_target; }

    void startSingleCapture();
    void startSequenceCapture();
    void startRerecord(qsizetype index);
    void stopRecording();
    // A key-down while recording: true when it is consumed (recorded, or a modifier pressed alone), false when it
    // passes on to the application.
    bool handleKeyDown(const RecorderKeyPress &press);
    // The display name of a key: its name from the table, else the characters, else "Key(<code>)".
    static QString formatKeyDisplay(const QString &characters, std::uint16_t keyCode);

    QList<CustomShortcut> shortcuts() const { return m_store->shortcuts(); }
    MultiKeyPlaybackMode playbackMode() const { return m_store->playbackMode(); }
    QList<Row> rows() const;
    void removeRow(qsizetype index);
    void clear();

    bool showsPlaybackSelector() const;
    QString playbackTitle() const;
    QString playbackDescription() const;
    void choosePlaybackMode(MultiKeyPlaybackMode mode);

    static QList<Preset> presets();
    void applyPreset(qsizetype index);

    QString bannerPrompt() const;
    QString recordButtonText() const;
    bool showsSequenceButton() const { return !isRecording(); }
    bool showsClearButton() const;
    bool showsTest() const;
    QString testButtonText() const;
    // Plays the valid entries once and shows what was fired for 1.8 s; nothing without a valid entry.
    void test();
    const std::optional<QString> &testFeedback() const { return m_feedback; }

Q_SIGNALS:
    void changed();
    // A recording started or stopped: the key hook goes on or off.
    void recordingChanged(bool recording);

private:
    void setMode(Mode mode, std::optional<qsizetype> target);
    void capture(const QList<CustomShortcut> &list);

    std::unique_ptr<ShortcutStore> m_store;
    Scheduler &m_scheduler;
    ShortcutPlaying &m_player;
    Mode m_mode = Mode::idle;
    std::optional<qsizetype> m_target;
    std::optional<QString> m_feedback;
    std::vector<Scheduler::TimerId> m_timers;
};

} // namespace tobrin
