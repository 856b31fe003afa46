#pragma once

#include "Tobrin/platform/ClickSound.h"
#include "Tobrin/platform/sim/SimTrace.h"

#include <QHash>
#include <QStringList>

namespace tobrin::sim {

// Sound files the test declares playable register with ids from 1; every registration attempt is kept in order,
// and each play is recorded (kind "feedback": type "click", sound).
class SimClickSound : public ClickSound {
public:
    explicit SimClickSound(SimTrace &trace)
        : m_trace(trace)
    {
    }

    SoundId registerSound(const QString &path) override;
    void play(SoundId id) override;

    void setPlayableFiles(const QStringList &paths) { m_playable = paths; }
    const QStringList &registrationAttempts() const { return m_attempts; }
    int playCount() const { return m_plays; }
    SoundId lastPlayed() const { return m_lastPlayed; }

private:
    SimTrace &m_trace;
    QStringList m_playable;
    QStringList m_attempts;
    SoundId m_nextId = 1;
    int m_plays = 0;
    SoundId m_lastPlayed = 0;
};

} // namespace tobrin::sim
