// Scenario calls of the test check, the script runner and tool launcher, screen capture, the function-key mode and
// the Accessibility permission, and the world fields they read.

#include "ScenarioContext.h"
#include "ScenarioError.h"
#include "ScenarioProgram.h"
#include "ScenarioRegistry.h"

#include <QJsonArray>

using namespace Qt::Literals::StringLiterals;

namespace tobrin::scenario {

namespace {

// Connects scenario names to the program's system services: world fields mostly set what the
// simulated system will answer, and calls run the program's helpers and return what they say. The
// exception is testEnvironment, which sets a switch inside the engine. The readers at the top
// throw ScenarioError on a wrong value, before the helper it was meant for is called. Calls with
// nothing to report return JSON null.
bool requireBool(const QJsonValue &value, const QString &what)
{
    if (!value.isBool())
        throw ScenarioError { what + u" must be true or false"_s };
    return value.toBool();
}

// The enum type cannot be deduced from the arguments, so callers have to name it, as in
// requireCase<ScreenCaptureMode>. The text is kept in a variable because the error quotes it
// beside the argument's name.
template <class T> T requireCase(const QJsonObject &args, const QString &name)
{
    const QString text = ScenarioContext::requireString(args, name);
    const std::optional<T> value = fromRaw<T>(text);
    if (!value)
        throw ScenarioError { u"argument \"%1\": \"%2\" is not one of its cases"_s.arg(name, text) };
    return *value;
}

QStringList requireStrings(const QJsonObject &args, const QString &name)
{
    const QJsonValue value = ScenarioContext::require(args, name);
    // One message serves both failures, a value that is no array and an item that is no string. An
    // empty array is valid and gives an empty list; otherwise the order of the items is kept.
    const QString wrong = u"argument \"%1\" must be an array of strings"_s.arg(name);
    if (!value.isArray())
        throw ScenarioError { wrong };
    QStringList out;
    for (const QJsonValue &item : value.toArray()) {
        if (!item.isString())
            throw ScenarioError { wrong };
        out.append(item.toString());
    }
    return out;
}

const ScenarioRegistry::Registration registration([](ScenarioRegistry &registry) {
    // The test switch; true makes the program behave as under a test harness.
    registry.addWorldField(u"testEnvironment"_s, [](ScenarioContext &ctx, const QJsonValue &value) {
        ctx.program().engine.testEnvironment.setSuppressSystemPowerCommandsForTesting(
            requireBool(value, u"world.testEnvironment"_s));
    });
    // The global function-key preference: true dedicated, false standard, null never set.
    registry.addWorldField(u"fnState"_s, [](ScenarioContext &ctx, const QJsonValue &value) {
        // Null has to be sorted out before requireBool, which would throw on it. The preference
        // thus keeps three states, with "never set" apart from false.
        ctx.system.fnKeyPreference.setValue(
            value.isNull() ? std::nullopt : std::optional<bool>(requireBool(value, u"world.fnState"_s)));
    });
    registry.addWorldField(u"accessibilityTrusted"_s, [](ScenarioContext &ctx, const QJsonValue &value) {
        // Sets the simulated system's side of the permission; the calls further down go through
        // the program's helper.
        ctx.system.accessibility.setTrusted(requireBool(value, u"world.accessibilityTrusted"_s));
    });
    // The user's Desktop folder; null when it cannot be determined.
    registry.addWorldField(u"desktopFolder"_s, [](ScenarioContext &ctx, const QJsonValue &value) {
        // Types other than string and null are stopped here, since toString would turn them into
        // an empty path.
        if (!value.isNull() && !value.isString())
            throw ScenarioError { u"world.desktopFolder must be a path or null"_s };
        ctx.system.userFolders.setDesktop(value.isNull() ? std::nullopt : std::optional<QString>(value.toString()));
    });

    registry.addCall(u"isRunningInTestEnvironment"_s, [](ScenarioContext &ctx, const QJsonObject &) -> QJsonValue {
        return ctx.program().engine.testEnvironment.isRunningInTestEnvironment();
    });
    registry.addCall(u"runAppleScript"_s, [](ScenarioContext &ctx, const QJsonObject &args) -> QJsonValue {
        ctx.program().engine.scriptLauncher.runAppleScript(ScenarioContext::requireString(args, u"source"_s));
        // Empty braces make a default QJsonValue, which is null: the call reports no outcome of
        // the script.
        return {};
    });
    registry.addCall(u"launchTool"_s, [](ScenarioContext &ctx, const QJsonObject &args) -> QJsonValue {
        // "args" has to be given even for a tool that takes none, as an empty array, because
        // requireStrings accepts nothing but an array.
        ctx.program().engine.scriptLauncher.launchTool(
            ScenarioContext::requireString(args, u"path"_s), requireStrings(args, u"args"_s));
        return {};
    });
    registry.addCall(u"screenCapture"_s, [](ScenarioContext &ctx, const QJsonObject &args) -> QJsonValue {
        // Both arguments are converted before the capture starts, so a wrong mode or destination
        // means that nothing is captured.
        ctx.program().engine.screenCapture.executeScreenCapture(requireCase<ScreenCaptureMode>(args, u"mode"_s),
            requireCase<ScreenCaptureDestination>(args, u"destination"_s));
        return {};
    });

    registry.addCall(u"readFnKeyMode"_s, [](ScenarioContext &ctx, const QJsonObject &) -> QJsonValue {
        return ctx.program().fnKeyModeHelper().readCurrentState();
    });
    registry.addCall(u"restoreFnKeyDefaults"_s, [](ScenarioContext &ctx, const QJsonObject &) -> QJsonValue {
        FnKeyModeHelper &helper = ctx.program().fnKeyModeHelper();
        // The mode is asked for after the reset, so the scenario gets the state the helper then
        // holds, not an echo of the request.
        helper.restoreAppleDefaults();
        return helper.isDedicatedKeyMode();
    });
    registry.addCall(u"setDedicatedKeyMode"_s, [](ScenarioContext &ctx, const QJsonObject &args) -> QJsonValue {
        FnKeyModeHelper &helper = ctx.program().fnKeyModeHelper();
        // The quotes are part of the text passed in, so the error reads: "dedicated" must be true
        // or false. As above, the answer is the helper's mode after the change, which need not be
        // assumed equal to the argument.
        helper.setDedicatedKeyMode(requireBool(ScenarioContext::require(args, u"dedicated"_s), u"\"dedicated\""_s));
        return helper.isDedicatedKeyMode();
    });

    registry.addCall(u"isProcessTrusted"_s, [](ScenarioContext &ctx, const QJsonObject &) -> QJsonValue {
        return ctx.program().accessibilityHelper.isProcessTrusted();
    });
    registry.addCall(u"requestAccessibilityPermission"_s, [](ScenarioContext &ctx, const QJsonObject &) -> QJsonValue {
        // Returns null and not the user's decision; a scenario asks isProcessTrusted for the state
        // of the permission.
        ctx.program().accessibilityHelper.requestPermission();
        return {};
    });
    registry.addCall(u"openAccessibilitySettings"_s, [](ScenarioContext &ctx, const QJsonObject &) -> QJsonValue {
        ctx.program().accessibilityHelper.openAccessibilitySettings();
        return {};
    });
});

} // namespace

} // namespace tobrin::scenario
