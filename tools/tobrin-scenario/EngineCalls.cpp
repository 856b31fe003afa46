// The scenario's key path: input events on the five roads, the world the decisions read, and the traces of the
// status line, the runtime log and the configurations handed to the executor.

#include "EngineCalls.h"

#include "ScenarioContext.h"
#include "ScenarioError.h"
#include "ScenarioProgram.h"
#include "ScenarioRegistry.h"
#include "Tobrin/model/ConfiguredActionJson.h"
#include "Tobrin/platform/OwnEventMarker.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace tobrin::scenario {

// The configuration goes into the trace in its stored form, through the same writer the
// configuredAction call uses, so both outputs can be compared directly.
void RecordingExecutor::execute(const ConfiguredAction &config)
{
    m_trace.record(
        u"execute"_s, { { u"action"_s, rawValue(config.action) }, { u"config"_s, writeConfiguredAction(config) } });
}

// The members are built from the simulated system's parts first; the body then links the log and
// the status line to the trace. The lambdas hold a reference to that trace, so the system must
// outlive this object.
Reports::Reports(sim::SimSystem &sys)
    : executor(sys.trace)
    , statusLine(sys.scheduler)
    , log(sys.clock, sys.scheduler, sys.dataFolder)
{
    log.setObserver([&trace = sys.trace](const QString &message) {
        trace.record(u"log"_s, { { u"text"_s, message } });
    });
    // The status line is both sender and context, so this connection ends with it and needs no
    // line in the destructor.
    QObject::connect(&statusLine, &StatusLine::textChanged, &statusLine, [&trace = sys.trace](const QString &info) {
        // A null string is traced as JSON null, while an empty but non-null string stays an empty
        // string, so the two can be told apart.
        trace.record(u"status"_s, { { u"text"_s, info.isNull() ? QJsonValue() : QJsonValue(info) } });
    });
}

// Takes the observer away before the members are destroyed, so nothing logged during their
// teardown reaches the trace.
Reports::~Reports() { log.setObserver({}); }

namespace {

bool requireBool(const QJsonValue &value, const QString &where)
{
    if (!value.isBool())
        throw ScenarioError { where + u" must be true or false"_s };
    return value.toBool();
}

// Reads a whole number with both limits included. A missing member or one of another type becomes
// NaN and throws, so callers test for presence first when a member is optional.
qint64 integerField(const QJsonObject &event, const QString &name, qint64 min, qint64 max)
{
    const QJsonValue v = event.value(name);
    const double d = v.toDouble(std::nan(""));
    if (!v.isDouble() || std::trunc(d) != d || d < static_cast<double>(min) || d > static_cast<double>(max))
        throw ScenarioError { u"event.%1 must be an integer from %2 to %3"_s.arg(name).arg(min).arg(max) };
    return static_cast<qint64>(d);
}

// Turns the event object into an InputEvent. Members left out keep the defaults of InputEvent, and
// the road matters only for whether the type may be missing.
InputEvent readEvent(const QJsonObject &object, InputRoad road)
{
    static const QStringList known { u"road"_s, u"type"_s, u"keyCode"_s, u"flags"_s, u"autorepeat"_s, u"userData"_s,
        u"subtype"_s, u"data1"_s, u"usagePage"_s, u"usage"_s, u"value"_s };
    for (const QString &key : object.keys()) {
        if (!known.contains(key))
            throw ScenarioError { u"event: unknown member \"%1\""_s.arg(key) };
    }
    constexpr qint64 uint32Max = 0xFFFFFFFFLL;
    constexpr qint64 int32Min = -0x80000000LL;
    InputEvent e;
    const QJsonValue type = object.value(u"type");
    // A type may be given by name or as a number. The number form also admits values that have no
    // name in inputEventTypeFromName.
    if (type.isString()) {
        const std::optional<InputEventType> named = inputEventTypeFromName(type.toString());
        if (!named)
            throw ScenarioError { u"event.type \"%1\" is unknown"_s.arg(type.toString()) };
        e.type = *named;
    } else if (!type.isUndefined()) {
        e.type = static_cast<InputEventType>(integerField(object, u"type"_s, 0, uint32Max));
    } else if (road != InputRoad::hidMonitor) {
        // Only an event on hidMonitor may come without a type; it then keeps the default one.
        throw ScenarioError { u"event.type is missing"_s };
    }
    if (object.contains(u"keyCode"))
        e.keyCode = static_cast<std::uint16_t>(integerField(object, u"keyCode"_s, 0, 0xFFFF));
    if (object.contains(u"flags"))
        e.flags = static_cast<std::uint64_t>(integerField(object, u"flags"_s, 0, 0xFFFFFFFFFFFFLL));
    // True and false are shorthand for 1 and 0. A number is stored as given, so values above 1 can
    // be tried too.
    if (object.value(u"autorepeat").isBool())
        e.autorepeat = object.value(u"autorepeat").toBool() ? 1 : 0;
    else if (object.contains(u"autorepeat"))
        e.autorepeat = integerField(object, u"autorepeat"_s, 0, uint32Max);
    // The marker's name stands for kOwnEventMarker, so a scenario need not know its number. This
    // test must come before the number branch, which would reject the string.
    if (object.value(u"userData") == QJsonValue(u"ownEventMarker"_s))
        e.userData = kOwnEventMarker;
    else if (object.contains(u"userData"))
        e.userData = integerField(object, u"userData"_s, -(1LL << 52), 1LL << 52);
    if (object.contains(u"subtype"))
        e.subtype = static_cast<std::int32_t>(integerField(object, u"subtype"_s, int32Min, 0x7FFFFFFF));
    // The range runs from the lowest signed to the highest unsigned 32-bit value, so a scenario
    // may write either form: both -1 and 4294967295 are accepted.
    if (object.contains(u"data1"))
        e.data1 = integerField(object, u"data1"_s, int32Min, uint32Max);
    if (object.contains(u"usagePage"))
        e.usagePage = static_cast<std::uint32_t>(integerField(object, u"usagePage"_s, 0, uint32Max));
    if (object.contains(u"usage"))
        e.usage = static_cast<std::uint32_t>(integerField(object, u"usage"_s, 0, uint32Max));
    if (object.contains(u"value"))
        e.value = integerField(object, u"value"_s, int32Min, uint32Max);
    return e;
}

// Reads the road first, because readEvent needs it to decide whether a type is required. The event
// is injected only once all its members have passed.
void deliverEvent(ScenarioContext &ctx, const QJsonObject &object)
{
    const QJsonValue roadName = object.value(u"road");
    const std::optional<InputRoad> road = inputRoadFromName(roadName.toString());
    // A road that is no string is rejected by its own test, whatever the lookup makes of the empty
    // text it is given.
    if (!roadName.isString() || !road)
        throw ScenarioError {
            u"event.road must be one of sessionTap, hidTap, hidMonitor, globalMonitor, localMonitor"_s
        };
    const InputEvent event = readEvent(object, *road);
    ctx.system.inputSources.inject(*road, event);
}

const ScenarioRegistry::Registration registration([](ScenarioRegistry &registry) {
    // Events have a single handler, unlike calls and world fields, which are added by name.
    registry.setEventHandler(deliverEvent);

    registry.addWorldField(u"programActive"_s, [](ScenarioContext &ctx, const QJsonValue &value) {
        ctx.system.applicationShell.setActive(requireBool(value, u"world.programActive"_s));
    });
    registry.addWorldField(u"studioWindowVisible"_s, [](ScenarioContext &ctx, const QJsonValue &value) {
        ctx.system.studioWindow.setStudioWindowVisible(requireBool(value, u"world.studioWindowVisible"_s));
    });
    registry.addWorldField(u"summonShortcutEnabled"_s, [](ScenarioContext &ctx, const QJsonValue &value) {
        ctx.system.studioWindow.setGlobalSummonShortcutEnabled(requireBool(value, u"world.summonShortcutEnabled"_s));
    });

    // Shows the given title on the status line with no input event involved. If the text changes,
    // the observer set up in Reports traces it.
    registry.addCall(u"recordTriggerDirectly"_s, [](ScenarioContext &ctx, const QJsonObject &args) -> QJsonValue {
        ctx.program().reports.statusLine.show(ScenarioContext::requireString(args, u"title"_s));
        return QJsonValue::Null;
    });
    registry.addCall(u"statusLine"_s, [](ScenarioContext &ctx, const QJsonObject &) -> QJsonValue {
        const QString &info = ctx.program().reports.statusLine.text();
        // Uses the same rule as the status trace: null for a null text, otherwise the string, even
        // when it is empty.
        return info.isNull() ? QJsonValue() : QJsonValue(info);
    });
});

} // namespace

} // namespace tobrin::scenario
