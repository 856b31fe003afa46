#pragma once

#include "Tobrin/configuration_views/ShortcutRecorder.h"

#include <QWidget>

#include <array>
#include <memory>

class QHBoxLayout;
class QLabel;
class QVBoxLayout;

namespace tobrin {

class ChipButton;
class KeyGrabPlanner;
class NativeKeyReader;
class RecorderKeyCapture;

// The shortcut recorder on screen: the playback selector (from two entries), the key rows with re-record and
// remove, the recording banner, the record, sequence and clear buttons, the presets, the test button with its
// feedback and the tip. It draws what its recorder says and hands every press to it; keys are captured from the
// program's own windows only while a recording runs, and the recording ends when the view is hidden or goes.
// Tests and the scenario runner find each part by its object name; the key rows shown are "row.0" … in list order,
// each holding "badge", "chip.<n>", "keyText" or "waiting", "rerecordButton" and "removeButton".
class ShortcutRecorderView : public QWidget {
    Q_OBJECT
public:
    // Without a reader keys are read from Qt's key codes; without grabs none are held aside while recording.
    ShortcutRecorderView(std::unique_ptr<ShortcutRecorder> recorder, const NativeKeyReader *keyReader = nullptr,
        KeyGrabPlanner *keyGrabs = nullptr, QWidget *parent = nullptr);
    ~ShortcutRecorderView() override;

    ShortcutRecorder &recorder() { return m_recorder; }
    RecorderKeyCapture &capture() { return *m_capture; }
    // Brings every part up to date with the list and mode as stored now.
    void refresh();

protected:
    void hideEvent(QHideEvent *event) override;

private:
    QWidget *makeSelector();
    QWidget *makeBanner();
    QWidget *makeStrip();
    QWidget *makePresets();
    QWidget *makeTestRow();
    void refreshRows();

    std::unique_ptr<ShortcutRecorder> m_owned;
    ShortcutRecorder &m_recorder;
    RecorderKeyCapture *m_capture = nullptr;
    QWidget *m_selector = nullptr;
    QLabel *m_selectorTitle = nullptr;
    std::array<ChipButton *, 2> m_modeButtons {};
    QLabel *m_description = nullptr;
    QWidget *m_rows = nullptr;
    QVBoxLayout *m_rowLayout = nullptr;
    QStringList m_shownRows;
    QWidget *m_banner = nullptr;
    QLabel *m_prompt = nullptr;
    ChipButton *m_record = nullptr;
    ChipButton *m_sequence = nullptr;
    ChipButton *m_clear = nullptr;
    QWidget *m_testRow = nullptr;
    ChipButton *m_test = nullptr;
    ChipButton *m_feedback = nullptr;
    QLabel *m_tip = nullptr;
};

} // namespace tobrin
