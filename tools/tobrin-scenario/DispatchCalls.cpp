// The scenario's executor: the `execute` call, the world the executor reads (running applications, windows, the
// pasteboard) and the traces of what it asks of the system.

#include "DispatchCalls.h"

#include "ScenarioContext.h"
#include "ScenarioError.h"
#include "ScenarioProgram.h"
#include "ScenarioRegistry.h"
#include "Tobrin/engine/Engine.h"
#include "Tobrin/model/ConfiguredActionJson.h"

#include <QJsonArray>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace tobrin::scenario {

// Puts presses between the event tap and the engine's executor, and traces each rise in use. The
// usage records are copied at construction, so uses counted before this object existed are the
// baseline and produce no trace.
Dispatch::Dispatch(sim::SimSystem &system, ActionUsageTracker &usage, ActionExecuting &recorder, Engine &engine)
    : presses(recorder, engine.executor)
    , m_engine(engine)
    , m_usage(usage)
    , m_counted(usage.usageRecords())
{
    // The tap now refers to a member of this object. That is why Dispatch cannot be copied, and
    // why the destructor has to give the tap another executor before presses goes away.
    engine.eventTap.setExecutor(&presses);
    // The signal's arguments are not used here, so the handler finds the changed actions by
    // comparing all records with the last copy. Dispatch is no QObject, so the tracker serves as
    // the connection's context. The connection would therefore outlive this object, whose pointer
    // the lambda holds, if the destructor did not cut it.
    m_usageConnection = QObject::connect(&usage, &ActionUsageTracker::usageRecordsChanged, &usage, [this, &system] {
        const ActionUsageRecords now = m_usage.usageRecords();
        for (const auto &[action, record] : now) {
            const auto before = m_counted.find(action);
            if (before == m_counted.end() || before->second.useCount != record.useCount)
                system.trace.record(u"usage"_s, { { u"action"_s, rawValue(action) }, { u"count"_s, record.useCount } });
        }
        // Replacing the copy after the comparison makes each new count appear once: a change from
        // 2 to 3 traces count 3, and a further signal with 3 still in place traces nothing. An
        // action missing from the new records drops out of the copy too, so it counts as new if it
        // returns.
        m_counted = now;
    });
}

// Undoes both links the constructor made. The engine and the tracker are held by reference, so
// both must still exist at this point.
Dispatch::~Dispatch()
{
    QObject::disconnect(m_usageConnection);
    // The tap gets the engine's own executor back, without the recorder in between.
    m_engine.eventTap.setExecutor(&m_engine.executor);
}

namespace {

// Throws at the first member not in the list, so a misspelt optional member is reported rather
// than silently ignored. The place passed in starts the message, as in "world.windows[0]: unknown
// member".
void rejectUnknown(const QJsonObject &object, const QStringList &known, const QString &where)
{
    for (const QString &name : object.keys()) {
        if (!known.contains(name))
            throw ScenarioError { u"%1: unknown member \"%2\""_s.arg(where, name) };
    }
}

// Accepts a JSON number with no fractional part: 3.0 passes as 3, while 3.5, a string and a
// missing member throw.
std::int64_t integerOf(const QJsonValue &value, const QString &where)
{
    const double d = value.toDouble(std::nan(""));
    // A value that is not a number became NaN above. The limit is 2 to the power 53, beyond which
    // a double no longer holds every integer exactly; it also keeps the cast below within the
    // range of 64 bits.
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

// A missing member arrives as undefined, which is no number and throws. A window's bounds object
// must therefore give all four of its numbers.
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

// Builds one application from its JSON object. Only bundleId is required; other members left out
// keep the defaults of RunningApplication.
RunningApplication readApplication(const QJsonValue &value, const QString &where)
{
    if (!value.isObject())
        throw ScenarioError { where + u" must be an object"_s };
    const QJsonObject object = value.toObject();
    rejectUnknown(object, { u"bundleId"_s, u"pid"_s, u"policy"_s, u"hidden"_s, u"terminated"_s, u"name"_s }, where);
    RunningApplication app;
    const QJsonValue bundleId = object.value(u"bundleId");
    // Null has to be written out for an application without an identifier. A missing member is
    // undefined, not null, and is rejected here.
    if (!bundleId.isString() && !bundleId.isNull())
        throw ScenarioError { where + u".bundleId must be a string or null"_s };
    app.bundleIdentifier = bundleId.toString();
    if (object.contains(u"pid"))
        app.processIdentifier = integerOf(object.value(u"pid"), where + u".pid"_s);
    if (object.contains(u"policy")) {
        // A policy that is not a string turns into an empty string, matches none of the three
        // names and ends in the same error as an unknown name.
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

// Builds one window from its JSON object. The pid is required, since integerOf throws on a missing
// value, while layer and bounds may be left out or null.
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
    // An object sets the rectangle, a missing or null value leaves it as WindowInfo has it, and
    // anything else throws.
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

// Runs one configuration on the engine's executor directly, not through Presses, so the recorder
// is not called on this path. A record that cannot be read stops the call with an error that
// carries the reader's reason.
QJsonValue execute(ScenarioContext &ctx, const QJsonObject &args)
{
    rejectUnknown(args, { u"record"_s }, u"execute"_s);
    QString error;
    const std::optional<ConfiguredAction> config
        = readConfiguredActionLenient(ScenarioContext::require(args, u"record"_s), &error);
    if (!config)
        throw ScenarioError { u"execute: the record is no configured action ("_s + error + u')' };
    ctx.program().engine.executor.execute(*config);
    return QJsonValue::Null;
}

// Built during static initialisation, so this file's call and world fields need no mention by name
// elsewhere in the code here.
const ScenarioRegistry::Registration registration([](ScenarioRegistry &registry) {
    registry.addCall(u"execute"_s, execute);

    registry.addWorldField(u"runningApps"_s, [](ScenarioContext &ctx, const QJsonValue &value) {
        QList<RunningApplication> apps;
        const QJsonArray list = arrayOf(value, u"world.runningApps"_s);
        // The index goes into the place named in errors, such as world.runningApps[1].pid. The
        // list is handed over only after every entry has been read, so one bad entry leaves the
        // workspace as it was.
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
    // Takes three forms: plain text, null for no text, or an object with text and its concealed
    // mark. The size check on the object rules out further members, since the two tests before it
    // already prove that both expected ones are there.
    registry.addWorldField(u"pasteboard"_s, [](ScenarioContext &ctx, const QJsonValue &value) {
        if (value.isString())
            ctx.system.pasteboard.copyFromOtherProgram(value.toString());
        else if (value.isNull())
            ctx.system.pasteboard.copyFromOtherProgram(std::nullopt);
        else if (value.isObject() && value[u"text"_s].isString() && value[u"concealed"_s].isBool()
            && value.toObject().size() == 2)
            // As a password manager copies: the text, marked as concealed or not.
            ctx.system.pasteboard.copyFromOtherProgram(value[u"text"_s].toString(), value[u"concealed"_s].toBool());
        else
            throw ScenarioError {
                u"world.pasteboard must be a string, null or {\"text\": string, \"concealed\": bool}"_s
            };
    });
    // Zero is allowed and a negative number is not. Null is passed on as no value, which differs
    // from a delay of 0.
    registry.addWorldField(u"pasteboardAnswersAfter"_s, [](ScenarioContext &ctx, const QJsonValue &value) {
        if (value.isNull())
            ctx.system.pasteboard.setOtherProgramsAnswerAfter(std::nullopt);
        else if (value.isDouble() && value.toDouble() >= 0)
            ctx.system.pasteboard.setOtherProgramsAnswerAfter(value.toDouble());
        else
            throw ScenarioError { u"world.pasteboardAnswersAfter must be a number of seconds or null"_s };
    });
});

} // namespace

} // namespace tobrin::scenario
