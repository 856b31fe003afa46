// Scenario calls that start and stop the event taps and read how the manager stands with the Accessibility
// permission. The roads themselves are traced by the simulated input sources (kind "roads").

#include "ScenarioContext.h"
#include "ScenarioProgram.h"
#include "ScenarioRegistry.h"

using namespace Qt::Literals::StringLiterals;

namespace tobrin::scenario {

namespace {

QJsonValue tapState(const EventTapManager &manager)
{
    return QJsonObject { { u"isRunning"_s, manager.isRunning() },
        { u"hasAccessibilityPermission"_s, manager.hasAccessibilityPermission() },
        { u"monitoringPermission"_s, manager.isMonitoringPermission() } };
}

const ScenarioRegistry::Registration registration([](ScenarioRegistry &registry) {
    registry.addCall(u"start"_s, [](ScenarioContext &ctx, const QJsonObject &) -> QJsonValue {
        EventTapManager &manager = ctx.program().engine.eventTap;
        manager.start();
        return tapState(manager);
    });
    registry.addCall(u"stop"_s, [](ScenarioContext &ctx, const QJsonObject &) -> QJsonValue {
        EventTapManager &manager = ctx.program().engine.eventTap;
        manager.stop();
        return tapState(manager);
    });
    registry.addCall(u"tapState"_s, [](ScenarioContext &ctx, const QJsonObject &) -> QJsonValue {
        return tapState(ctx.program().engine.eventTap);
    });
});

} // namespace

} // namespace tobrin::scenario
