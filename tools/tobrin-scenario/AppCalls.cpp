// The application layer in scenarios: the launch sequence on the simulated shell, reopening, URLs, closing the
// studio window, quitting, the menu-bar menu, and the battery reader, with world fields for the open-at-login
// registry and the power sources.

#include "AppCalls.h"

#include "ScenarioError.h"
#include "ScenarioProgram.h"
#include "ScenarioRegistry.h"

#include <QJsonArray>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace tobrin::scenario {

namespace {

// Joins the program's application layer to the simulated shell and offers it to scenarios as calls
// and world fields. The layer is made on first use by Program::app() and registers its delegate
// with the shell, so each call that drives the shell asks for app() first, even where it ignores
// the result. World fields change only the simulated system and do not create the layer. Bad input
// is reported by throwing ScenarioError. The title below is shared by the shell's studio scene and
// the window that launch() adds, so both have to use this constant.
const QString kStudioTitle = u"Tobrin — MacBook Air Keyboard Studio"_s;

} // namespace

// The members are built in the order the struct declares them, which matters here: the delegate
// and the menu are both given backgroundMode, so it has to be declared before them. Moving it down
// in the struct would hand them an object that is not yet constructed.
AppLayer::AppLayer(ScenarioContext &context)
    : backgroundMode(context.system.applicationShell, context.system.settings, context.system.loginItems,
        context.system.scripts, context.system.processInfo, context.system.clock, context.system.scheduler,
        context.program().reports.log)
    , delegate(context.system.applicationShell, context.system.scheduler, backgroundMode,
          context.program().engine.eventTap, context.program().fnKeyModeHelper(), context.program().reports.log)
    , menu(backgroundMode, context.program().keyProfile, context.program().fnKeyModeHelper(),
          context.program().accessibilityHelper, context.system.applicationShell)
    , battery(context.system.powerSource, context.system.scheduler)
    , shell(context.system.applicationShell)
{
    context.system.applicationShell.setStudioSceneTitle(kStudioTitle);
    // Done in the body, when the members are complete, so the shell cannot call a delegate that is
    // half built.
    context.system.applicationShell.setDelegate(&delegate);
}

// The shell belongs to the simulated system, not to this layer. The destructor body runs before
// the members are destroyed, so the shell lets go of the delegate while it still exists.
AppLayer::~AppLayer() { shell.setDelegate(nullptr); }

AppLayer &ScenarioContext::Program::app()
{
    // Later calls get the same layer, so state such as the delegate's launch result carries over
    // from one scenario call to the next.
    if (!appLayer)
        appLayer = std::make_unique<AppLayer>(context);
    return *appLayer;
}

namespace {

QJsonObject menuItemJson(const MenuItem &item)
{
    // Indexed by the numeric value of MenuItem::Kind, so the names must stand in the order of the
    // enum. A new kind needs its name here at the same position, as at() does not accept an index
    // past the end.
    static const QStringList kinds { u"command"_s, u"toggle"_s, u"submenu"_s, u"separator"_s };
    QJsonObject out { { u"kind"_s, kinds.at(static_cast<int>(item.kind)) } };
    // A separator is written with its kind alone.
    if (item.kind == MenuItem::Kind::separator)
        return out;
    out.insert(u"id"_s, item.id);
    out.insert(u"text"_s, item.text);
    out.insert(u"checked"_s, item.checked);
    out.insert(u"enabled"_s, item.enabled);
    out.insert(u"visible"_s, item.visible);
    // Submenus are written by recursion to whatever depth they have. An item without children has
    // no "children" key rather than an empty array.
    if (!item.children.isEmpty()) {
        QJsonArray children;
        for (const MenuItem &child : item.children)
            children.append(menuItemJson(child));
        out.insert(u"children"_s, children);
    }
    return out;
}

QStringList stringList(const QJsonValue &value, const QString &where)
{
    // One entry of another type refuses the whole list. The caller's text in "where" opens the
    // message, so the error names the field at fault.
    if (!value.isArray())
        throw ScenarioError { where + u" must be an array of strings"_s };
    QStringList out;
    for (const QJsonValue &v : value.toArray()) {
        if (!v.isString())
            throw ScenarioError { where + u" must be an array of strings"_s };
        out.append(v.toString());
    }
    return out;
}

QJsonValue launch(ScenarioContext &ctx, const QJsonObject &args)
{
    // Made before finishLaunching() below, so that the delegate is in place when the shell reports
    // the launch.
    AppLayer &app = ctx.program().app();
    const QStringList arguments
        = args.contains(u"arguments") ? stringList(args.value(u"arguments"), u"arguments"_s) : QStringList {};
    const QJsonValue uptime = args.value(u"uptime");
    // A missing uptime is fine and leaves the clock alone; 0 is allowed, a negative number or
    // another type is not. Both arguments are checked before the simulated process, clock or
    // windows are changed.
    if (!uptime.isUndefined() && (!uptime.isDouble() || !std::isfinite(uptime.toDouble()) || uptime.toDouble() < 0))
        throw ScenarioError { u"argument \"uptime\" must be a number of seconds"_s };
    sim::SimApplicationShell &shell = ctx.system.applicationShell;
    // The bundle path goes first, in the place where a process finds its own path, so the scenario
    // lists only the arguments after it.
    ctx.system.processInfo.setArguments(QStringList { ctx.system.processInfo.bundlePath() } + arguments);
    // The clock takes the uptime at virtual time zero, while the scenario gives the uptime as of
    // now. With an uptime of 30 and a virtual time of 5 it is set to 25, which makes 30 at this
    // moment.
    if (uptime.isDouble())
        ctx.system.clock.setUptimeAtZero(uptime.toDouble() - ctx.system.clock.virtualTime());
    // The studio scene makes its window at start, unshown; the launch decides whether it comes up.
    shell.addWindow(kStudioTitle);
    shell.finishLaunching();
    return QJsonObject { { u"wasStartup"_s, app.delegate.isStartupLaunch() } };
}

QJsonValue closeStudioWindow(ScenarioContext &ctx, const QJsonObject &)
{
    AppLayer &app = ctx.program().app();
    sim::SimApplicationShell &shell = ctx.system.applicationShell;
    // The manager's own main window comes first. If it knows of none, the first window in the
    // shell's list that is not a panel is taken; the test on target keeps later windows from
    // replacing it.
    std::optional<ApplicationShell::WindowId> target = app.backgroundMode.mainWindow();
    for (const ApplicationShell::Window &w : shell.windows()) {
        if (!target && !w.isPanel)
            target = w.id;
    }
    if (!target)
        throw ScenarioError { u"there is no studio window to close"_s };
    return shell.userClosesWindow(*target);
}

void setPowerSources(ScenarioContext &ctx, const QJsonValue &value)
{
    // Null and [] differ: null sets no list at all, [] a list with no sources in it.
    if (value.isNull()) {
        ctx.system.powerSource.setSources(std::nullopt);
        return;
    }
    if (!value.isArray())
        throw ScenarioError { u"world.powerSources must be null or an array of objects and nulls"_s };
    QList<PowerSource::Description> sources;
    for (const QJsonValue &entry : value.toArray()) {
        // A null entry keeps its place in the list as a source without a description.
        if (entry.isNull()) {
            sources.append(std::nullopt);
            continue;
        }
        if (!entry.isObject())
            throw ScenarioError { u"world.powerSources must be null or an array of objects and nulls"_s };
        QVariantMap description;
        const QJsonObject fields = entry.toObject();
        for (auto it = fields.begin(); it != fields.end(); ++it) {
            // JSON has only one kind of number; whole ones stand for the integers the system reports.
            const double number = it.value().toDouble(std::nan(""));
            // 80 and 80.0 both become the integer 80, while 80.5 stays a floating-point number.
            // For values that are no numbers, isDouble() fails first and they are converted as
            // they are.
            if (it.value().isDouble() && std::trunc(number) == number)
                description.insert(it.key(), it.value().toInteger());
            else
                description.insert(it.key(), it.value().toVariant());
        }
        sources.append(description);
    }
    // Set only once each entry has been read, so an error above leaves the earlier sources in
    // place.
    ctx.system.powerSource.setSources(sources);
}

const ScenarioRegistry::Registration registration([](ScenarioRegistry &registry) {
    registry.addCall(u"launch"_s, launch);
    registry.addCall(u"reopen"_s, [](ScenarioContext &ctx, const QJsonObject &) -> QJsonValue {
        // Called for its effect: it makes the layer, and with it the delegate, if this is the
        // scenario's first application call.
        ctx.program().app();
        return ctx.system.applicationShell.reopen();
    });
    registry.addCall(u"openURL"_s, [](ScenarioContext &ctx, const QJsonObject &args) -> QJsonValue {
        ctx.program().app();
        ctx.system.applicationShell.openUrls({ QUrl(ScenarioContext::requireString(args, u"url"_s)) });
        return QJsonValue::Null;
    });
    registry.addCall(u"closeStudioWindow"_s, closeStudioWindow);
    registry.addCall(u"terminate"_s, [](ScenarioContext &ctx, const QJsonObject &) -> QJsonValue {
        ctx.program().app();
        ctx.system.applicationShell.terminate();
        return QJsonValue::Null;
    });
    registry.addCall(u"menu"_s, [](ScenarioContext &ctx, const QJsonObject &) -> QJsonValue {
        QJsonArray items;
        // The items are asked for anew on each call, so the result reflects the state at this
        // moment.
        for (const MenuItem &item : ctx.program().app().menu.items())
            items.append(menuItemJson(item));
        return items;
    });
    registry.addCall(u"menuChoose"_s, [](ScenarioContext &ctx, const QJsonObject &args) -> QJsonValue {
        return ctx.program().app().menu.choose(ScenarioContext::requireString(args, u"id"_s));
    });
    registry.addCall(u"battery"_s, [](ScenarioContext &ctx, const QJsonObject &) -> QJsonValue {
        const BatteryHelper &battery = ctx.program().app().battery;
        return QJsonObject { { u"percentage"_s, battery.percentage() }, { u"isCharging"_s, battery.isCharging() },
            { u"batteryIcon"_s, battery.batteryIcon() } };
    });

    registry.addWorldField(u"loginItemStatus"_s, [](ScenarioContext &ctx, const QJsonValue &value) {
        const std::optional<LoginItems::Status> status = loginItemStatusFromRaw(value.toString());
        // Both tests come before setStatus(), so a wrong type or an unknown name leaves the status
        // unchanged.
        if (!value.isString() || !status)
            throw ScenarioError {
                u"world.loginItemStatus must be notRegistered, enabled, requiresApproval or notFound"_s
            };
        ctx.system.loginItems.setStatus(*status);
    });
    registry.addWorldField(u"loginItemFailure"_s, [](ScenarioContext &ctx, const QJsonValue &value) {
        if (!value.isNull() && !value.isString())
            throw ScenarioError { u"world.loginItemFailure must be a text or null"_s };
        // Null takes away a failure set earlier; a text sets one.
        ctx.system.loginItems.setFailure(value.isString() ? std::optional<QString>(value.toString()) : std::nullopt);
    });
    registry.addWorldField(u"powerSources"_s, setPowerSources);
});

} // namespace

} // namespace tobrin::scenario
