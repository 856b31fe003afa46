// The scenario's system keys, applications, web pages, AI assistant and quick app flip: the real operations in the
// executor, the world they read (pointer, screens, display brightness, script answers, application activations)
// and the calls that reach them directly.

#include "ScenarioContext.h"
#include "ScenarioError.h"
#include "ScenarioProgram.h"
#include "ScenarioRegistry.h"

#include <QJsonArray>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace tobrin::scenario {

namespace {

// Turns a scenario's JSON into the state of the simulated system and into direct calls on the
// program's engine. Small readers check each value and throw ScenarioError with its path, such as
// "world.screens[1].frame". World fields write to the system; the two calls reach the app launcher
// and the quick flip manager instead. Order matters between some fields: activateApp and quitApp
// can only name an application that the workspace already lists as running.
double numberOf(const QJsonObject &object, const QString &name, const QString &where)
{
    const QJsonValue value = object.value(name);
    // A missing member reads as an undefined value, which is no number either, so absence and a
    // wrong type give the same error.
    if (!value.isDouble() || !std::isfinite(value.toDouble()))
        throw ScenarioError { u"%1.%2 must be a number"_s.arg(where, name) };
    return value.toDouble();
}

QJsonObject objectOf(const QJsonValue &value, const QStringList &members, const QString &where)
{
    if (!value.isObject())
        throw ScenarioError { where + u" must be an object"_s };
    const QJsonObject object = value.toObject();
    // Refuses members outside the list, so a misspelt "widht" is reported instead of ignored. It
    // does not demand the listed ones; that falls to whoever reads them, as numberOf does by
    // throwing on an absent value.
    for (const QString &name : object.keys()) {
        if (!members.contains(name))
            throw ScenarioError { u"%1: unknown member \"%2\""_s.arg(where, name) };
    }
    return object;
}

QRectF rectOf(const QJsonValue &value, const QString &where)
{
    const QJsonObject object = objectOf(value, { u"x"_s, u"y"_s, u"width"_s, u"height"_s }, where);
    // Braced initialisation evaluates from left to right, so with several wrong members the error
    // names the first in the order x, y, width, height.
    return { numberOf(object, u"x"_s, where), numberOf(object, u"y"_s, where), numberOf(object, u"width"_s, where),
        numberOf(object, u"height"_s, where) };
}

// A running application named by its process identifier (a number) or its bundle identifier (a string).
RunningApplication runningApplication(ScenarioContext &ctx, const QJsonValue &value, const QString &where)
{
    const QList<RunningApplication> running = ctx.system.workspace.runningApplications();
    // The first match wins, so a bundle identifier shared by two running copies picks the earlier
    // in the list, and a process identifier is needed to name the other.
    for (const RunningApplication &app : running) {
        // A number with a fraction, such as 12.5, makes toInteger return its fallback of -1 and so
        // is not rounded to process 12. A value that is neither string nor number matches nothing
        // and ends in the error below.
        if (value.isString() ? app.bundleIdentifier == value.toString()
                             : value.isDouble() && app.processIdentifier == value.toInteger(-1))
            return app;
    }
    throw ScenarioError { where + u" names no application of world.runningApps (give its pid or bundle identifier)"_s };
}

QJsonValue describe(const std::optional<RunningApplication> &app)
{
    if (!app)
        return QJsonValue::Null;
    return QJsonObject { { u"bundleId"_s, app->bundleIdentifier },
        { u"pid"_s, static_cast<qint64>(app->processIdentifier) }, { u"name"_s, app->localizedName } };
}

std::optional<QString> optionalString(const QJsonObject &args, const QString &name)
{
    const QJsonValue value = args.value(name);
    // A missing argument and an explicit null mean the same, no value. A string is passed on as it
    // is, even when empty.
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    if (!value.isString())
        throw ScenarioError { u"argument \"%1\" must be a string or null"_s.arg(name) };
    return value.toString();
}

const ScenarioRegistry::Registration registration([](ScenarioRegistry &registry) {
    registry.addWorldField(u"pointer"_s, [](ScenarioContext &ctx, const QJsonValue &value) {
        const QJsonObject at = objectOf(value, { u"x"_s, u"y"_s }, u"world.pointer"_s);
        ctx.system.pointer.setLocation(
            QPointF(numberOf(at, u"x"_s, u"world.pointer"_s), numberOf(at, u"y"_s, u"world.pointer"_s)));
    });
    registry.addWorldField(u"screens"_s, [](ScenarioContext &ctx, const QJsonValue &value) {
        if (!value.isArray())
            throw ScenarioError { u"world.screens must be an array"_s };
        // The list is filled completely before setScreens is called, so an error in a later entry
        // leaves the earlier screens in place. An empty array passes and sets a list without
        // screens.
        QList<ScreenInfo> screens;
        const QJsonArray list = value.toArray();
        for (qsizetype i = 0; i < list.size(); ++i) {
            const QString where = u"world.screens[%1]"_s.arg(i);
            const QJsonObject screen = objectOf(list.at(i), { u"frame"_s, u"visibleFrame"_s }, where);
            const QRectF frame = rectOf(screen.value(u"frame"), where + u".frame"_s);
            // A screen given without visibleFrame uses its whole frame: 1440 by 900 is then
            // visible in full. An explicit null counts as present and is refused by rectOf, and a
            // missing frame is refused there too.
            screens.append({ frame,
                screen.contains(u"visibleFrame") ? rectOf(screen.value(u"visibleFrame"), where + u".visibleFrame"_s)
                                                 : frame });
        }
        ctx.system.screens.setScreens(screens);
    });
    registry.addWorldField(u"displayBrightness"_s, [](ScenarioContext &ctx, const QJsonValue &value) {
        // Null means that there is no brightness level at all, which is different from 0, a
        // display at its darkest. Both ends of the range are accepted.
        if (value.isNull())
            ctx.system.displayBrightness.setLevel(std::nullopt);
        else if (value.isDouble() && value.toDouble() >= 0.0 && value.toDouble() <= 1.0)
            ctx.system.displayBrightness.setLevel(value.toDouble());
        else
            throw ScenarioError { u"world.displayBrightness must be a number from 0 to 1, or null"_s };
    });
    registry.addWorldField(u"scriptResult"_s, [](ScenarioContext &ctx, const QJsonValue &value) {
        // Checked first because toString would quietly turn a number or an object into an empty
        // string.
        if (!value.isString() && !value.isNull())
            throw ScenarioError { u"world.scriptResult must be a string or null"_s };
        ctx.system.scripts.setStringResult(value.isNull() ? std::nullopt : std::optional<QString>(value.toString()));
    });
    registry.addWorldField(u"scriptsCompile"_s, [](ScenarioContext &ctx, const QJsonValue &value) {
        if (!value.isBool())
            throw ScenarioError { u"world.scriptsCompile must be true or false"_s };
        // The sense is reversed: the scenario says whether scripts compile, the simulated system
        // whether they fail, so true here sets false there.
        ctx.system.scripts.setScriptsFail(!value.toBool());
    });
    registry.addWorldField(u"activateApp"_s, [](ScenarioContext &ctx, const QJsonValue &value) {
        ctx.system.workspace.setFrontmostApplication(runningApplication(ctx, value, u"world.activateApp"_s));
    });
    registry.addWorldField(u"quitApp"_s, [](ScenarioContext &ctx, const QJsonValue &value) {
        const RunningApplication gone = runningApplication(ctx, value, u"world.quitApp"_s);
        // Works on a copy of the list and puts the whole list back. The application stays in it,
        // marked as terminated, and the comparison by process identifier spares other copies with
        // the same bundle identifier.
        QList<RunningApplication> running = ctx.system.workspace.runningApplications();
        for (RunningApplication &app : running) {
            if (app.processIdentifier == gone.processIdentifier)
                app.isTerminated = true;
        }
        ctx.system.workspace.setRunningApplications(running);
    });
    registry.addWorldField(u"installedApps"_s, [](ScenarioContext &ctx, const QJsonValue &value) {
        if (!value.isObject())
            throw ScenarioError { u"world.installedApps must be an object"_s };
        const QJsonObject apps = value.toObject();
        // Each entry is stored as soon as it has been checked, so those before a wrong one remain
        // set when the error is thrown. The key is handed to the workspace as the application's
        // identifier, the path as a file URL.
        for (auto it = apps.begin(); it != apps.end(); ++it) {
            if (!it.value().isString() || !it.value().toString().startsWith(u'/'))
                throw ScenarioError { u"world.installedApps.%1 must be an absolute path"_s.arg(it.key()) };
            ctx.system.workspace.setApplicationURL(it.key(), QUrl::fromLocalFile(it.value().toString()));
        }
    });
    registry.addWorldField(u"existingFiles"_s, [](ScenarioContext &ctx, const QJsonValue &value) {
        const QString wrong = u"world.existingFiles must be an array of absolute paths"_s;
        if (!value.isArray())
            throw ScenarioError { wrong };
        // As with installedApps, paths are added one by one, and those ahead of a wrong entry have
        // already been added when it throws.
        for (const QJsonValue &path : value.toArray()) {
            if (!path.isString() || !path.toString().startsWith(u'/'))
                throw ScenarioError { wrong };
            ctx.system.userFolders.addFile(path.toString());
        }
    });

    registry.addCall(u"openApplication"_s, [](ScenarioContext &ctx, const QJsonObject &args) -> QJsonValue {
        // All three arguments are optional, so without this check a misspelt name would be dropped
        // and the launcher would run without the value.
        for (const QString &name : args.keys()) {
            if (name != u"bundleId" && name != u"path" && name != u"name")
                throw ScenarioError { u"openApplication: unknown argument \"%1\""_s.arg(name) };
        }
        ConfiguredActionFields fields;
        fields.action = KeyAction::openApplication;
        fields.customAppBundleId = optionalString(args, u"bundleId"_s);
        fields.customAppPath = optionalString(args, u"path"_s);
        fields.customAppName = optionalString(args, u"name"_s);
        // Goes straight to the launcher with an action made on the spot, so no key press or key
        // assignment is involved.
        ctx.program().engine.appLauncher.executeOpenApplication(ConfiguredAction(fields));
        return QJsonValue::Null;
    });
    registry.addCall(u"quickFlipState"_s, [](ScenarioContext &ctx, const QJsonObject &) -> QJsonValue {
        const AppQuickFlipManager *manager = ctx.program().engine.quickFlip.existingManager();
        // Null for the whole answer means that no manager exists yet. Once there is one, the
        // answer is an object, and either of its members can be null by itself when the manager
        // has no such application.
        if (!manager)
            return QJsonValue::Null;
        return QJsonObject { { u"currentApp"_s, describe(manager->currentApp()) },
            { u"previousApp"_s, describe(manager->previousApp()) } };
    });
});

} // namespace

} // namespace tobrin::scenario
