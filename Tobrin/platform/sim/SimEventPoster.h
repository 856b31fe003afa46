#pragma once

#include "Tobrin/platform/EventPoster.h"

#include <QList>

namespace tobrin::sim {

class SimTrace;

// Keeps every keyboard event posted, in order, and records each as kind "postKey" (keyCode, down, flags, marker:
// whether user data was written, and userData when it was). System-defined keys are recorded as kind
// "postSystemKey" (keyType, down, data1, data2, flags, subtype, timestamp) and mouse events as kind "postMouse"
// (type "rightMouseDown"/"rightMouseUp", x, y, button). Tests can make event creation fail.
class SimEventPoster : public EventPoster {
public:
    explicit SimEventPoster(SimTrace &trace);

    bool canCreateKeyboardEvents() const override { return m_canCreate; }
    bool postKeyboardEvent(const SyntheticKeyEvent &event) override;
    bool postSystemDefinedEvent(const SystemDefinedKeyEvent &event) override;
    bool canCreateMouseEvents() const override { return m_canCreateMouse; }
    bool postMouseEvent(const SyntheticMouseEvent &event) override;

    void setCanCreateKeyboardEvents(bool canCreate) { m_canCreate = canCreate; }
    const QList<SyntheticKeyEvent> &postedKeyEvents() const { return m_posted; }
    // Makes system-defined events fail to be made.
    void setCanCreateSystemEvents(bool canCreate) { m_canCreateSystem = canCreate; }
    const QList<SystemDefinedKeyEvent> &postedSystemEvents() const { return m_postedSystem; }
    void setCanCreateMouseEvents(bool canCreate) { m_canCreateMouse = canCreate; }
    const QList<SyntheticMouseEvent> &postedMouseEvents() const { return m_postedMouse; }

private:
    SimTrace &m_trace;
    bool m_canCreate = true;
    QList<SyntheticKeyEvent> m_posted;
    bool m_canCreateSystem = true;
    QList<SystemDefinedKeyEvent> m_postedSystem;
    bool m_canCreateMouse = true;
    QList<SyntheticMouseEvent> m_postedMouse;
};

} // namespace tobrin::sim
