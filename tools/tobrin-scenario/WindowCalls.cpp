// The scenario's window, power and force-quit operations: the real ones in the executor, the world they read
// (other applications' windows and what their Accessibility interface allows, the system menu, the processes
// behind the applications) and the calls that read the window state back.

#include "WindowCalls.h"

#include "ScenarioContext.h"
#include "ScenarioError.h"
#include "ScenarioProgram.h"
#include "ScenarioRegistry.h"

#include <QJsonArray>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace tobrin::scenario {

// The studio window is the application layer's, once a scenario has made it.
std::optional<ApplicationShell::WindowId> ScenarioOwnWindows::studioWindow() const
{
    const AppLayer *layer = m_context.program().appLayer.get();
    // None has two causes here: no application layer yet, or a layer that has no main window at
    // the moment.
    return layer ? layer->backgroundMode.mainWindow() : std::nullopt;
}

std::optional<ApplicationShell::WindowId> ScenarioOwnWindows::keyWindow() const
{
    return m_context.system.applicationShell.keyWindow();
}

void ScenarioOwnWindows::miniaturize(ApplicationShell::WindowId id)
{
    sim::SimSystem &system = m_context.system;
    system.applicationShell.setMiniaturized(id, true);
    // Looked up after the change, for the trace alone. An id with no window behind it is still
    // traced, with an empty title and "panel" false.
    const std::optional<ApplicationShell::Window> window = system.applicationShell.window(id);
    system.trace.record(u"window"_s,
        { { u"action"_s, u"miniaturized"_s }, { u"title"_s, window ? window->title : QString() },
            { u"panel"_s, window && window->isPanel } });
}

namespace {

using Window = sim::SimAccessibility::Window;
using Button = sim::SimAccessibility::Button;

// Turns a misspelt member into an error. Without it "minimised" for "minimized" would pass
// unnoticed and the default would apply. The place in "where" goes into the message, so the author
// of a scenario can find the entry.
void rejectUnknown(const QJsonObject &object, const QStringList &known, const QString &where)
{
    for (const QString &name : object.keys()) {
        if (!known.contains(name))
            throw ScenarioError { u"%1: unknown member \"%2\""_s.arg(where, name) };
    }
}

QJsonObject objectOf(const QJsonValue &value, const QString &where)
{
    // A missing member arrives as an undefined value and is refused here too, so callers need no
    // separate check for presence.
    if (!value.isObject())
        throw ScenarioError { where + u" must be an object"_s };
    return value.toObject();
}

QJsonArray arrayOf(const QJsonValue &value, const QString &where)
{
    if (!value.isArray())
        throw ScenarioError { where + u" must be an array"_s };
    return value.toArray();
}

double numberOf(const QJsonObject &object, const QString &name, const QString &where)
{
    const QJsonValue value = object.value(name);
    // There is no default: a missing member is undefined, hence not a number, and is refused like
    // a text would be.
    if (!value.isDouble() || !std::isfinite(value.toDouble()))
        throw ScenarioError { u"%1.%2 must be a number"_s.arg(where, name) };
    return value.toDouble();
}

bool boolOf(const QJsonObject &object, const QString &name, bool otherwise, const QString &where)
{
    const QJsonValue value = object.value(name);
    // Absence alone selects the default. An explicit null is a value of the wrong type and is
    // refused below.
    if (value.isUndefined())
        return otherwise;
    if (!value.isBool())
        throw ScenarioError { u"%1.%2 must be true or false"_s.arg(where, name) };
    return value.toBool();
}

// A process identifier, or the bundle identifier of one of world.runningApps.
std::int64_t processOf(ScenarioContext &ctx, const QJsonValue &value, const QString &where)
{
    // Truncation tells whole numbers from fractions: 812 equals its truncation and is taken as the
    // pid, while 812.5 becomes 812, differs, and falls through to the error. A pid given this way
    // is not checked against the running applications.
    if (value.isDouble() && std::trunc(value.toDouble()) == value.toDouble())
        return value.toInteger();
    if (value.isString()) {
        // Looks at the applications running at this moment, so they have to be in place before a
        // bundle identifier can be used. If several share the identifier, the first in the list is
        // taken.
        for (const RunningApplication &app : ctx.system.workspace.runningApplications()) {
            if (app.bundleIdentifier == value.toString())
                return app.processIdentifier;
        }
    }
    throw ScenarioError { where + u" must be a pid or the bundle identifier of one of world.runningApps"_s };
}

Button buttonOf(const QJsonObject &object, const QString &name, Button otherwise, const QString &where)
{
    const QJsonValue value = object.value(name);
    // The default is the caller's, since the two buttons of a window differ in it. A value that is
    // not a string equals none of the three words and ends in the error.
    if (value.isUndefined())
        return otherwise;
    if (value == u"absent"_s)
        return Button::absent;
    if (value == u"works"_s)
        return Button::works;
    if (value == u"fails"_s)
        return Button::fails;
    throw ScenarioError { u"%1.%2 must be \"absent\", \"works\" or \"fails\""_s.arg(where, name) };
}

// Names of the window's attributes that a list switches off.
QStringList namesOf(const QJsonObject &object, const QString &name, const QStringList &allowed, const QString &where)
{
    QStringList names;
    if (!object.contains(name))
        return names;
    // An entry that is not a string converts to an empty one, which no caller allows, so it is
    // refused as well. Repeated names are harmless, because callers just ask whether a name is in
    // the list.
    for (const QJsonValue &entry : arrayOf(object.value(name), where + u'.' + name)) {
        if (!allowed.contains(entry.toString()))
            throw ScenarioError { u"%1.%2 may hold only %3"_s.arg(where, name, allowed.join(u", "_s)) };
        names.append(entry.toString());
    }
    return names;
}

// Builds one simulated window from its JSON description. Position and size are required; the other
// members may be left out. The "where" text is handed down to each helper, so an error names the
// exact place, such as world.appWindows[0].windows[2].x.
Window readWindow(const QJsonValue &value, const QString &where)
{
    const QJsonObject object = objectOf(value, where);
    rejectUnknown(object,
        { u"x"_s, u"y"_s, u"width"_s, u"height"_s, u"fullScreen"_s, u"minimized"_s, u"fullScreenButton"_s,
            u"minimizeButton"_s, u"unreadable"_s, u"unsettable"_s },
        where);
    Window window;
    window.position = QPointF(numberOf(object, u"x"_s, where), numberOf(object, u"y"_s, where));
    window.size = QSizeF(numberOf(object, u"width"_s, where), numberOf(object, u"height"_s, where));
    // Has more than two states, so boolOf does not fit: true or false is taken as it is,
    // "notBoolean" empties the optional, and an absent member keeps the default of the window
    // type. windowState writes the empty optional back as "notBoolean".
    const QJsonValue fullScreen = object.value(u"fullScreen");
    if (fullScreen.isBool())
        window.fullScreen = fullScreen.toBool();
    else if (fullScreen == u"notBoolean"_s)
        window.fullScreen = std::nullopt;
    else if (!fullScreen.isUndefined())
        throw ScenarioError { where + u".fullScreen must be true, false or \"notBoolean\""_s };
    window.minimized = boolOf(object, u"minimized"_s, false, where);
    // The defaults differ on purpose of the format: a window described by position and size alone
    // has no full screen button but a working minimise button.
    window.fullScreenButton = buttonOf(object, u"fullScreenButton"_s, Button::absent, where);
    window.minimizeButton = buttonOf(object, u"minimizeButton"_s, Button::works, where);
    const QStringList unreadable
        = namesOf(object, u"unreadable"_s, { u"position"_s, u"size"_s, u"fullScreen"_s }, where);
    // The scenario lists what does not work, while the window stores what does, hence the
    // negation. With "unreadable" holding just "size", sizeReadable becomes false and the other
    // two flags true.
    window.positionReadable = !unreadable.contains(u"position"_s);
    window.sizeReadable = !unreadable.contains(u"size"_s);
    window.fullScreenReadable = !unreadable.contains(u"fullScreen"_s);
    const QStringList unsettable
        = namesOf(object, u"unsettable"_s, { u"position"_s, u"size"_s, u"fullScreen"_s, u"minimized"_s }, where);
    window.positionSettable = !unsettable.contains(u"position"_s);
    window.sizeSettable = !unsettable.contains(u"size"_s);
    window.fullScreenSettable = !unsettable.contains(u"fullScreen"_s);
    window.minimizedSettable = !unsettable.contains(u"minimized"_s);
    return window;
}

// Replaces the simulated windows with those described. Entries are applied one after another, so
// an error in the second leaves the first in effect.
void setAppWindows(ScenarioContext &ctx, const QJsonValue &value)
{
    sim::SimAccessibility &accessibility = ctx.system.accessibility;
    accessibility.clearWindows();
    const QJsonArray apps = arrayOf(value, u"world.appWindows"_s);
    for (qsizetype i = 0; i < apps.size(); ++i) {
        const QString where = u"world.appWindows[%1]"_s.arg(i);
        const QJsonObject entry = objectOf(apps.at(i), where);
        rejectUnknown(
            entry, { u"app"_s, u"windows"_s, u"focusedWindow"_s, u"windowListReadable"_s, u"systemMenu"_s }, where);
        const std::int64_t pid = processOf(ctx, entry.value(u"app"), where + u".app"_s);
        // Kept in the order of the "windows" array, because "focusedWindow" refers to a window by
        // its position there and not by the id the simulation gives out.
        QList<std::uint64_t> ids;
        const QJsonArray windows
            = entry.contains(u"windows") ? arrayOf(entry.value(u"windows"), where + u".windows"_s) : QJsonArray();
        for (qsizetype w = 0; w < windows.size(); ++w)
            ids.append(accessibility.addWindow(pid, readWindow(windows.at(w), where + u".windows[%1]"_s.arg(w))));
        const QJsonValue focused = entry.value(u"focusedWindow");
        // Null and absence mean different things: null states that the application has no focused
        // window, absence leaves the focus as the simulation has it.
        if (focused.isNull()) {
            accessibility.setFocusedWindow(pid, std::nullopt);
        } else if (!focused.isUndefined()) {
            // A fraction such as 1.5 has no integer form and yields -1, which the range check
            // refuses. With two windows, 0 and 1 pass and 2 is refused; with no windows, no index
            // passes.
            const qint64 index = focused.toInteger(-1);
            if (!focused.isDouble() || index < 0 || index >= ids.size())
                throw ScenarioError { where + u".focusedWindow must be null or the index of one of its windows"_s };
            accessibility.setFocusedWindow(pid, ids.at(index));
        }
        accessibility.setWindowReadsWork(pid, true, boolOf(entry, u"windowListReadable"_s, true, where));
        // An absent menu is left alone, while an empty array sets a menu without items.
        if (entry.contains(u"systemMenu")) {
            QList<sim::SimAccessibility::MenuItem> items;
            for (const QJsonValue &item : arrayOf(entry.value(u"systemMenu"), where + u".systemMenu"_s)) {
                // Null stands for an item that has no title, which is distinct from an item whose
                // title is an empty string.
                if (item.isNull())
                    items.append({ std::nullopt });
                else if (item.isString())
                    items.append({ item.toString() });
                else
                    throw ScenarioError { where + u".systemMenu must hold titles (strings) or null"_s };
            }
            accessibility.setFirstMenu(pid, items);
        }
    }
}

// Changes the processes named in the value and leaves others as they were; unlike setAppWindows it
// clears nothing first.
void setProcesses(ScenarioContext &ctx, const QJsonValue &value)
{
    const QJsonObject processes = objectOf(value, u"world.processes"_s);
    for (auto it = processes.begin(); it != processes.end(); ++it) {
        const QString where = u"world.processes.%1"_s.arg(it.key());
        bool isNumber = false;
        // JSON member names are strings, so the pid has to be parsed: "812" is accepted, "812a" is
        // refused.
        const std::int64_t pid = it.key().toLongLong(&isNumber);
        if (!isNumber)
            throw ScenarioError { where + u": the key must be a pid"_s };
        const QJsonObject process = objectOf(it.value(), where);
        rejectUnknown(process, { u"executable"_s, u"refusesForceTerminate"_s, u"lingers"_s }, where);
        if (process.contains(u"executable"))
            ctx.system.processControl.setExecutablePath(pid, process.value(u"executable").toString());
        // Written on each pass, also when the member is absent, so naming a process again without
        // it switches the refusal off. The path above is touched only when given.
        ctx.system.processControl.setRefusesForceTerminate(
            pid, boolOf(process, u"refusesForceTerminate"_s, false, where));
        ctx.system.processControl.setLingersAfterForceTerminate(pid, boolOf(process, u"lingers"_s, false, where));
    }
}

// Reads the windows back from the simulation, so a scenario sees what the program has done to them
// since they were described, together with the frame the snapper has saved for that process.
QJsonValue windowState(ScenarioContext &ctx, const QJsonObject &args)
{
    rejectUnknown(args, { u"app"_s }, u"windowState"_s);
    const std::int64_t pid = processOf(ctx, ScenarioContext::require(args, u"app"_s), u"windowState.app"_s);
    QJsonArray out;
    const sim::SimAccessibility &accessibility = ctx.system.accessibility;
    for (const std::uint64_t id : accessibility.windowIds(pid)) {
        // The id comes from the list just read for the same pid, so a window is expected behind
        // it; the reads below use the optional without checking.
        const std::optional<Window> window = accessibility.window(pid, id);
        out.append(QJsonObject { { u"window"_s, static_cast<qint64>(id) }, { u"x"_s, window->position.x() },
            { u"y"_s, window->position.y() }, { u"width"_s, window->size.width() },
            { u"height"_s, window->size.height() },
            { u"fullScreen"_s, window->fullScreen ? QJsonValue(*window->fullScreen) : QJsonValue(u"notBoolean"_s) },
            { u"minimized"_s, window->minimized } });
    }
    QJsonObject result { { u"windows"_s, out } };
    const std::optional<WindowSnapper::Frame> saved = ctx.program().engine.snapper.savedFrame(pid);
    // The member is present in either case, as null when the snapper holds no frame for the
    // process, so a scenario can test for that too.
    result.insert(u"savedFrame"_s,
        saved ? QJsonValue(QJsonObject { { u"x"_s, saved->origin.x() }, { u"y"_s, saved->origin.y() },
            { u"width"_s, saved->size.width() }, { u"height"_s, saved->size.height() } })
              : QJsonValue());
    return result;
}

// Constructed during static initialisation, before any scenario context exists, so the handlers
// take what they work on from the context passed to them.
const ScenarioRegistry::Registration registration([](ScenarioRegistry &registry) {
    registry.addWorldField(u"appWindows"_s, setAppWindows);
    registry.addWorldField(u"processes"_s, setProcesses);
    registry.addWorldField(u"ownPid"_s, [](ScenarioContext &ctx, const QJsonValue &value) {
        if (!value.isDouble() || std::trunc(value.toDouble()) != value.toDouble())
            throw ScenarioError { u"world.ownPid must be an integer"_s };
        ctx.system.processControl.setOwnProcessIdentifier(value.toInteger());
    });
    registry.addWorldField(u"sessionEventsFail"_s, [](ScenarioContext &ctx, const QJsonValue &value) {
        // Checked first because toBool would quietly turn a number or a text into false.
        if (!value.isBool())
            throw ScenarioError { u"world.sessionEventsFail must be true or false"_s };
        ctx.system.session.setEventsFail(value.toBool());
    });
    registry.addCall(u"windowState"_s, windowState);
});

} // namespace

} // namespace tobrin::scenario
