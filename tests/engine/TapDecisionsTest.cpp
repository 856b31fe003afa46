/*
 * Checks, for each road a key event can arrive on, whether the event is passed or swallowed and
 * what it sets off. The tables describe one event per row: play() builds a new world, sends the
 * event and turns what followed into a list of short texts, and checkTable() compares these with
 * the row. The tests after the tables send several events through one world, because there the
 * outcome depends on what is already pressed and on the time between presses. Roads that only
 * watch are held to a pass verdict, so their rows are about effects alone.
 */
#include "KeyPathWorld.h"

#include <gtest/gtest.h>

#include <vector>

using namespace keypath;

namespace {

// One row of a road's table: the world before the event, the event, and what must come of it.
struct Row {
    // The defaults below describe the plain case: nothing bound or held, master switch on, studio
    // hidden, summon shortcut on, the event passed without effect. A row names only what differs.
    // Designated initializers must follow the order of declaration, so moving a field here breaks
    // the rows that name it.
    const char *name;
    InputEvent event;
    std::vector<FKey> bound = {};
    bool master = true;
    bool studioShown = false;
    bool summonEnabled = true;
    // A key whose press was accepted earlier and not released.
    std::optional<FKey> held = {};
    // Compared only on roads that decide about the event. On the others the verdict must be a pass
    // whatever stands here.
    InputVerdict verdict = InputVerdict::pass;
    // "run <action>", "release <key>", "open studio", "light <key>", "light <key> silent", "unlight <key>".
    QStringList effects = {};
};

// Sends the row's event on the road in a fresh world and lists what happened.
std::pair<std::optional<InputVerdict>, QStringList> play(InputRoad road, const Row &row)
{
    // Each row starts from a new world, so the rows do not depend on one another or on their
    // order.
    KeyPathWorld w;
    for (FKey key : row.bound)
        w.bind(key);
    w.sys.studioWindow.setGlobalSummonShortcutEnabled(row.summonEnabled);
    // The key goes down while the master switch is still in its initial state, and before the
    // row's own value is set. The trigger refuses an unbound key, so a row with "held" must list
    // that key under "bound" as well. The press goes straight to the manager and not over the
    // road, so the road has no passed press on record whose release it would have to pass.
    if (row.held) {
        w.at(1.0);
        EXPECT_TRUE(w.manager.triggerPhysicalKey(*row.held, u"Test"));
    }
    w.profile.setInterceptionEnabled(row.master);
    w.setStudioShown(row.studioShown);
    // Nine seconds after the held press, well outside the 0.35 s in which a second press counts as
    // a duplicate.
    w.at(10.0);
    // The held press above has already run its action. Without clearing the trace and the runs,
    // that action would be listed as an effect of the row's event.
    w.sys.trace.clear();
    w.executor.runs.clear();

    const std::optional<InputVerdict> verdict = w.send(road, row.event);
    // Must come before the effects are collected, since work still waiting in the queue would be
    // missing from the list.
    w.sys.scheduler.runDue(); // work queued to the main loop

    // The list is grouped by kind and not by time: runs, then the release, then the studio, then
    // the lights. Rows have to follow this order, as in "release F5", "unlight F5".
    QStringList effects;
    for (const auto &run : w.executor.runs)
        effects.append(QStringLiteral("run ") + rawValue(run.config.action));
    // A release is read from the key's state and not from an event, so only a row with "held" can
    // report one.
    if (row.held && !w.manager.isPhysicallyPressed(*row.held))
        effects.append(QStringLiteral("release ") + rawValue(*row.held));
    for (const auto &e : w.sys.trace.ofKind(QStringLiteral("studio")))
        effects.append(e.fields.value(QStringLiteral("action")).toString() + QStringLiteral(" studio"));
    effects.append(w.lights());
    return { verdict, effects };
}

// A missing verdict ends the whole table, since ASSERT_TRUE returns from this function. A wrong
// verdict or effect is only noted, and the remaining rows still run.
void checkTable(InputRoad road, const std::vector<Row> &rows)
{
    for (const Row &row : rows) {
        // Names the road along with the row, because the same table is used for more than one
        // road.
        SCOPED_TRACE(
            QStringLiteral("%1: %2").arg(rawValue(road).toString(), QLatin1StringView(row.name)).toStdString());
        const auto [verdict, effects] = play(road, row);
        ASSERT_TRUE(verdict.has_value());
        // For roads that do not decide, the row's verdict is left out of the comparison and a pass
        // is demanded instead.
        EXPECT_EQ(*verdict, roadDecides(road) ? row.verdict : InputVerdict::pass);
        EXPECT_EQ(effects, row.effects);
    }
}

constexpr auto pass = InputVerdict::pass;
constexpr auto swallow = InputVerdict::swallow;
const QStringList none;

// Keeps the order of the items. The lists are compared entry by entry, so the same effects in
// another order would not match.
QStringList fx(std::initializer_list<const char *> items)
{
    QStringList out;
    for (const char *item : items)
        out.append(QString::fromUtf8(item));
    return out;
}

} // namespace

TEST(TapDecisions, BothTapsFollowTheTable)
{
    // The groups follow the order of precedence. A marked event passes even if its key is bound,
    // and the summon shortcut is swallowed even with the master switch off. After that the switch
    // lets the rest through, and only then does a binding count. An unbound key passes and at most
    // lights its studio key, while a bound one is swallowed on press, repeat and release. Command
    // or Control keeps a letter from lighting, but Shift does not, and F5 lights even with
    // Command.
    const std::vector<Row> rows = {
        // Own events and the summon shortcut come before the master switch.
        { .name = "marked event of a bound key", .event = ev::marked(ev::keyDown(code::f5)), .bound = { FKey::f5 } },
        { .name = "summon shortcut",
            .event = ev::keyDown(code::k, cmd | opt | ModifierFlag::shift),
            .verdict = swallow,
            .effects = fx({ "open studio" }) },
        { .name = "summon shortcut, master off",
            .event = ev::keyDown(code::k, cmd | opt),
            .master = false,
            .verdict = swallow,
            .effects = fx({ "open studio" }) },
        { .name = "summon shortcut switched off", .event = ev::keyDown(code::k, cmd | opt), .summonEnabled = false },
        { .name = "summon key-up", .event = ev::keyUp(code::k, cmd | opt) },
        { .name = "K with Command only", .event = ev::keyDown(code::k, cmd) },
        { .name = "master off", .event = ev::keyDown(code::f5), .bound = { FKey::f5 }, .master = false },
        // Media keys.
        { .name = "media, other subtype", .event = ev::media(code::soundUp, true, false, 7), .bound = { FKey::f12 } },
        { .name = "media, unmapped type", .event = ev::media(code::unmappedMedia, true), .bound = { FKey::f12 } },
        { .name = "media, unbound key lights nothing", .event = ev::media(code::soundUp, true), .studioShown = true },
        { .name = "media repeat",
            .event = ev::media(code::soundUp, true, true),
            .bound = { FKey::f12 },
            .verdict = swallow },
        { .name = "media down",
            .event = ev::media(code::soundUp, true),
            .bound = { FKey::f12 },
            .verdict = swallow,
            .effects = fx({ "run notes" }) },
        { .name = "media up",
            .event = ev::media(code::soundUp, false),
            .bound = { FKey::f12 },
            .held = FKey::f12,
            .verdict = swallow,
            .effects = fx({ "release F12" }) },
        // Keys that are not the program's.
        { .name = "letter down, studio shown",
            .event = ev::keyDown(code::a),
            .studioShown = true,
            .effects = fx({ "light A" }) },
        { .name = "letter up, studio shown",
            .event = ev::keyUp(code::a),
            .studioShown = true,
            .effects = fx({ "unlight A" }) },
        { .name = "letter with Command", .event = ev::keyDown(code::a, cmd), .studioShown = true },
        { .name = "letter with Control", .event = ev::keyUp(code::a, ModifierFlag::control), .studioShown = true },
        { .name = "letter with Shift",
            .event = ev::keyDown(code::a, ModifierFlag::shift),
            .studioShown = true,
            .effects = fx({ "light A" }) },
        { .name = "punctuation has no studio key", .event = ev::keyDown(code::comma), .studioShown = true },
        { .name = "shift change lights nothing",
            .event = ev::flagsChanged(code::leftShift, ModifierFlag::shift),
            .studioShown = true },
        { .name = "letter, studio hidden", .event = ev::keyDown(code::a) },
        // The program's keys without a binding.
        { .name = "unbound down", .event = ev::keyDown(code::f5), .studioShown = true, .effects = fx({ "light F5" }) },
        { .name = "unbound repeat lights again",
            .event = ev::keyRepeat(code::f5),
            .studioShown = true,
            .effects = fx({ "light F5" }) },
        { .name = "unbound up", .event = ev::keyUp(code::f5), .studioShown = true, .effects = fx({ "unlight F5" }) },
        { .name = "unbound F5 with Command still lights",
            .event = ev::keyDown(code::f5, cmd),
            .studioShown = true,
            .effects = fx({ "light F5" }) },
        { .name = "unbound right Option held",
            .event = ev::flagsChanged(code::rightOption, opt),
            .studioShown = true,
            .effects = fx({ "light RightOption" }) },
        { .name = "unbound right Option let go",
            .event = ev::flagsChanged(code::rightOption, 0),
            .studioShown = true,
            .effects = fx({ "unlight RightOption" }) },
        { .name = "unbound Caps Lock change",
            .event = ev::flagsChanged(code::capsLock, 0),
            .studioShown = true,
            .effects = fx({ "light CapsLock" }) },
        { .name = "unbound, studio hidden", .event = ev::keyDown(code::f5) },
        // Bound keys.
        { .name = "bound right Command held",
            .event = ev::flagsChanged(code::rightCommand, cmd),
            .bound = { FKey::rightCommand },
            .verdict = swallow,
            .effects = fx({ "run terminal" }) },
        { .name = "bound right Command let go",
            .event = ev::flagsChanged(code::rightCommand, 0),
            .bound = { FKey::rightCommand },
            .held = FKey::rightCommand,
            .verdict = swallow,
            .effects = fx({ "release RightCommand" }) },
        { .name = "bound Caps Lock while pressed: a release",
            .event = ev::flagsChanged(code::capsLock, 0),
            .bound = { FKey::capsLock },
            .held = FKey::capsLock,
            .verdict = swallow,
            .effects = fx({ "release CapsLock" }) },
        { .name = "bound Caps Lock: a press",
            .event = ev::flagsChanged(code::capsLock, ModifierFlag::shift),
            .bound = { FKey::capsLock },
            .verdict = swallow,
            .effects = fx({ "run finder" }) },
        { .name = "bound repeat", .event = ev::keyRepeat(code::f5), .bound = { FKey::f5 }, .verdict = swallow },
        { .name = "bound down",
            .event = ev::keyDown(code::f5),
            .bound = { FKey::f5 },
            .verdict = swallow,
            .effects = fx({ "run calculator" }) },
        { .name = "bound down, studio shown",
            .event = ev::keyDown(code::f5),
            .bound = { FKey::f5 },
            .studioShown = true,
            .verdict = swallow,
            .effects = fx({ "run calculator", "light F5" }) },
        { .name = "bound up",
            .event = ev::keyUp(code::f5),
            .bound = { FKey::f5 },
            .held = FKey::f5,
            .verdict = swallow,
            .effects = fx({ "release F5" }) },
        { .name = "bound up, studio shown",
            .event = ev::keyUp(code::f5),
            .bound = { FKey::f5 },
            .studioShown = true,
            .held = FKey::f5,
            .verdict = swallow,
            .effects = fx({ "release F5", "unlight F5" }) },
        { .name = "other event types pass", .event = ev::ofType(1), .bound = { FKey::f5 } },
    };
    // Both taps run the same rows, so a difference in behaviour between them shows up as a failure
    // on one of the two.
    checkTable(InputRoad::sessionTap, rows);
    checkTable(InputRoad::hidTap, rows);
}

TEST(TapDecisions, ATapTurnedOffBySystemTurnsBothTapsOnAgain)
{
    // Either of these event types counts as the notice that a tap was turned off, and both must
    // lead to the same result.
    for (const std::uint32_t notice : { 0xFFFFFFFEu, 0xFFFFFFFFu }) {
        SCOPED_TRACE(notice);
        KeyPathWorld w;
        // The notice arrives on the session tap although the other one is off. Turning on only the
        // tap that received the notice would leave the HID tap disabled.
        w.sys.inputSources.disable(InputRoad::hidTap);
        EXPECT_EQ(w.send(InputRoad::sessionTap, ev::ofType(notice)), InputVerdict::pass);
        EXPECT_TRUE(w.sys.inputSources.isEnabled(InputRoad::sessionTap));
        EXPECT_TRUE(w.sys.inputSources.isEnabled(InputRoad::hidTap));
    }
    // Only taps that exist are touched.
    KeyPathWorld w;
    // Turning the taps on again must not bring back one that was removed, so the last check asks
    // whether the HID tap exists and not whether it is enabled.
    w.sys.inputSources.remove(InputRoad::hidTap);
    EXPECT_EQ(w.send(InputRoad::sessionTap, ev::ofType(0xFFFFFFFEu)), InputVerdict::pass);
    EXPECT_TRUE(w.sys.inputSources.isEnabled(InputRoad::sessionTap));
    EXPECT_FALSE(w.sys.inputSources.exists(InputRoad::hidTap));
}

TEST(TapDecisions, LocalMonitorFollowsItsTable)
{
    // Two results differ from the taps. A marked event is swallowed here, even with the master
    // switch off, where a tap passes it. The program's own keys are also kept from the window when
    // they are unbound, for press, repeat and release alike, and without lighting the studio. A
    // modifier such as right Command is the exception: unbound, its change reaches the window.
    // Letters pass in both directions.
    const std::vector<Row> rows = {
        { .name = "marked event", .event = ev::marked(ev::keyDown(code::a)), .master = false, .verdict = swallow },
        { .name = "marked media key", .event = ev::marked(ev::media(code::soundUp, true)), .verdict = swallow },
        { .name = "summon shortcut, master off",
            .event = ev::keyDown(code::k, cmd | opt),
            .master = false,
            .verdict = swallow,
            .effects = fx({ "open studio" }) },
        { .name = "summon switched off", .event = ev::keyDown(code::k, cmd | opt), .summonEnabled = false },
        { .name = "master off", .event = ev::keyDown(code::f5), .bound = { FKey::f5 }, .master = false },
        { .name = "modifier change of another key", .event = ev::flagsChanged(code::leftShift, ModifierFlag::shift) },
        { .name = "bound right Command held",
            .event = ev::flagsChanged(code::rightCommand, cmd),
            .bound = { FKey::rightCommand },
            .verdict = swallow,
            .effects = fx({ "run terminal" }) },
        { .name = "bound right Command let go",
            .event = ev::flagsChanged(code::rightCommand, 0),
            .bound = { FKey::rightCommand },
            .held = FKey::rightCommand,
            .verdict = swallow,
            .effects = fx({ "release RightCommand" }) },
        { .name = "unbound right Command reaches the window", .event = ev::flagsChanged(code::rightCommand, cmd) },
        { .name = "letter down", .event = ev::keyDown(code::a) },
        { .name = "unbound repeat", .event = ev::keyRepeat(code::f5), .verdict = swallow },
        { .name = "unbound down is kept from the window",
            .event = ev::keyDown(code::f5),
            .studioShown = true,
            .verdict = swallow },
        { .name = "bound down",
            .event = ev::keyDown(code::f5),
            .bound = { FKey::f5 },
            .verdict = swallow,
            .effects = fx({ "run calculator" }) },
        { .name = "letter up", .event = ev::keyUp(code::a) },
        { .name = "unbound up", .event = ev::keyUp(code::f5), .verdict = swallow },
        { .name = "bound up",
            .event = ev::keyUp(code::f5),
            .bound = { FKey::f5 },
            .held = FKey::f5,
            .verdict = swallow,
            .effects = fx({ "release F5" }) },
        { .name = "media, unmapped", .event = ev::media(code::unmappedMedia, true) },
        { .name = "media repeat", .event = ev::media(code::soundUp, true, true), .verdict = swallow },
        { .name = "media down",
            .event = ev::media(code::soundUp, true),
            .bound = { FKey::f12 },
            .verdict = swallow,
            .effects = fx({ "run notes" }) },
        { .name = "unbound media down", .event = ev::media(code::soundUp, true), .verdict = swallow },
        { .name = "media up",
            .event = ev::media(code::soundUp, false),
            .bound = { FKey::f12 },
            .held = FKey::f12,
            .verdict = swallow,
            .effects = fx({ "release F12" }) },
        { .name = "system-defined of another subtype", .event = ev::media(code::soundUp, true, false, 7) },
        { .name = "other event types", .event = ev::ofType(1), .bound = { FKey::f5 } },
    };
    checkTable(InputRoad::localMonitor, rows);
}

TEST(TapDecisions, GlobalMonitorFollowsItsTable)
{
    // No row sets a verdict, because this road cannot hold an event back. The summon shortcut
    // works here with the master switch off as well. A marked press runs the action like any
    // other, while the taps let it go by. Repeats, letters and unbound keys have no effect, and
    // the studio is not lit even when it is shown.
    const std::vector<Row> rows = {
        { .name = "summon shortcut, master off",
            .event = ev::keyDown(code::k, cmd | opt),
            .master = false,
            .effects = fx({ "open studio" }) },
        { .name = "master off", .event = ev::keyDown(code::f5), .bound = { FKey::f5 }, .master = false },
        { .name = "bound right Command held",
            .event = ev::flagsChanged(code::rightCommand, cmd),
            .bound = { FKey::rightCommand },
            .effects = fx({ "run terminal" }) },
        { .name = "bound right Command let go",
            .event = ev::flagsChanged(code::rightCommand, 0),
            .bound = { FKey::rightCommand },
            .held = FKey::rightCommand,
            .effects = fx({ "release RightCommand" }) },
        { .name = "repeat", .event = ev::keyRepeat(code::f5), .bound = { FKey::f5 } },
        { .name = "bound down",
            .event = ev::keyDown(code::f5),
            .bound = { FKey::f5 },
            .effects = fx({ "run calculator" }) },
        { .name = "marked down is a press like any other",
            .event = ev::marked(ev::keyDown(code::f5)),
            .bound = { FKey::f5 },
            .effects = fx({ "run calculator" }) },
        { .name = "unbound down: the trigger refuses", .event = ev::keyDown(code::f5), .studioShown = true },
        { .name = "bound up",
            .event = ev::keyUp(code::f5),
            .bound = { FKey::f5 },
            .held = FKey::f5,
            .effects = fx({ "release F5" }) },
        { .name = "media up",
            .event = ev::media(code::soundUp, false),
            .bound = { FKey::f12 },
            .held = FKey::f12,
            .effects = fx({ "release F12" }) },
        { .name = "media down",
            .event = ev::media(code::soundUp, true),
            .bound = { FKey::f12 },
            .effects = fx({ "run notes" }) },
        { .name = "media repeat", .event = ev::media(code::soundUp, true, true), .bound = { FKey::f12 } },
        { .name = "other subtype", .event = ev::media(code::soundUp, true, false, 7), .bound = { FKey::f12 } },
        { .name = "letter", .event = ev::keyDown(code::a), .studioShown = true },
    };
    checkTable(InputRoad::globalMonitor, rows);
}

TEST(TapDecisions, HidMonitorPressesAndReleasesOnly)
{
    // The arguments of ev::hid are usage page, usage and value. A value of 1 is a press and 0 a
    // release; with 2 a held key stays held. Page 12 has its own entries, such as 0xE9 for F12. A
    // usage without one is looked up as a keyboard usage, which is why 0x3E gives F5 on both
    // pages. The studio stays dark on this road.
    const std::vector<Row> rows = {
        { .name = "master off", .event = ev::hid(7, 0x3E, 1), .bound = { FKey::f5 }, .master = false },
        { .name = "F5 down", .event = ev::hid(7, 0x3E, 1), .bound = { FKey::f5 }, .effects = fx({ "run calculator" }) },
        { .name = "F5 up",
            .event = ev::hid(7, 0x3E, 0),
            .bound = { FKey::f5 },
            .held = FKey::f5,
            .effects = fx({ "release F5" }) },
        { .name = "other values are ignored", .event = ev::hid(7, 0x3E, 2), .bound = { FKey::f5 }, .held = FKey::f5 },
        { .name = "consumer volume up",
            .event = ev::hid(12, 0xE9, 1),
            .bound = { FKey::f12 },
            .effects = fx({ "run notes" }) },
        { .name = "a consumer usage without a row reads as a keyboard usage",
            .event = ev::hid(12, 0x3E, 1),
            .bound = { FKey::f5 },
            .effects = fx({ "run calculator" }) },
        { .name = "unmapped usage", .event = ev::hid(7, 0x04, 1), .bound = { FKey::f5 } },
        { .name = "unbound key lights nothing", .event = ev::hid(7, 0x3E, 1), .studioShown = true },
    };
    checkTable(InputRoad::hidMonitor, rows);
}

TEST(TapDecisions, EachRoadNamesItselfInTheLog)
{
    // The label tells the road and, after a dash, the kind of event: modifier changes add "Flags"
    // and media keys "Media". The two taps share the name "EventTap", so the log does not tell
    // them apart, and the HID monitor uses one label for its presses.
    struct Case {
        InputRoad road;
        InputEvent event;
        FKey key;
        const char *label;
    };
    const Case cases[] = {
        { InputRoad::sessionTap, ev::keyDown(code::f5), FKey::f5, "EventTap" },
        { InputRoad::hidTap, ev::keyDown(code::f5), FKey::f5, "EventTap" },
        { InputRoad::sessionTap, ev::flagsChanged(code::rightCommand, cmd), FKey::rightCommand, "EventTap-Flags" },
        { InputRoad::hidTap, ev::media(code::soundUp, true), FKey::f12, "EventTap-Media" },
        { InputRoad::hidMonitor, ev::hid(7, 0xE7, 1), FKey::rightCommand, "IOHID" },
        { InputRoad::globalMonitor, ev::keyDown(code::f5), FKey::f5, "GlobalMonitor" },
        { InputRoad::globalMonitor, ev::flagsChanged(code::capsLock, 0), FKey::capsLock, "GlobalMonitor-Flags" },
        { InputRoad::globalMonitor, ev::media(code::soundUp, true), FKey::f12, "GlobalMonitor-Media" },
        { InputRoad::localMonitor, ev::keyDown(code::f5), FKey::f5, "LocalMonitor" },
        { InputRoad::localMonitor, ev::flagsChanged(code::rightOption, opt), FKey::rightOption, "LocalMonitor-Flags" },
        { InputRoad::localMonitor, ev::media(code::soundUp, true), FKey::f12, "LocalMonitor-Media" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        KeyPathWorld w;
        // An unbound key would run nothing and so could not give the "Executing" line that is
        // checked below.
        w.bind(c.key);
        w.at(1.0);
        w.send(c.road, c.event);
        w.sys.scheduler.runDue();
        // Exactly one line: neither the binding nor the queued work may add another, and the
        // comparison below reads the first.
        ASSERT_EQ(w.logLines.size(), 1);
        // For F5 on the session tap the line begins "[EventTap] Intercepted Physical F5 ->
        // Executing: " and ends with the title of the action bound to F5. The three values are
        // filled in by one arg() call, so a percent sign in one of them is not taken for a
        // placeholder.
        EXPECT_EQ(w.logLines.first(),
            QStringLiteral("[%1] Intercepted Physical %2 -> Executing: %3")
                .arg(QLatin1StringView(c.label), rawValue(c.key), title(actionFor(c.key))));
    }
}

// The event of a modifier key tells which key changed and which flags remain, and the Command flag
// does not say which side holds it. With the left key still down, letting go of the right one
// looks exactly like pressing it. The times in this test decide how such an event is read.
TEST(TapDecisions, RightCommandReleasedWhileLeftCommandIsHeldCountsAsAnotherPress)
{
    KeyPathWorld w;
    w.bind(FKey::rightCommand);
    w.at(1.0);
    // The left key has no binding, so its change passes and is not recorded as a press of the
    // right one.
    EXPECT_EQ(w.send(InputRoad::sessionTap, ev::flagsChanged(code::leftCommand, cmd)), InputVerdict::pass);
    EXPECT_EQ(w.send(InputRoad::sessionTap, ev::flagsChanged(code::rightCommand, cmd)), InputVerdict::swallow);
    EXPECT_EQ(w.executor.runs.size(), 1);
    // Let go within 0.35 s: the flags still hold Command, so it is a press, absorbed as a duplicate.
    w.at(1.2);
    EXPECT_EQ(w.send(InputRoad::sessionTap, ev::flagsChanged(code::rightCommand, cmd)), InputVerdict::swallow);
    EXPECT_EQ(w.executor.runs.size(), 1);
    // The key is physically up here, but the manager still counts it as pressed, since no change
    // without Command has come in for it.
    EXPECT_TRUE(w.manager.isPhysicallyPressed(FKey::rightCommand));
    // Pressed and let go again later: runs again.
    w.at(2.0);
    // At 2.0 the earlier presses are more than 0.35 s back, so this one is no longer absorbed as a
    // duplicate. It runs the action although the key was never recorded as released.
    w.send(InputRoad::sessionTap, ev::flagsChanged(code::rightCommand, cmd));
    EXPECT_EQ(w.executor.runs.size(), 2);
    // Letting go of the left key is no change of the right one: it stays pressed until a change of its own
    // without Command.
    w.send(InputRoad::sessionTap, ev::flagsChanged(code::leftCommand, 0));
    EXPECT_TRUE(w.manager.isPhysicallyPressed(FKey::rightCommand));
    // This is the first change of the right key that arrives without the Command flag, and so the
    // first that can be read as a release.
    w.send(InputRoad::sessionTap, ev::flagsChanged(code::rightCommand, 0));
    EXPECT_FALSE(w.manager.isPhysicallyPressed(FKey::rightCommand));
}

// The four events are identical, so the direction can come only from the stored state: a change
// while the key is up is a press, and while it is down a release.
TEST(TapDecisions, CapsLockChangesAlternatePressAndRelease)
{
    KeyPathWorld w;
    w.bind(FKey::capsLock);
    for (int i = 0; i < 4; ++i) {
        // One second apart, so that none of the presses falls into the time in which it would be
        // absorbed as a duplicate.
        w.at(1.0 + i);
        EXPECT_EQ(w.send(InputRoad::sessionTap, ev::flagsChanged(code::capsLock, 0)), InputVerdict::swallow);
        // Rounds 0 and 2 leave the key pressed, rounds 1 and 3 leave it released. Only the two
        // presses run the action, hence the count of two at the end.
        EXPECT_EQ(w.manager.isPhysicallyPressed(FKey::capsLock), i % 2 == 0) << i;
    }
    EXPECT_EQ(w.executor.runs.size(), 2);
}

TEST(TapDecisions, AMediaKeyOfABoundKeyRunsThatKeysAction)
{
    // F5 does volume up while F12 is bound elsewhere: the posted media key presses F12 instead.
    KeyPathWorld w;
    w.bind(FKey::f12);
    w.at(1.0);
    EXPECT_EQ(w.send(InputRoad::sessionTap, ev::media(code::soundUp, true)), InputVerdict::swallow);
    // The access to the first run below needs an entry, so a missing run has to end the test here.
    ASSERT_EQ(w.executor.runs.size(), 1);
    EXPECT_EQ(w.executor.runs.first().config.action, KeyAction::notes);
    // With F12 unbound it does its system function.
    w.unbind(FKey::f12);
    w.at(2.0);
    EXPECT_EQ(w.send(InputRoad::sessionTap, ev::media(code::soundUp, true)), InputVerdict::pass);
    // The count is still one from the first press: the media key was passed on to the system and
    // ran no action of the program.
    EXPECT_EQ(w.executor.runs.size(), 1);
}
