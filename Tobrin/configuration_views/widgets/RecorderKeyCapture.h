#pragma once

#include "Tobrin/configuration_views/ShortcutRecorder.h"

#include <QObject>
#include <QPointer>

#include <cstdint>
#include <optional>

class QKeyEvent;

namespace tobrin {

class KeyGrabPlanner;
class NativeKeyReader;

// The recorder's hook on the program's own key-downs: an application-wide event filter, installed only while a
// recording runs and removed as soon as it stops or the recorder goes. Installed last, it sees each key before the
// engine's monitor of the program's windows, so keys the engine acts on there (F5 and the like) are recorded
// too. A recorded key-down reaches no widget and no other filter; a key that passes goes on unchanged. Only key
// events the window system delivers to the window the recorder is shown in are taken (another of the program's
// windows, such as a floating panel, keeps its keys): nothing is grabbed, and the program's own key grabs are held
// aside while it is installed, so that a key the profile binds reaches the window too.
class RecorderKeyCapture : public QObject {
    Q_OBJECT
public:
    // Without a reader (or for a key it does not know) the key is read from Qt's key code. The grabs are held
    // aside while recording; none: there are none to hold (tests, no window system grabs).
    RecorderKeyCapture(
        ShortcutRecorder &recorder, const NativeKeyReader *reader, KeyGrabPlanner *grabs, QObject *parent = nullptr);
    ~RecorderKeyCapture() override;

    bool isInstalled() const { return m_installed; }

    // The key-down as the recorder takes it; none when neither the reader nor Qt's key code names the key.
    static std::optional<RecorderKeyPress> translate(const QKeyEvent &event, const NativeKeyReader *reader);
    // The core's modifier flags of Qt's modifiers: Control is Command, Meta is Control, Alt is Option.
    static std::uint64_t flagsOf(Qt::KeyboardModifiers modifiers);
    static Qt::KeyboardModifiers modifiersOf(std::uint64_t flags);
    // Qt's key for a core key code and back, on a US layout; none for a key outside that table.
    static std::optional<Qt::Key> qtKeyFor(std::uint16_t keyCode);
    static std::optional<std::uint16_t> keyCodeFor(int qtKey);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setInstalled(bool installed);
    // Whether the event goes to the window of the widget the capture belongs to (any window without one).
    bool isForOwnWindow(QObject *watched) const;

    ShortcutRecorder &m_recorder;
    const NativeKeyReader *m_reader;
    // Guarded: the program may take its engine down before the window's widgets.
    QPointer<KeyGrabPlanner> m_grabs;
    bool m_installed = false;
};

} // namespace tobrin
