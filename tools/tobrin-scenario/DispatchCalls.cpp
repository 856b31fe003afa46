// The scenario's executor: the `execute` call, the world the executor reads (running applications, windows, the
// pasteboard) and the traces of what it asks of the system.

#include "DispatchCalls.h"

#include "EngineCalls.h"
#include "ScenarioContext.h"
#include "ScenarioError.h"
#include "ScenarioProgram.h"
#include "ScenarioRegistry.h"
#include "Tobrin/model/ConfiguredActionJson.h"

#include <QJsonArray>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace tobrin::scenario {

Dispatch::Dispatch(sim::SimSystem &system, ActionUsageTracker &usage, KeyPath &keyPath,
    const TestEnvironment &testEnvironment, ScriptLauncher &scripts, ScreenCapture &screenCapture)
    : target(system.workspace, system.windows, system.scheduler, system.processInfo)
    , keys(system.eventPoster, system.scheduler, testEnvironment, target)
    , executor(usage, keyPath.statusLine, testEnvironment, target, keys, system.pasteboard, system.scheduler,
          system.workspace, scripts, screenCapture,
          { system.actionsRingPanel, system.clipboardPanel, system.scratchpadPanel })
    , presses(keyPath.executor, executor)
    , m_usage(usage)
    , m_counted(usage.usageRecords())
{
    recordOperations(system.trace);
    keyPath.manager.setExecutor(&presses);
    ActionExecutor::setShared(&executor);
    m_usageConnection = QObject::connect(&usage, &ActionUsageTracker::usageRecordsChanged, [this, &system] {
        const ActionUsageRecords now = m_usage.usageRecords();
        for (const auto &[action, record] : now) {
            const auto before = m_counted.find(action);
            if (before == m_counted.end() || before->second.useCount != record.useCount)
                system.trace.record(u"usage"_s, { { u"action"_s, rawValue(action) }, { u"count"_s, record.useCount } });
        }
        m_counted = now;
    });
}

Dispatch::~Dispatch()
{
    QObject::disconnect(m_usageConnection);
    ActionExecutor::setShared(nullptr);
}

void Dispatch::recordOperations(sim::SimTrace &trace)
{
    ActionExecutor::Operations &ops = executor.operations();
    auto record = [&trace](const QString &name, QJsonArray args = {}) {
        trace.record(u"operation"_s, { { u"name"_s, name }, { u"args"_s, args } });
    };
    auto text = [](const std::optional<QString> &value) { return value ? QJsonValue(*value) : QJsonValue(); };
    auto simple = [record](const QString &name) { return [record, name] { record(name); }; };

    ops.sendSystemKey = [record](int key) { record(u"sendSystemKey"_s, { key }); };
    ops.executeMediaPlayPause = simple(u"executeMediaPlayPause"_s);
    ops.executeMediaNext = simple(u"executeMediaNext"_s);
    ops.executeMediaPrevious = simple(u"executeMediaPrevious"_s);
    ops.toggleMute = simple(u"toggleMute"_s);
    ops.adjustVolume = [record](int delta) { record(u"adjustVolume"_s, { delta }); };
    ops.adjustBrightness = [record](float delta) { record(u"adjustBrightness"_s, { static_cast<double>(delta) }); };
    ops.toggleMicrophoneMute = simple(u"toggleMicrophoneMute"_s);
    ops.simulateSecondaryClick = simple(u"simulateSecondaryClick"_s);
    ops.launchApp = [record](const QString &bundleId, const QString &path) {
        record(u"launchApp"_s, { bundleId, path });
    };
    ops.openURL = [record, text](const std::optional<QString> &url) { record(u"openURL"_s, { text(url) }); };
    ops.executeOpenApplication = [record](const ConfiguredAction &config) {
        record(u"executeOpenApplication"_s, { writeConfiguredAction(config) });
    };
    ops.triggerAIAssistant = simple(u"triggerAIAssistant"_s);
    ops.quickFlip
        = [record, text](const std::optional<QString> &companion) { record(u"quickFlip"_s, { text(companion) }); };
    ops.snapFrontWindow = [record](WindowSnapPosition position) {
        const QString names[] = { u"left"_s, u"right"_s, u"maximize"_s };
        record(u"snapFrontWindow"_s, { names[static_cast<int>(position)] });
    };
    ops.executeToggleFullscreen = simple(u"executeToggleFullscreen"_s);
    ops.executeMinimizeWindow = simple(u"executeMinimizeWindow"_s);
    ops.executeSystemSleep = simple(u"executeSystemSleep"_s);
    ops.executeDisplaySleep = simple(u"executeDisplaySleep"_s);
    ops.executeSystemShutDown = simple(u"executeSystemShutDown"_s);
    ops.executeSystemRestart = simple(u"executeSystemRestart"_s);
    ops.forceQuitFrontmostApplication = simple(u"forceQuitFrontmostApplication"_s);
    ops.executeForceQuit = [record](ForceQuitMode mode) { record(u"executeForceQuit"_s, { rawValue(mode) }); };
}

namespace {

void rejectUnknown(const QJsonObject &object, const QStringList &known, const QString &where)
{
    for (const QString &name : object.keys()) {
        if (!known.contains(name))
            throw ScenarioError { u"%1: unknown member \"%2\""_s.arg(where, name) };
    }
}

std::int64_t integerOf(const QJsonValue &value, const QString &where)
{
    const double d = value.toDouble(std::nan(""));
    if (!value.isDouble() || std::trunc(d) != d || std::abs(d) > 9007199254740992.0)
        throw ScenarioError { where + u" must be an integer"_s };
    return static_cast<std::int64_t>(d);
}

bool boolOf(const QJsonValue &value, const QString &where)
{
    if (!value.isBool())
        throw ScenarioError { where + u" must be true or false"_s };
    return value.toBool();
}

double numberOf(const QJsonValue &value, const QString &where)
{
    if (!value.isDouble())
        throw ScenarioError { where + u" must be a number"_s };
    return value.toDouble();
}

QJsonArray arrayOf(const QJsonValue &value, const QString &where)
{
    if (!value.isArray())
        throw ScenarioError { where + u" must be an array"_s };
    return value.toArray();
}

RunningApplication readApplication(const QJsonValue &value, const QString &where)
{
    if (!value.isObject())
        throw ScenarioError { where + u" must be an object"_s };
    const QJsonObject object = value.toObject();
    rejectUnknown(object, { u"bundleId"_s, u"pid"_s, u"policy"_s, u"hidden"_s, u"terminated"_s, u"name"_s }, where);
    RunningApplication app;
    const QJsonValue bundleId = object.value(u"bundleId");
    if (!bundleId.isString() && !bundleId.isNull())
        throw ScenarioError { where + u".bundleId must be a string or null"_s };
    app.bundleIdentifier = bundleId.toString();
    if (object.contains(u"pid"))
        app.processIdentifier = integerOf(object.value(u"pid"), where + u".pid"_s);
    if (object.contains(u"policy")) {
        const QString policy = object.value(u"policy").toString();
        if (policy == u"regular")
            app.activationPolicy = ActivationPolicy::regular;
        else if (policy == u"accessory")
            app.activationPolicy = ActivationPolicy::accessory;
        else if (policy == u"prohibited")
            app.activationPolicy = ActivationPolicy::prohibited;
        else
            throw ScenarioError { where + u".policy must be regular, accessory or prohibited"_s };
    }
    if (object.contains(u"hidden"))
        app.isHidden = boolOf(object.value(u"hidden"), where + u".hidden"_s);
    if (object.contains(u"terminated"))
        app.isTerminated = boolOf(object.value(u"terminated"), where + u".terminated"_s);
    if (object.contains(u"name"))
        app.localizedName = object.value(u"name").toString();
    return app;
}

WindowInfo readWindow(const QJsonValue &value, const QString &where)
{
    if (!value.isObject())
        throw ScenarioError { where + u" must be an object"_s };
    const QJsonObject object = value.toObject();
    rejectUnknown(object, { u"pid"_s, u"layer"_s, u"bounds"_s }, where);
    WindowInfo window;
    window.ownerProcessIdentifier = integerOf(object.value(u"pid"), where + u".pid"_s);
    // Left out or null: the system gave none, so the window cannot qualify.
    if (!object.value(u"layer").isUndefined() && !object.value(u"layer").isNull())
        window.layer = integerOf(object.value(u"layer"), where + u".layer"_s);
    const QJsonValue bounds = object.value(u"bounds");
    if (bounds.isObject()) {
        const QJsonObject b = bounds.toObject();
        rejectUnknown(b, { u"x"_s, u"y"_s, u"width"_s, u"height"_s }, where + u".bounds"_s);
        window.bounds = QRectF(numberOf(b.value(u"x"), where + u".bounds.x"_s),
            numberOf(b.value(u"y"), where + u".bounds.y"_s), numberOf(b.value(u"width"), where + u".bounds.width"_s),
            numberOf(b.value(u"height"), where + u".bounds.height"_s));
    } else if (!bounds.isUndefined() && !bounds.isNull()) {
        throw ScenarioError { where + u".bounds must be an object or null"_s };
    }
    return window;
}

QJsonValue execute(ScenarioContext &ctx, const QJsonObject &args)
{
    rejectUnknown(args, { u"record"_s }, u"execute"_s);
    QString error;
    const std::optional<ConfiguredAction> config
        = readConfiguredActionLenient(ScenarioContext::require(args, u"record"_s), &error);
    if (!config)
        throw ScenarioError { u"execute: the record is no configured action ("_s + error + u')' };
    ctx.program().dispatch.executor.execute(*config);
    return QJsonValue::Null;
}

const ScenarioRegistry::Registration registration([](ScenarioRegistry &registry) {
    registry.addCall(u"execute"_s, execute);

    registry.addWorldField(u"runningApps"_s, [](ScenarioContext &ctx, const QJsonValue &value) {
        QList<RunningApplication> apps;
        const QJsonArray list = arrayOf(value, u"world.runningApps"_s);
        for (qsizetype i = 0; i < list.size(); ++i)
            apps.append(readApplication(list.at(i), u"world.runningApps[%1]"_s.arg(i)));
        ctx.system.workspace.setRunningApplications(apps);
    });
    registry.addWorldField(u"windows"_s, [](ScenarioContext &ctx, const QJsonValue &value) {
        QList<WindowInfo> windows;
        const QJsonArray list = arrayOf(value, u"world.windows"_s);
        for (qsizetype i = 0; i < list.size(); ++i)
            windows.append(readWindow(list.at(i), u"world.windows[%1]"_s.arg(i)));
        ctx.system.windows.setWindows(windows);
    });
    registry.addWorldField(u"pasteboard"_s, [](ScenarioContext &ctx, const QJsonValue &value) {
        if (value.isString())
            ctx.system.pasteboard.copyFromOtherProgram(value.toString());
        else if (value.isNull())
            ctx.system.pasteboard.copyFromOtherProgram(std::nullopt);
        else
            throw ScenarioError { u"world.pasteboard must be a string or null"_s };
    });
});

} // namespace

} // namespace tobrin::scenario
