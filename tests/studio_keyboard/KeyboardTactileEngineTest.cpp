/*
 * Checks the engine behind the keyboard's light, click sound, haptic tap and backlight. Tests put
 * stored settings and switches into a simulated machine first, then call engine() and drive it
 * with presses, taps and releases, moving the clock by hand with at(). One key is lit at a time
 * and one timer at most is pending. That timer puts out a tap after 0.12, and stands in after 2.0
 * for a release that cannot be seen. Sound and backlight are written back to the settings whenever
 * they are assigned.
 */
#include "TactileWorld.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <limits>

using namespace Qt::Literals::StringLiterals;
using namespace tobrin;
using studio::kLevelKey;
using studio::kSoundKey;
using studio::TactileWorld;

TEST(KeyboardTactileEngine, StartsWithDefaultsAndWritesNothingWhenNothingIsStored)
{
    TactileWorld w;
    // Taken before engine() is first called, so that it can show whether starting up wrote
    // anything.
    const auto before = w.sys.settings.all();
    KeyboardTactileEngine &engine = w.engine();
    EXPECT_TRUE(engine.isSoundEnabled());
    EXPECT_DOUBLE_EQ(engine.backlightLevel(), 0.85);
    EXPECT_EQ(engine.backlightPercentText(), u"85%"_s);
    EXPECT_FALSE(engine.pressedKeyId().has_value());
    EXPECT_EQ(w.sys.settings.all(), before);

    // Every assignment is stored, also one that changes nothing.
    engine.setSoundEnabled(true);
    EXPECT_EQ(w.sys.settings.value(kSoundKey), QVariant(true));
    engine.toggleSound();
    // Sound is on by default and was just set to true again, so one toggle turns it off and stores
    // that.
    EXPECT_EQ(w.sys.settings.value(kSoundKey), QVariant(false));
}

TEST(KeyboardTactileEngine, ReadsStoredSettingsAndWritesThemBack)
{
    TactileWorld w;
    w.sys.settings.setValue(kSoundKey, u"false"_s); // a text-based store gives strings back
    w.sys.settings.setValue(kLevelKey, 1.5);
    KeyboardTactileEngine &engine = w.engine();
    EXPECT_FALSE(engine.isSoundEnabled());
    // Reading was enough to replace the text "false" with a real boolean in the store, without any
    // call to the setter.
    EXPECT_EQ(w.sys.settings.value(kSoundKey), QVariant(false));
    EXPECT_DOUBLE_EQ(engine.backlightLevel(), 1.5); // not clamped
    EXPECT_EQ(engine.backlightPercentText(), u"150%"_s);
}

TEST(KeyboardTactileEngine, BacklightCyclesAlongItsLadderFromAnyStoredLevel)
{
    // The texts are the results of successive calls to cycleBacklight() from one stored level, so
    // a row can follow the ladder through several steps.
    struct Row {
        double stored;
        std::vector<QString> texts;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The ladder is 0, 35, 70 and 100 percent and then 0 again. A level between the steps does not
    // simply go to the next one up: 0.0999 goes to 35, but 0.1 already counts as the 35 step and
    // goes to 70. In the same way 0.85 goes to 100 and 0.9 to 0. Levels below the ladder go to 35,
    // and those above it, like NaN, to 0.
    const Row rows[] = {
        { .stored = 0.85, .texts = { u"100%"_s, u"0%"_s, u"35%"_s, u"70%"_s, u"100%"_s } },
        { .stored = 0.0, .texts = { u"35%"_s, u"70%"_s } },
        { .stored = 0.1, .texts = { u"70%"_s } },
        { .stored = 0.5, .texts = { u"100%"_s } },
        { .stored = 0.9, .texts = { u"0%"_s } },
        { .stored = 0.0999, .texts = { u"35%"_s } },
        { .stored = -3.0, .texts = { u"35%"_s } },
        { .stored = 7.0, .texts = { u"0%"_s, u"35%"_s } },
        { .stored = nan, .texts = { u"0%"_s } },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.stored);
        TactileWorld w;
        w.sys.settings.setValue(kLevelKey, row.stored);
        KeyboardTactileEngine &engine = w.engine();
        for (const QString &text : row.texts) {
            engine.cycleBacklight();
            EXPECT_EQ(engine.backlightPercentText(), text);
            // The level is stored at each step, and unrounded, so the next start resumes exactly
            // where the cycle stopped.
            EXPECT_EQ(w.sys.settings.value(kLevelKey).toDouble(), engine.backlightLevel());
        }
    }
}

TEST(KeyboardTactileEngine, PercentTextRoundsHalvesAwayFromZeroAndNeverFails)
{
    const double inf = std::numeric_limits<double>::infinity();
    // 0.125 is 12.5 percent and becomes 13, and -0.125 becomes -13. -0.004 rounds to zero and
    // loses its minus sign. 1e15 times 100 is 1e17, which still fits a 64-bit integer, while 1e17
    // gives 1e19, which does not and shows the dash, as infinities and NaN do.
    const struct {
        double level;
        QString text;
    } rows[] = {
        { 0.0, u"0%"_s },
        { 0.35, u"35%"_s },
        { 0.7, u"70%"_s },
        { 1.0, u"100%"_s },
        { 0.125, u"13%"_s },
        { 0.005, u"1%"_s },
        { 0.004, u"0%"_s },
        { -0.125, u"-13%"_s },
        { -0.004, u"0%"_s },
        { 1.5, u"150%"_s },
        { 1e15, u"100000000000000000%"_s },
        { 1e17, u"—%"_s },
        { -1e17, u"—%"_s },
        { inf, u"—%"_s },
        { -inf, u"—%"_s },
        { std::numeric_limits<double>::quiet_NaN(), u"—%"_s },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.level);
        EXPECT_EQ(KeyboardTactileEngine::percentText(row.level), row.text);
    }
}

TEST(KeyboardTactileEngine, StoredLevelThatIsNoNumberShowsThePlaceholder)
{
    TactileWorld w;
    w.sys.settings.setValue(kLevelKey, u"nan"_s);
    EXPECT_EQ(w.engine().backlightPercentText(), u"—%"_s);
    // Cycling is the way out of a level that is no number: it lands on 0, and the text is a
    // percentage again.
    w.engine().cycleBacklight();
    EXPECT_EQ(w.engine().backlightPercentText(), u"0%"_s);
}

TEST(KeyboardTactileEngine, ClickAndTapFollowTheirOwnGates)
{
    // The first four flags are the state to set up, and the last two say whether one press is
    // heard and felt.
    struct Row {
        const char *name;
        bool playSound;
        bool soundOn;
        bool master;
        bool active;
        bool clicks;
        bool taps;
    };
    // The click needs playSound, the stored sound setting and the master switch together, and does
    // not care whether the program is active. The tap depends on the program being active and on
    // nothing else, so a silent press still taps.
    const Row rows[] = {
        { "all on", true, true, true, true, true, true },
        { "silent press", false, true, true, true, false, true },
        { "sound off", true, false, true, true, false, true },
        { "master off", true, true, false, true, false, true },
        { "inactive", true, true, true, false, true, false },
        { "everything off", false, false, false, false, false, false },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        TactileWorld w;
        // Stored before engine() is called for the first time, because the engine picks the
        // setting up when it starts.
        w.sys.settings.setValue(kSoundKey, row.soundOn);
        w.profile.setInterceptionEnabled(row.master);
        w.sys.applicationShell.setActive(row.active);
        w.engine().triggerKeyPress(u"F5"_s, row.playSound);
        EXPECT_EQ(w.sys.clickSound.playCount(), row.clicks ? 1 : 0);
        EXPECT_EQ(w.sys.haptics.tapCount(), row.taps ? 1 : 0);
        EXPECT_EQ(w.pressed(), u"F5"_s); // the key lights whatever the gates say
    }
}

TEST(KeyboardTactileEngine, ToggleSoundClicksWhenTurnedOnEvenWithTheMasterSwitchOff)
{
    TactileWorld w;
    w.profile.setInterceptionEnabled(false);
    w.sys.applicationShell.setActive(true);
    KeyboardTactileEngine &engine = w.engine();
    // Sound starts switched on, so this first toggle turns it off and has to stay silent; the
    // second turns it on and is heard.
    engine.toggleSound();
    EXPECT_EQ(w.sys.clickSound.playCount(), 0);
    engine.toggleSound();
    EXPECT_EQ(w.sys.clickSound.playCount(), 1);
    // The program is active, so a key press would have tapped here; switching the sound does not.
    EXPECT_EQ(w.sys.haptics.tapCount(), 0);
}

TEST(KeyboardTactileEngine, PressedKeyFollowsPressesReleasesAndTheLatestTimer)
{
    // A step first moves the clock to an absolute time, then makes its call and then compares the
    // lit key, with "none" for no key.
    struct Step {
        double at;
        // "press X", "tap X", "release X", "seen" (the program active with the studio window shown), "hide",
        // "show", "inactive", or "" to only let time pass.
        QString call;
        QString pressed;
    };
    struct Row {
        const char *name;
        std::vector<Step> steps;
    };
    const Row rows[] = {
        { "a held key stays lit through the keyboard's wait before it repeats",
            { { 0.0, u"press Q"_s, u"Q"_s }, { 0.3, {}, u"Q"_s }, { 0.66, u"press Q"_s, u"Q"_s },
                { 0.7, u"press Q"_s, u"Q"_s }, { 1.5, u"release Q"_s, u"none"_s } } },
        { "a key whose release goes unseen goes out after the latest press",
            { { 0.0, u"press A"_s, u"A"_s }, { 1.0, u"press A"_s, u"A"_s }, { 2.99, {}, u"A"_s },
                { 3.001, {}, u"none"_s } } },
        { "a later press takes the light and the timer",
            { { 0.0, u"press A"_s, u"A"_s }, { 0.05, u"press B"_s, u"B"_s }, { 1.0, u"release A"_s, u"B"_s },
                { 2.049, {}, u"B"_s }, { 2.051, {}, u"none"_s } } },
        { "a tap is lit for a moment",
            { { 0.0, u"tap A"_s, u"A"_s }, { 0.05, u"tap B"_s, u"B"_s }, { 0.13, {}, u"B"_s }, { 0.169, {}, u"B"_s },
                { 0.171, {}, u"none"_s }, { 0.3, u"tap A"_s, u"A"_s }, { 0.421, {}, u"none"_s } } },
        { "release before the timer",
            { { 0.0, u"press A"_s, u"A"_s }, { 0.05, u"release A"_s, u"none"_s }, { 0.2, {}, u"none"_s } } },
        { "releasing another key leaves the lit one",
            { { 0.0, u"tap A"_s, u"A"_s }, { 0.05, u"release B"_s, u"A"_s }, { 0.121, {}, u"none"_s } } },
        { "a key_ press keeps the lit key and its own timer finds nothing",
            { { 0.0, u"tap A"_s, u"A"_s }, { 0.05, u"tap key_x"_s, u"A"_s }, { 0.125, {}, u"A"_s }, { 0.5, {}, u"A"_s },
                { 0.6, u"release A"_s, u"none"_s } } },
        { "while releases are seen a key held without repeats stays lit until its key-up",
            { { 0.0, u"seen"_s, u"none"_s }, { 0.0, u"press Q"_s, u"Q"_s }, { 2.5, {}, u"Q"_s }, { 10.0, {}, u"Q"_s },
                { 10.0, u"release Q"_s, u"none"_s } } },
        { "while releases are seen a tap still goes out by itself",
            { { 0.0, u"seen"_s, u"none"_s }, { 0.0, u"tap A"_s, u"A"_s }, { 0.121, {}, u"none"_s } } },
        { "the window hiding while a key is lit starts the stand-in then",
            { { 0.0, u"seen"_s, u"none"_s }, { 0.0, u"press W"_s, u"W"_s }, { 5.0, u"hide"_s, u"W"_s },
                { 6.99, {}, u"W"_s }, { 7.001, {}, u"none"_s } } },
        { "the program going inactive while a key is lit starts it too",
            { { 0.0, u"seen"_s, u"none"_s }, { 0.0, u"press E"_s, u"E"_s }, { 1.0, u"inactive"_s, u"E"_s },
                { 2.99, {}, u"E"_s }, { 3.001, {}, u"none"_s } } },
        { "shown again before the stand-in ends, the key still goes out: its release may have gone by unseen",
            { { 0.0, u"seen"_s, u"none"_s }, { 0.0, u"press R"_s, u"R"_s }, { 1.0, u"hide"_s, u"R"_s },
                { 1.5, u"show"_s, u"R"_s }, { 3.001, {}, u"none"_s } } },
        { "a press while releases are seen ends the stand-in of the key lit before",
            { { 0.0, u"press A"_s, u"A"_s }, { 1.0, u"seen"_s, u"A"_s }, { 1.5, u"press B"_s, u"B"_s },
                { 4.0, {}, u"B"_s }, { 4.0, u"release B"_s, u"none"_s } } },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        TactileWorld w;
        KeyboardTactileEngine &engine = w.engine();
        for (const Step &step : row.steps) {
            SCOPED_TRACE(step.at);
            // Timers that are due run here, before the step's own call, so a step at 3.001 already
            // sees the effect of one set for 3.0.
            w.at(step.at);
            // Splitting an empty call gives a list with one empty string, so first() is valid and
            // none of the branches below applies.
            const QStringList parts = step.call.split(u' ');
            if (parts.first() == u"press")
                engine.triggerKeyPress(parts.at(1), true);
            else if (parts.first() == u"tap")
                engine.tapKey(parts.at(1), true);
            else if (parts.first() == u"release")
                engine.releaseKey(parts.at(1));
            else if (parts.first() == u"seen" || parts.first() == u"show" || parts.first() == u"hide") {
                // Releases are seen when the program is active and the window is shown, so both
                // are set. "hide" keeps the program active and takes away the window alone, which
                // leaves "inactive" to test the other half.
                w.sys.applicationShell.setActive(true);
                w.sys.studioWindow.setStudioWindowVisible(parts.first() != u"hide");
            } else if (parts.first() == u"inactive")
                w.sys.applicationShell.setActive(false);
            EXPECT_EQ(w.pressed(), step.pressed);
        }
        EXPECT_LE(w.sys.scheduler.pendingCount(), 1u); // timers never pile up
    }
}

TEST(KeyboardTactileEngine, AnnouncesChanges)
{
    TactileWorld w;
    KeyboardTactileEngine &engine = w.engine();
    // tapKey() lights the key and the timer puts it out again, so moving the clock to 1.0 brings
    // the second signal without a release.
    QSignalSpy pressed(&engine, &KeyboardTactileEngine::pressedKeyIdChanged);
    QSignalSpy level(&engine, &KeyboardTactileEngine::backlightLevelChanged);
    engine.tapKey(u"Q"_s, true);
    w.at(1.0);
    engine.setBacklightLevel(0.85);
    EXPECT_EQ(pressed.count(), 2);
    // 0.85 is the level the engine already had, so assigning an equal level is announced too.
    EXPECT_EQ(level.count(), 1);
}

TEST(KeyboardTactileEngine, RegistersTheClickSoundOnceWithFallback)
{
    struct Row {
        const char *name;
        QStringList playable;
        int attempts;
        ClickSound::SoundId played;
    };
    // The files are tried in order until one can be played, so c.oga takes three attempts. It
    // still gets id 1, since an attempt that fails uses up no id. With no playable file all three
    // are tried and the system's click is used.
    const Row rows[] = {
        { "first file", { u"/sounds/a.oga"_s }, 1, 1 },
        { "third file", { u"/sounds/c.oga"_s }, 3, 1 },
        { "none: the desktop's own click", {}, 3, ClickSound::kSystemKeyClick },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        TactileWorld w;
        // Has to be set before the engine exists, so that its attempts meet the intended files.
        w.sys.clickSound.setPlayableFiles(row.playable);
        KeyboardTactileEngine &engine = w.engine();
        for (int i = 0; i < 3; ++i)
            engine.triggerKeyPress(u"A"_s, true);
        engine.toggleSound();
        engine.toggleSound();
        // The attempts stay at one pass through the list although several clicks were played, so a
        // failed search is not repeated either.
        EXPECT_EQ(w.sys.clickSound.registrationAttempts().size(), row.attempts);
        EXPECT_EQ(w.sys.clickSound.registrationAttempts().first(), u"/sounds/a.oga"_s);
        EXPECT_EQ(w.sys.clickSound.lastPlayed(), row.played);
        // Three presses and the toggle that turned the sound on again make four; the toggle that
        // turned it off was silent.
        EXPECT_EQ(w.sys.clickSound.playCount(), 4);
    }
}

TEST(KeyboardTactileEngine, DestroyedEngineLeavesNoTimerBehind)
{
    TactileWorld w;
    w.engine().triggerKeyPress(u"A"_s, false);
    w.made.reset();
    w.at(1.0); // nothing left to run against a gone engine
    // The press would have been put out at 2.0, so at 1.0 a timer left behind would still be
    // waiting and be counted here.
    EXPECT_EQ(w.sys.scheduler.pendingCount(), 0u);
    // Nor anything that tells it whether releases are seen.
    w.sys.studioWindow.setStudioWindowVisible(true);
    w.sys.applicationShell.setActive(true);
    w.sys.applicationShell.setActive(false);
    EXPECT_EQ(w.sys.scheduler.pendingCount(), 0u);
}
