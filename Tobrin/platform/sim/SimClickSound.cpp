/*
 * Hands out sound ids and counts plays without making a sound.
 */
#include "Tobrin/platform/sim/SimClickSound.h"

using namespace Qt::Literals::StringLiterals;

namespace tobrin::sim {

ClickSound::SoundId SimClickSound::registerSound(const QString &path)
{
    m_attempts.append(path);
    // 0 means refused; the counter moves only on success, so ids have no gaps.
    return m_playable.contains(path) ? m_nextId++ : 0;
}

void SimClickSound::play(SoundId id)
{
    ++m_plays;
    m_lastPlayed = id;
    m_trace.record(u"feedback"_s, { { u"type"_s, u"click"_s }, { u"sound"_s, static_cast<qint64>(id) } });
}

} // namespace tobrin::sim
