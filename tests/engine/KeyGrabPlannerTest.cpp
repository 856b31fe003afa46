/*
 * Checks that the keys grabbed for the session tap follow the profile, the summon switch, the
 * frontmost application and the holds. The tests build a planner on a simulated system, change one
 * of these inputs and read the grabs back from the input sources, which covers both working out
 * the plan and handing it over. Some then send key events down the input roads to compare the plan
 * with what really happens to a press. Where a hold must also silence the other roads, the event
 * manager is given the planner, and it has to let go of it before the planner is destroyed.
 */
#include "Tobrin/engine/KeyGrabPlanner.h"

#include "KeyPathWorld.h"
#include "Tobrin/model/AppProfile.h"

#include <gtest/gtest.h>

#include <functional>

using namespace keypath;
using namespace Qt::Literals::StringLiterals;

namespace {

// The grabs in words: "summon", "key 96", "media 0".
QStringList describe(const QList<KeyGrab> &grabs)
{
    QStringList out;
    for (const KeyGrab &g : grabs) {
        // Tests whether a media type is present, not whether it is nonzero: type 0 is a real one
        // and belongs to F12 in the cases below.
        if (g.mediaKeyType)
            out.append(QStringLiteral("media %1").arg(*g.mediaKeyType));
        else if (g.keyCode == code::k && g.requiredFlags == (cmd | opt))
            out.append(QStringLiteral("summon"));
        else
            out.append(QStringLiteral("key %1").arg(g.keyCode) + (g.requiredFlags ? QStringLiteral(" +") : QString()));
    }
    return out;
}

} // namespace

// The session tap is told the keys the profile runs now, and told again whenever that changes.
TEST(KeyGrabPlanner, NamesTheKeysThatRunNow)
{
    using Step = std::function<void(KeyPathWorld &)>;
    // One change to a fresh world and the grabs expected after it, in order.
    struct Case {
        const char *name;
        Step change;
        QStringList grabs;
    };
    const Step bindF5 = [](KeyPathWorld &w) { w.bind(FKey::f5); };
    const Case cases[] = {
        { "nothing bound", [](KeyPathWorld &) {}, { u"summon"_s } },
        { "a function key", bindF5, { u"summon"_s, u"key 96"_s, u"media 22"_s } },
        { "a key with a media key", [](KeyPathWorld &w) { w.bind(FKey::f12); },
            { u"summon"_s, u"key 111"_s, u"media 0"_s } },
        { "master switch off",
            [&](KeyPathWorld &w) {
                // The key is bound first, so the switch has to withdraw a grab that was already
                // made. The summon shortcut survives, as it does not depend on this switch.
                bindF5(w);
                w.profile.setInterceptionEnabled(false);
            },
            { u"summon"_s } },
        { "function keys off",
            [&](KeyPathWorld &w) {
                bindF5(w);
                w.profile.setFunctionKeysEnabled(false);
            },
            { u"summon"_s } },
        { "summon shortcut off",
            [&](KeyPathWorld &w) {
                // The reverse case: without the summon shortcut, the bound key keeps both its
                // grabs.
                w.sys.studioWindow.setGlobalSummonShortcutEnabled(false);
                bindF5(w);
            },
            { u"key 96"_s, u"media 22"_s } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KeyPathWorld w;
        // Clears the bindings, so that the lists contain only what the case itself adds.
        w.profile.resetAllProfilesToDefaults();
        // Built before the change, so the expected grabs can only come from the planner noticing
        // it, not from its first calculation.
        KeyGrabPlanner planner(
            w.profile, w.sys.studioWindow, w.sys.workspace, w.sys.applicationShell, w.sys.inputSources);
        c.change(w);
        EXPECT_EQ(describe(w.sys.inputSources.keyGrabs()), c.grabs);
        // Compares whole grabs, including the details that the wording above leaves out, such as
        // which flags a key requires.
        EXPECT_EQ(w.sys.inputSources.keyGrabs(), planner.keyGrabs());
    }
}

TEST(KeyGrabPlanner, FollowsTheFrontmostApplication)
{
    KeyPathWorld w;
    w.profile.resetAllProfilesToDefaults();
    // Adding the profile also makes it the one being edited, so the F6 binding below lands in
    // Notes and not in the global profile.
    w.profile.addAppProfile(u"Notes"_s, u"com.apple.Notes"_s, {});
    w.bind(FKey::f6);
    // Goes back to the global profile, which has nothing bound, so F6 must stay free until Notes
    // is in front.
    w.profile.setCurrentProfile(AppProfile::global());
    KeyGrabPlanner planner(w.profile, w.sys.studioWindow, w.sys.workspace, w.sys.applicationShell, w.sys.inputSources);
    EXPECT_EQ(describe(w.sys.inputSources.keyGrabs()), QStringList { u"summon"_s });
    w.sys.workspace.setFrontmostApplication(RunningApplication { u"com.apple.Notes"_s });
    EXPECT_EQ(describe(w.sys.inputSources.keyGrabs()), (QStringList { u"summon"_s, u"key 97"_s, u"media 21"_s }));
    // Terminal has no profile of its own, so the empty global one applies and F6 is given back.
    w.sys.workspace.setFrontmostApplication(RunningApplication { u"com.apple.Terminal"_s });
    EXPECT_EQ(describe(w.sys.inputSources.keyGrabs()), QStringList { u"summon"_s });
}

TEST(KeyGrabPlanner, FollowsTheSummonSwitch)
{
    KeyPathWorld w;
    w.profile.resetAllProfilesToDefaults();
    KeyGrabPlanner planner(w.profile, w.sys.studioWindow, w.sys.workspace, w.sys.applicationShell, w.sys.inputSources);
    EXPECT_EQ(describe(w.sys.inputSources.keyGrabs()), QStringList { u"summon"_s });
    w.sys.studioWindow.setGlobalSummonShortcutEnabled(false);
    // With nothing bound and the shortcut off, the list is truly empty; no placeholder grab
    // remains.
    EXPECT_TRUE(w.sys.inputSources.keyGrabs().isEmpty());
    w.sys.studioWindow.setGlobalSummonShortcutEnabled(true);
    EXPECT_EQ(describe(w.sys.inputSources.keyGrabs()), QStringList { u"summon"_s });
}

// A grab cannot hand a press on to the focused window, so the plan names only keys whose presses the session tap
// takes, with whatever modifiers are held.
TEST(KeyGrabPlanner, GrabsOnlyKeysTheTapTakes)
{
    using Step = std::function<void(KeyPathWorld &)>;
    struct Case {
        const char *name;
        Step change;
    };
    const Case cases[] = {
        { "keys, media keys and modifier keys bound",
            [](KeyPathWorld &w) {
                // A mix of kinds, because a press arrives differently for each: as a key event, a
                // media event or a change of flags.
                for (FKey key : { FKey::f5, FKey::f12, FKey::capsLock, FKey::rightOption, FKey::rightCommand })
                    w.bind(key);
            } },
        { "function keys off",
            [](KeyPathWorld &w) {
                w.bind(FKey::f5);
                w.bind(FKey::rightOption);
                w.profile.setFunctionKeysEnabled(false);
            } },
        { "an application's own profile in front",
            [](KeyPathWorld &w) {
                w.bind(FKey::f5);
                w.profile.addAppProfile(u"Notes"_s, u"com.apple.Notes"_s, {});
                // Brings Notes to the front with its own profile, so the plan is tested after a
                // change of application as well as a change of binding.
                w.sys.workspace.setFrontmostApplication(RunningApplication { u"com.apple.Notes"_s });
                w.bind(FKey::f6);
            } },
    };
    // Held modifiers must not let a press slip past the tap, so each grab is tried with none, with
    // Shift and with Command and Option.
    const std::uint64_t heldFlags[] = { 0, ModifierFlag::shift, cmd | opt };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KeyPathWorld w;
        w.profile.resetAllProfilesToDefaults();
        KeyGrabPlanner planner(
            w.profile, w.sys.studioWindow, w.sys.workspace, w.sys.applicationShell, w.sys.inputSources);
        c.change(w);
        // Runs on through all grabs and flags of a case, giving each press its own second so that
        // none coincides with an earlier one.
        double t = 0;
        for (const KeyGrab &g : w.sys.inputSources.keyGrabs()) {
            for (std::uint64_t held : heldFlags) {
                SCOPED_TRACE(describe({ g }).join(QString()).toStdString() + " with flags " + std::to_string(held));
                InputEvent press;
                InputEvent release;
                if (g.mediaKeyType) {
                    press = ev::media(*g.mediaKeyType, true);
                    release = ev::media(*g.mediaKeyType, false);
                } else if (g.keyCode == code::capsLock || g.keyCode == code::rightOption
                    || g.keyCode == code::rightCommand) {
                    // A modifier key reports itself through its own flag. For right Option with
                    // nothing held, the press carries opt and the release carries 0. Caps Lock is
                    // given no flag here, so its two events carry the same ones.
                    const std::uint64_t own = g.keyCode == code::rightOption ? opt
                        : g.keyCode == code::rightCommand                    ? cmd
                                                                             : 0;
                    press = ev::flagsChanged(g.keyCode, held | own);
                    release = ev::flagsChanged(g.keyCode, held);
                } else {
                    // The required flags are always added, since the summon key counts only with
                    // them. With Shift held it is sent as Shift, Command and Option, and must
                    // still be taken.
                    press = ev::keyDown(g.keyCode, held | g.requiredFlags);
                    release = ev::keyUp(g.keyCode, held | g.requiredFlags);
                }
                w.at(t += 1);
                EXPECT_EQ(w.send(InputRoad::sessionTap, press), InputVerdict::swallow);
                // Lets the key come up before the next combination. Only the verdict on the press
                // matters, so this one is not checked.
                w.send(InputRoad::sessionTap, release);
            }
        }
        // Keeps the loop from passing on a nearly empty plan. With function keys off, the second
        // grab has to come from right Option, as F5 is no longer grabbed.
        EXPECT_GT(w.sys.inputSources.keyGrabs().size(), 1);
    }
}

// The recorder holds the grabs aside while it records, so every key reaches the program's window; the grabs come
// back, as the bindings are then, when the last hold goes.
TEST(KeyGrabPlanner, HoldsLetEveryKeyThroughUntilTheLastIsReleased)
{
    KeyPathWorld w;
    // A hold has effect only while the program is active, so this must be set for the grabs to go.
    w.sys.applicationShell.setActive(true);
    w.profile.resetAllProfilesToDefaults();
    KeyGrabPlanner planner(w.profile, w.sys.studioWindow, w.sys.workspace, w.sys.applicationShell, w.sys.inputSources);
    w.bind(FKey::f5);
    const QStringList bound { u"summon"_s, u"key 96"_s, u"media 22"_s };
    EXPECT_EQ(describe(w.sys.inputSources.keyGrabs()), bound);

    planner.hold();
    EXPECT_TRUE(planner.isHeld());
    EXPECT_EQ(describe(w.sys.inputSources.keyGrabs()), QStringList {});
    // A binding made while held (the recorder stores each key) grabs nothing yet.
    w.bind(FKey::f6);
    // Holds are counted: this makes two, and the single release after it leaves one, so the grabs
    // stay away.
    planner.hold();
    planner.release();
    EXPECT_EQ(describe(w.sys.inputSources.keyGrabs()), QStringList {});
    planner.release();
    EXPECT_FALSE(planner.isHeld());
    // The plan is worked out anew on release and not restored from before the hold, so F6 is in
    // it. Key codes come before media types, each in rising order, whatever the order of binding.
    EXPECT_EQ(describe(w.sys.inputSources.keyGrabs()),
        QStringList({ u"summon"_s, u"key 96"_s, u"key 97"_s, u"media 21"_s, u"media 22"_s }));
    // A release without a hold changes nothing.
    planner.release();
    EXPECT_EQ(w.sys.inputSources.keyGrabs(), planner.keyGrabs());
}

// While held, a key the profile binds goes to the window it is typed in on every road: the raw HID road, which
// sees every key, performs nothing either. Released, the key runs its action again.
TEST(KeyGrabPlanner, WhileHeldNoRoadPerformsAKeysAction)
{
    KeyPathWorld w;
    w.sys.applicationShell.setActive(true);
    w.profile.resetAllProfilesToDefaults();
    KeyGrabPlanner planner(w.profile, w.sys.studioWindow, w.sys.workspace, w.sys.applicationShell, w.sys.inputSources);
    // The grabs concern the session tap alone. The manager needs the planner itself to learn of a
    // hold when a key arrives by another road.
    w.manager.setKeyGrabs(&planner);
    w.bind(FKey::f5);
    planner.hold();
    w.at(1.0);
    w.send(InputRoad::hidMonitor, ev::hid(7, 0x3E, 1));
    w.send(InputRoad::hidMonitor, ev::hid(7, 0x3E, 0));
    w.send(InputRoad::localMonitor, ev::keyDown(code::f5));
    w.send(InputRoad::localMonitor, ev::keyUp(code::f5));
    // Moves time on before looking, so that an action put off for later would have run and been
    // counted.
    w.at(2.0);
    EXPECT_TRUE(w.executor.runs.isEmpty());

    planner.release();
    w.at(3.0);
    // Only the press is sent: the action does not wait for the key to come up.
    w.send(InputRoad::hidMonitor, ev::hid(7, 0x3E, 1));
    w.at(4.0);
    ASSERT_EQ(w.executor.runs.size(), 1);
    EXPECT_EQ(w.executor.runs.at(0).config.action, KeyAction::calculator);
    // The planner is declared after the world and is destroyed first, so the manager must not keep
    // a pointer to it.
    w.manager.setKeyGrabs(nullptr);
}

// A hold counts only while the program has the keyboard: a recording left waiting while another application is in
// front leaves every key grabbed there and running its action on every road; back in the program's window, the
// keys step aside again.
TEST(KeyGrabPlanner, AHoldStepsAsideOnlyWhileTheProgramHasTheKeyboard)
{
    KeyPathWorld w;
    w.sys.applicationShell.setActive(true);
    w.profile.resetAllProfilesToDefaults();
    KeyGrabPlanner planner(w.profile, w.sys.studioWindow, w.sys.workspace, w.sys.applicationShell, w.sys.inputSources);
    w.manager.setKeyGrabs(&planner);
    w.bind(FKey::f6);
    planner.hold();
    // Stops here if the hold has no effect, since the rest would then prove nothing.
    ASSERT_TRUE(w.sys.inputSources.keyGrabs().isEmpty());

    struct Road {
        const char *name;
        InputRoad road;
        InputEvent down;
        InputEvent up;
    };
    const Road roads[] = {
        { "session tap", InputRoad::sessionTap, ev::keyDown(code::f6), ev::keyUp(code::f6) },
        { "HID monitor", InputRoad::hidMonitor, ev::hid(7, 0x3F, 1), ev::hid(7, 0x3F, 0) },
        { "global monitor", InputRoad::globalMonitor, ev::keyDown(code::f6), ev::keyUp(code::f6) },
    };
    // Spaces the presses of the same key 1.5 seconds apart: on the first road at 1.0 and 2.5, on
    // the next at 4.0.
    double t = 0;
    for (const Road &r : roads) {
        SCOPED_TRACE(r.name);
        w.sys.applicationShell.setActive(false);
        // The hold has not been released; it merely stops counting while the program is in the
        // background.
        EXPECT_FALSE(planner.isHeld());
        EXPECT_EQ(w.sys.inputSources.keyGrabs(), planner.keyGrabs());
        const qsizetype before = w.executor.runs.size();
        w.at(t += 1);
        w.send(r.road, r.down);
        w.send(r.road, r.up);
        w.at(t += 0.5);
        // Exactly one more run: the press acts once and its release adds nothing.
        ASSERT_EQ(w.executor.runs.size(), before + 1);
        EXPECT_EQ(w.executor.runs.last().config.action, KeyAction::safari);

        w.sys.applicationShell.setActive(true);
        EXPECT_TRUE(planner.isHeld());
        EXPECT_TRUE(w.sys.inputSources.keyGrabs().isEmpty());
        w.at(t += 1);
        w.send(r.road, r.down);
        w.send(r.road, r.up);
        w.at(t += 0.5);
        // The same two events that ran the action above add no run now that the hold counts again.
        EXPECT_EQ(w.executor.runs.size(), before + 1);
    }

    // Released while another application is in front, nothing changes there; the grabs stay when it comes back.
    w.sys.applicationShell.setActive(false);
    // The grabs are already in place at this point, so the release shows only later, when
    // activation no longer takes them away.
    planner.release();
    w.sys.applicationShell.setActive(true);
    EXPECT_FALSE(planner.isHeld());
    EXPECT_EQ(w.sys.inputSources.keyGrabs(), planner.keyGrabs());
    // Without this, the comparison above would also hold for two empty lists.
    EXPECT_FALSE(planner.keyGrabs().isEmpty());
    w.manager.setKeyGrabs(nullptr);
}
