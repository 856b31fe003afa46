/*
 * Stands in for the system's event posting. Each post method checks its own switch first and, when
 * that is off, returns false with nothing stored or traced; otherwise it appends the event to its
 * own list and then writes a trace line. The switches are independent, so refusing one kind of
 * event leaves the others working.
 */
#include "Tobrin/platform/sim/SimEventPoster.h"

#include "Tobrin/platform/sim/SimTrace.h"

using namespace Qt::Literals::StringLiterals;

namespace tobrin::sim {

SimEventPoster::SimEventPoster(SimTrace &trace)
    : m_trace(trace)
{
}

bool SimEventPoster::postKeyboardEvent(const SyntheticKeyEvent &event)
{
    if (!m_canCreate)
        return false;
    m_posted.append(event);
    QJsonObject fields { { u"keyCode"_s, event.keyCode }, { u"down"_s, event.down },
        { u"flags"_s, static_cast<qint64>(event.flags) }, { u"marker"_s, event.userData.has_value() } };
    // The field is left out when there is no user data, so a value of 0 still shows, with marker
    // true.
    if (event.userData)
        fields.insert(u"userData"_s, static_cast<qint64>(*event.userData));
    m_trace.record(u"postKey"_s, fields);
    return true;
}

bool SimEventPoster::postSystemDefinedEvent(const SystemDefinedKeyEvent &event)
{
    if (!m_canCreateSystem)
        return false;
    m_postedSystem.append(event);
    // The bits of data1 above the low 16 give the key type, and low bits of exactly 0x0A00 count
    // as down: 0x00100A00 is traced as keyType 16, down true.
    m_trace.record(u"postSystemKey"_s,
        { { u"keyType"_s, static_cast<qint64>(event.data1 >> 16) }, { u"down"_s, (event.data1 & 0xFFFF) == 0x0A00 },
            { u"data1"_s, static_cast<qint64>(event.data1) }, { u"data2"_s, static_cast<qint64>(event.data2) },
            { u"flags"_s, static_cast<qint64>(event.modifierFlags) }, { u"subtype"_s, event.subtype },
            { u"timestamp"_s, event.timestamp } });
    return true;
}

bool SimEventPoster::postMouseEvent(const SyntheticMouseEvent &event)
{
    if (!m_canCreateMouse)
        return false;
    m_postedMouse.append(event);
    const QString type = event.type == MouseEventType::rightMouseDown ? u"rightMouseDown"_s : u"rightMouseUp"_s;
    m_trace.record(u"postMouse"_s,
        { { u"type"_s, type }, { u"x"_s, event.x }, { u"y"_s, event.y }, { u"button"_s, event.button } });
    return true;
}

} // namespace tobrin::sim
