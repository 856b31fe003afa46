#pragma once

#include "Tobrin/configuration_views/ShortcutRecorder.h"
#include "Tobrin/engine/ShortcutPlaying.h"

#include <QList>

#include <utility>

namespace tobrin::test {

// A list and mode of the test's own as the recorder's store; counts the writes.
class MemoryShortcutStore : public ShortcutStore {
public:
    MemoryShortcutStore(QList<CustomShortcut> &list, MultiKeyPlaybackMode &mode, int &writes)
        : m_list(list)
        , m_mode(mode)
        , m_writes(writes)
    {
    }

    QList<CustomShortcut> shortcuts() const override { return m_list; }
    void setShortcuts(const QList<CustomShortcut> &list, Use /*use*/) override
    {
        m_list = list;
        ++m_writes;
    }
    MultiKeyPlaybackMode playbackMode() const override { return m_mode; }
    void setPlaybackMode(MultiKeyPlaybackMode mode) override
    {
        m_mode = mode;
        ++m_writes;
    }

private:
    QList<CustomShortcut> &m_list;
    MultiKeyPlaybackMode &m_mode;
    int &m_writes;
};

// Keeps what the recorder's test plays, and how.
class RecordingPlayer : public ShortcutPlaying {
public:
    void executeMultiKeyShortcuts(const QList<CustomShortcut> &shortcuts, MultiKeyPlaybackMode mode) override
    {
        plays.append({ shortcuts, mode });
    }
    QList<std::pair<QList<CustomShortcut>, MultiKeyPlaybackMode>> plays;
};

} // namespace tobrin::test
