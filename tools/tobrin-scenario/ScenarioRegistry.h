#pragma once

#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <functional>

namespace tobrin::scenario {

class ScenarioContext;

// The named operations a scenario can use. Each source file of the runner registers its own at
// start-up with a static Registration, so adding calls never edits a central list.
class ScenarioRegistry {
public:
    // A call returns what it answers; it throws ScenarioError for arguments it cannot use.
    using Call = std::function<QJsonValue(ScenarioContext &, const QJsonObject &args)>;
    // A world field applies a value to the simulated system.
    using WorldField = std::function<void(ScenarioContext &, const QJsonValue &value)>;
    // An event step delivers one input event.
    using EventHandler = std::function<void(ScenarioContext &, const QJsonObject &event)>;

    static ScenarioRegistry &instance();

    void addCall(const QString &name, Call call) { m_calls.insert(name, std::move(call)); }
    void addWorldField(const QString &name, WorldField field) { m_world.insert(name, std::move(field)); }
    void setEventHandler(EventHandler handler) { m_event = std::move(handler); }

    const Call *call(const QString &name) const;
    const WorldField *worldField(const QString &name) const;
    const EventHandler *eventHandler() const { return m_event ? &m_event : nullptr; }

    struct Registration {
        explicit Registration(const std::function<void(ScenarioRegistry &)> &add) { add(instance()); }
    };

private:
    QHash<QString, Call> m_calls;
    QHash<QString, WorldField> m_world;
    EventHandler m_event;
};

} // namespace tobrin::scenario
