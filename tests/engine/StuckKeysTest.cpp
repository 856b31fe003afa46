/*
 * Checks what happens to a key's release when the bindings, the master switch or the frontmost
 * application change while the key is down. The table test plays each case in a world of its own:
 * setup, the events before the change, the change, then the events after it, with the virtual
 * clock moving between events. Just the verdict on the final event is compared with the table. The
 * second test shows that passing a release on and clearing the pressed state are separate results
 * of the same event.
 */
#include "KeyPathWorld.h"
#include "Tobrin/model/AppProfile.h"

#include <gtest/gtest.h>

#include <functional>

using namespace keypath;

// A key-up is passed on whenever the key-down it ends was passed on, even when the key became bound in between,
// so no application is left believing a key is held. Every other decision stays as the tables have it.
TEST(StuckKeys, TheReleaseOfAPassedPressIsPassed)
{
    using Step = std::function<void(KeyPathWorld &)>;
    // A row whose press is to be swallowed leaves "before" empty and puts the press into "after",
    // because the events in "before" are required to pass.
    struct Case {
        const char *name;
        InputRoad road;
        Step setup;
        std::vector<InputEvent> before; // the press, passed on
        Step change;
        std::vector<InputEvent> after; // the last one is the release under test
        InputVerdict releaseVerdict;
    };
    const Step nothing = [](KeyPathWorld &) {};
    const Step bindF5 = [](KeyPathWorld &w) { w.bind(FKey::f5); };
    const Step masterOff = [](KeyPathWorld &w) { w.profile.setInterceptionEnabled(false); };
    const Step masterOn = [](KeyPathWorld &w) { w.profile.setInterceptionEnabled(true); };
    // Runs a first, then b. The returned step captures both by value, since the parameters are
    // gone by the time it is called. In both(bindF5, masterOff) the key is bound but its press
    // still passes, and masterOn later brings the binding into force while the key is down.
    const auto both = [](Step a, Step b) {
        return [a, b](KeyPathWorld &w) {
            a(w);
            b(w);
        };
    };
    // This changes no binding. F6 becomes bound only because Safari's profile, filled in the loop
    // below, takes effect once Safari is in front.
    const Step safariFront = [](KeyPathWorld &w) {
        w.sys.workspace.setFrontmostApplication(RunningApplication { QStringLiteral("com.apple.Safari") });
    };
    const Case cases[] = {
        { "binding saved while held", InputRoad::sessionTap, nothing, { ev::keyDown(code::f5) }, bindF5,
            { ev::keyUp(code::f5) }, InputVerdict::pass },
        { "same on the HID tap", InputRoad::hidTap, nothing, { ev::keyDown(code::f5) }, bindF5, { ev::keyUp(code::f5) },
            InputVerdict::pass },
        { "held with autorepeat across the change", InputRoad::sessionTap, nothing,
            { ev::keyDown(code::f5), ev::keyRepeat(code::f5) }, bindF5,
            { ev::keyRepeat(code::f5), ev::keyUp(code::f5) }, InputVerdict::pass },
        { "master switch turned on while held", InputRoad::sessionTap, both(bindF5, masterOff),
            { ev::keyDown(code::f5) }, masterOn, { ev::keyUp(code::f5) }, InputVerdict::pass },
        { "another application came to the front", InputRoad::sessionTap, nothing, { ev::keyDown(code::f6) },
            safariFront, { ev::keyUp(code::f6) }, InputVerdict::pass },
        { "right Command let go", InputRoad::sessionTap, nothing, { ev::flagsChanged(code::rightCommand, cmd) },
            [](KeyPathWorld &w) { w.bind(FKey::rightCommand); }, { ev::flagsChanged(code::rightCommand, 0) },
            InputVerdict::pass },
        { "media key", InputRoad::sessionTap, nothing, { ev::media(code::soundUp, true) },
            [](KeyPathWorld &w) { w.bind(FKey::f12); },
            { ev::media(code::soundUp, true, true), ev::media(code::soundUp, false) }, InputVerdict::pass },
        { "local monitor, master switch turned on", InputRoad::localMonitor, both(bindF5, masterOff),
            { ev::keyDown(code::f5) }, masterOn, { ev::keyUp(code::f5) }, InputVerdict::pass },
        { "local monitor, right Option", InputRoad::localMonitor, masterOff,
            { ev::flagsChanged(code::rightOption, opt) },
            both([](KeyPathWorld &w) { w.bind(FKey::rightOption); }, masterOn),
            { ev::flagsChanged(code::rightOption, 0) }, InputVerdict::pass },
        // The rest of the tables stands.
        { "a swallowed press keeps its release swallowed", InputRoad::sessionTap, bindF5, {}, nothing,
            { ev::keyDown(code::f5), ev::keyUp(code::f5) }, InputVerdict::swallow },
        { "only the release that ends the passed press", InputRoad::sessionTap, nothing,
            { ev::keyDown(code::f5), ev::keyUp(code::f5) }, bindF5, { ev::keyDown(code::f5), ev::keyUp(code::f5) },
            InputVerdict::swallow },
        { "the program's own strokes pair among themselves", InputRoad::localMonitor, masterOff,
            { ev::marked(ev::keyDown(code::f5)) }, masterOn, { ev::keyUp(code::f5) }, InputVerdict::swallow },
    };
    // Each case needs a new world, because a press remembered from one row would alter the verdict
    // on the next row's release.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KeyPathWorld w;
        // Safari's own binding of F6 acts only while Safari is frontmost.
        w.profile.setCurrentProfile(AppProfile::safari());
        // The binding goes to the profile that is current at this moment. Switching back to the
        // global profile afterwards makes the F5 and F12 bindings of the steps land there.
        w.bind(FKey::f6);
        w.profile.setCurrentProfile(AppProfile::global());
        c.setup(w);
        double t = 1.0;
        for (const InputEvent &e : c.before) {
            // A press in "before" comes at 1.05 and its release at 1.30. With a repeat on each
            // side of the change the times are 1.05, 1.10, 1.35 and 1.60.
            w.at(t += 0.05);
            const auto verdict = w.send(c.road, e);
            ASSERT_TRUE(verdict.has_value());
            // A marked event has a nonzero userData and is swallowed by the local monitor, so it
            // is exempt from the rule that the first press passes.
            if (e.userData == 0) {
                EXPECT_EQ(*verdict, InputVerdict::pass) << "the press must start out passed";
            }
        }
        c.change(w);
        // Stays empty if a row has no events after the change. An empty optional equals no
        // verdict, so such a row fails instead of passing unnoticed.
        std::optional<InputVerdict> last;
        for (const InputEvent &e : c.after) {
            w.at(t += 0.25);
            last = w.send(c.road, e);
        }
        EXPECT_EQ(last, c.releaseVerdict);
    }
}

TEST(StuckKeys, APassedReleaseStillReleasesTheKey)
{
    KeyPathWorld w;
    w.at(1.0);
    EXPECT_EQ(w.send(InputRoad::sessionTap, ev::keyDown(code::f5)), InputVerdict::pass);
    // The tap has already passed this press on, and the binding comes only now. The tap therefore
    // owes the application a release, while the monitor below treats the same press as one of a
    // bound key.
    w.bind(FKey::f5);
    // The HID monitor sees the same press after the binding and runs it.
    w.send(InputRoad::hidMonitor, ev::hid(7, 0x3E, 1));
    EXPECT_TRUE(w.manager.isPhysicallyPressed(FKey::f5));
    EXPECT_EQ(w.send(InputRoad::sessionTap, ev::keyUp(code::f5)), InputVerdict::pass);
    // The passed key-up must still reach the manager. Otherwise F5 would stay marked as pressed
    // after the finger has left it.
    EXPECT_FALSE(w.manager.isPhysicallyPressed(FKey::f5));
}
