/*
 * Runs the system key operations on a simulated machine and compares the posted events, the
 * scripts and the status texts they leave behind. A key operation posts its key-down at once and
 * schedules the key-up for 30 ms later, so a test has to move the virtual clock past that point
 * before it reads the results. Media and volume scripts go through the launcher and are held back
 * in a test run, while system keys, mouse clicks and the microphone script are not. The world
 * collects these traces as plain string lists, which lets most tests compare a whole outcome in
 * one step.
 */
#include "Tobrin/engine/SystemKeys.h"

#include "KeyPathWorld.h"
#include "Tobrin/engine/ScriptLauncher.h"
#include "Tobrin/engine/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Qt::Literals::StringLiterals;
using keypath::KeyPathWorld;
using tobrin::SystemKeys;

namespace {

// The system keys on a simulated machine, with every status text and system key they produce.
struct SystemKeysWorld : KeyPathWorld {
    // Listens from the start, so statuses holds the texts in the order they were shown. Null texts
    // are skipped, and the expected lists therefore name just the texts with content.
    SystemKeysWorld()
    {
        QObject::connect(&statusLine, &tobrin::StatusLine::textChanged, &statusLine, [this](const QString &text) {
            if (!text.isNull())
                statuses.append(text);
        });
    }

    // "7 down @0", "7 up @0.03": each system key posted so far, with its virtual time.
    QStringList systemKeys() const
    {
        // The trace holds other kinds of entries too, so it is filtered by kind first. The time
        // comes from the trace entry and is virtual time, which is not the same scale as the
        // timestamp inside the event.
        QStringList out;
        for (const auto &e : sys.trace.ofKind(u"postSystemKey"_s))
            out.append(u"%1 %2 @%3"_s.arg(e.fields.value(u"keyType"_s).toInteger())
                           .arg(e.fields.value(u"down"_s).toBool() ? u"down"_s : u"up"_s)
                           .arg(e.at));
        return out;
    }
    QStringList scripts() const
    {
        // Lists the source of each recorded run, failed ones included, in the order they were run.
        QStringList out;
        for (const auto &run : sys.scripts.runs())
            out.append(run.source);
        return out;
    }

    // These three build on one another: the launcher needs the environment and the keys need the
    // launcher. The services of sys already exist, because the base class is constructed before
    // these members.
    tobrin::TestEnvironment testEnvironment { sys.processInfo };
    tobrin::ScriptLauncher launcher { testEnvironment, sys.scheduler, sys.scripts, sys.processes };
    SystemKeys keys { sys.eventPoster, sys.scheduler, sys.clock, launcher, sys.scripts, sys.displayBrightness,
        sys.pointer, sys.screens, statusLine };
    QStringList statuses;
};

// The tests compare whole script texts, so each space and line break here counts. The "else if"
// makes one player act even when both are open, with Music first. The "is running" check keeps the
// script from starting a player that is closed.
const QString kPlayPauseScript = u"if application \"Music\" is running then\n"
                                 u"    tell application \"Music\" to playpause\n"
                                 u"else if application \"Spotify\" is running then\n"
                                 u"    tell application \"Spotify\" to playpause\n"
                                 u"end if"_s;
const QString kNextScript = u"if application \"Music\" is running then\n"
                            u"    tell application \"Music\" to next track\n"
                            u"else if application \"Spotify\" is running then\n"
                            u"    tell application \"Spotify\" to next track\n"
                            u"end if"_s;
const QString kPreviousScript = u"if application \"Music\" is running then\n"
                                u"    tell application \"Music\" to previous track\n"
                                u"else if application \"Spotify\" is running then\n"
                                u"    tell application \"Spotify\" to previous track\n"
                                u"end if"_s;
// Reads the current state and turns it around, so the program does not need to know whether the
// sound was muted before.
const QString kMuteScript = u"tell application \"System Events\"\n"
                            u"    set isMuted to output muted of (get volume settings)\n"
                            u"    set volume output muted (not isMuted)\n"
                            u"end tell"_s;

// The parentheses keep a negative step valid: "-6" becomes curVol + (-6). The script limits the
// result itself, so a volume of 3 gives -3 and is then set to 0.
QString volumeScript(const char *delta)
{
    return u"tell application \"System Events\"\n"
           u"    set curVol to output volume of (get volume settings)\n"
           u"    set newVol to curVol + ("_s
        + QString::fromLatin1(delta)
        + u")\n"
          u"    if newVol < 0 then set newVol to 0\n"
          u"    if newVol > 100 then set newVol to 100\n"
          u"    set volume output volume newVol\n"
          u"end tell"_s;
}

} // namespace

// The key type sits above the lower 16 bits of data1, and the state fills the bits below, 0xA00
// for down and 0xB00 for up. Type 16 is 0x10, so its key-down is 0x00100A00. The flag word repeats
// the state without the key type.
TEST(SystemKeys, EventCarriesKeyTypeAndStateInItsDataAndFlagWords)
{
    const struct {
        int keyType;
        bool down;
        std::int64_t data1;
        std::uint64_t flags;
    } cases[] = {
        { 0, true, 0x00000A00, 0xA00 },
        { 0, false, 0x00000B00, 0xB00 },
        { 1, true, 0x00010A00, 0xA00 },
        { 2, true, 0x00020A00, 0xA00 },
        { 3, false, 0x00030B00, 0xB00 },
        { 7, true, 0x00070A00, 0xA00 },
        { 16, true, 0x00100A00, 0xA00 },
        { 19, false, 0x00130B00, 0xB00 },
        { 20, true, 0x00140A00, 0xA00 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.keyType);
        const tobrin::SystemDefinedKeyEvent event = SystemKeys::systemKeyEvent(c.keyType, c.down, 12.5);
        EXPECT_EQ(event.data1, c.data1);
        EXPECT_EQ(event.data2, -1);
        EXPECT_EQ(event.modifierFlags, c.flags);
        EXPECT_EQ(event.subtype, 8);
        // The timestamp is the one handed in, so the caller has to read the clock afresh for each
        // of the two events.
        EXPECT_EQ(event.timestamp, 12.5);
    }
}

TEST(SystemKeys, KeyIsReleased30MillisecondsLaterWithAFreshTimestampAlsoInATestRun)
{
    SystemKeysWorld w;
    // The switch holds back scripts, not system keys. Both key events must appear although it is
    // on.
    w.testEnvironment.setSuppressSystemPowerCommandsForTesting(true);
    w.at(2.0);
    w.keys.sendSystemKey(SystemKeys::KeyType::mute);
    // Moves past 2.03, when the release is due. Stopping earlier would leave only the key-down in
    // the trace.
    w.at(2.1);
    EXPECT_EQ(w.systemKeys(), (QStringList { u"7 down @2"_s, u"7 up @2.03"_s }));
    const auto &posted = w.sys.eventPoster.postedSystemEvents();
    ASSERT_EQ(posted.size(), 2);
    // The clock now stands at 2.1, so the press at 2.0 lies 0.1 s back and the release at 2.03
    // lies 0.07 s back. Measuring from the current uptime avoids any assumption about where uptime
    // starts.
    EXPECT_DOUBLE_EQ(posted[0].timestamp, w.sys.clock.uptime() - 0.1);
    EXPECT_DOUBLE_EQ(posted[1].timestamp, w.sys.clock.uptime() - 0.07);
    // Our own taps must not mistake them for the program's keys: system keys carry no marker at all.
    EXPECT_TRUE(w.sys.eventPoster.postedKeyEvents().isEmpty());
}

TEST(SystemKeys, AKeyDownThatCannotBeMadeStillHasItsReleaseSent)
{
    SystemKeysWorld w;
    // Creation fails for the key-down only, since it is allowed again before the clock reaches
    // 0.03. The lone "up" shows that the release is scheduled whether or not the press could be
    // posted.
    w.sys.eventPoster.setCanCreateSystemEvents(false);
    w.keys.sendSystemKey(SystemKeys::KeyType::playPause);
    w.sys.eventPoster.setCanCreateSystemEvents(true);
    w.at(0.05);
    EXPECT_EQ(w.systemKeys(), QStringList { u"16 up @0.03"_s });
}

TEST(SystemKeys, MediaKeysSendKeyScriptAndStatus)
{
    const struct {
        void (SystemKeys::*operation)();
        int keyType;
        QString script;
        QString status;
    } cases[] = {
        { &SystemKeys::executeMediaPlayPause, 16, kPlayPauseScript, u"Play / Pause"_s },
        { &SystemKeys::executeMediaNext, 19, kNextScript, u"Next Track"_s },
        { &SystemKeys::executeMediaPrevious, 20, kPreviousScript, u"Previous Track"_s },
        { &SystemKeys::toggleMute, 7, kMuteScript, u"Mute Toggled"_s },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.status.toStdString());
        // The same operation runs with the test-run switch off and on, each time in a new world,
        // so that neither events nor texts carry over.
        for (const bool testRun : { false, true }) {
            SCOPED_TRACE(testRun ? "test run" : "normal run");
            SystemKeysWorld w;
            w.testEnvironment.setSuppressSystemPowerCommandsForTesting(testRun);
            (w.keys.*c.operation)();
            w.at(0.1);
            const QString key = QString::number(c.keyType);
            EXPECT_EQ(w.systemKeys(), (QStringList { key + u" down @0"_s, key + u" up @0.03"_s }));
            EXPECT_EQ(w.statuses, QStringList { c.status });
            // In a test run the keys and the text remain; only the script is held back.
            EXPECT_EQ(w.scripts(), testRun ? QStringList {} : QStringList { c.script });
            // In a test run this loop has nothing to visit. The comparison of the script list
            // above is what proves that no script ran.
            for (const auto &run : w.sys.scripts.runs())
                EXPECT_TRUE(run.offMainThread);
        }
    }
}

// The sign alone picks the key, and zero counts as up. The extreme values show that the number
// reaches the script as it is: the smallest int has no positive counterpart, so taking it apart
// into a sign and a magnitude within int would overflow.
TEST(SystemKeys, VolumeStepGoesIntoTheScriptAsAWholeNumberWithTheKeyOfItsSign)
{
    const struct {
        int delta;
        const char *inScript;
        int keyType;
        const char *status;
    } cases[] = {
        { -6, "-6", 1, "Volume Down" },
        { 6, "6", 0, "Volume Up" },
        { 0, "0", 0, "Volume Up" },
        { -1, "-1", 1, "Volume Down" },
        { std::numeric_limits<int>::min(), "-2147483648", 1, "Volume Down" },
        { std::numeric_limits<int>::max(), "2147483647", 0, "Volume Up" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.delta);
        SystemKeysWorld w;
        w.keys.adjustVolume(c.delta);
        w.at(0.1);
        EXPECT_EQ(w.scripts(), QStringList { volumeScript(c.inScript) });
        const QString key = QString::number(c.keyType);
        EXPECT_EQ(w.systemKeys(), (QStringList { key + u" down @0"_s, key + u" up @0.03"_s }));
        EXPECT_EQ(w.statuses, QStringList { QString::fromLatin1(c.status) });
    }
}

TEST(SystemKeys, BrightnessShowsTheReadLevelPlusOneStep)
{
    const double unreadable = std::nan("");
    const struct {
        double level; // NaN: the level cannot be read
        float delta;
        int keyType;
        const char *status;
    } cases[] = {
        { 0.625, 0.0625F, 2, "Brightness Up (69%)" },
        { unreadable, 0.0625F, 2, "Brightness Up (56%)" },
        { unreadable, -0.0625F, 3, "Brightness Down (44%)" },
        { 0.97, 0.0625F, 2, "Brightness Up (100%)" },
        { 0.9375, 0.0625F, 2, "Brightness Up (100%)" },
        { 0.03, -0.0625F, 3, "Brightness Down (0%)" },
        { 0.0, -0.0625F, 3, "Brightness Down (0%)" },
        { 1.0, -0.0625F, 3, "Brightness Down (94%)" },
        { 0.5, 0.0F, 2, "Brightness Up (56%)" },
        { 0.5, -3.0F, 3, "Brightness Down (44%)" },
        { 0.5, -1e-9F, 3, "Brightness Down (44%)" },
        { 0.0, 0.0625F, 2, "Brightness Up (6%)" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.status);
        SystemKeysWorld w;
        // NaN is only the table's way to write "unreadable"; the simulated display expects an
        // empty optional for that. The test uses isnan because NaN compares unequal even to
        // itself.
        w.sys.displayBrightness.setLevel(std::isnan(c.level) ? std::nullopt : std::optional<double>(c.level));
        w.keys.adjustBrightness(c.delta);
        w.at(0.1);
        const QString key = QString::number(c.keyType);
        EXPECT_EQ(w.systemKeys(), (QStringList { key + u" down @0"_s, key + u" up @0.03"_s }));
        EXPECT_EQ(w.statuses, QStringList { QString::fromLatin1(c.status) });
    }
}

TEST(SystemKeys, BrightnessPercentRoundsHalvesAwayFromZero)
{
    // Exact binary fractions, so the percentages are exact: 12.5 rounds up to 13 (not to the even 12),
    // 7.03125 down to 7 and 86.71875 up to 87.
    EXPECT_EQ(SystemKeys::brightnessPercent(0.0625, false), 13);
    // With true the step is taken off: 0.1875 - 0.0625 is 0.125, the same 12.5 percent that the
    // line above reaches from below.
    EXPECT_EQ(SystemKeys::brightnessPercent(0.1875, true), 13);
    // The step is added before rounding: 0.0078125 + 0.0625 is 0.0703125. The next line subtracts
    // it and gets 0.8671875.
    EXPECT_EQ(SystemKeys::brightnessPercent(0.0078125, false), 7);
    EXPECT_EQ(SystemKeys::brightnessPercent(0.9296875, true), 87);
}

// This script changes the microphone and also returns the text to show. A script that runs but
// gives no answer leads to the fixed text "Microphone Toggled", while one that does not compile
// shows nothing. The test-run switch makes no difference here, unlike for the media scripts.
TEST(SystemKeys, MicrophoneShowsTheScriptsAnswerFromABackgroundWorker)
{
    const QString script = u"set curVolume to input volume of (get volume settings)\n"
                           u"if curVolume is 0 then\n"
                           u"    set volume input volume 75\n"
                           u"    return \"Microphone Active (75%)\"\n"
                           u"else\n"
                           u"    set volume input volume 0\n"
                           u"    return \"Microphone Muted (0%)\"\n"
                           u"end if"_s;
    const struct {
        const char *name;
        bool compiles;
        std::optional<QString> answer;
        QStringList statuses;
    } cases[] = {
        { "muted", true, u"Microphone Muted (0%)"_s, { u"Microphone Muted (0%)"_s } },
        { "active", true, u"Microphone Active (75%)"_s, { u"Microphone Active (75%)"_s } },
        { "fails while running", true, std::nullopt, { u"Microphone Toggled"_s } },
        { "does not compile", false, std::nullopt, {} },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool testRun : { false, true }) {
            SystemKeysWorld w;
            w.testEnvironment.setSuppressSystemPowerCommandsForTesting(testRun);
            // The two settings cover different failures: this one stops the script from compiling,
            // and an empty string result on the next line stands for a script that compiled but
            // failed while running.
            w.sys.scripts.setScriptsFail(!c.compiles);
            w.sys.scripts.setStringResult(c.answer);
            w.keys.toggleMicrophoneMute();
            EXPECT_TRUE(w.statuses.isEmpty()) << "the answer comes back on a later turn";
            w.at(0.1);
            // The attempt is recorded even if the script does not compile, so the count is one in
            // each row and the access below is within range.
            ASSERT_EQ(w.sys.scripts.runs().size(), 1);
            EXPECT_EQ(w.sys.scripts.runs()[0].source, script);
            EXPECT_TRUE(w.sys.scripts.runs()[0].offMainThread);
            EXPECT_EQ(w.statuses, c.statuses);
        }
    }
}

// The pointer is measured from the bottom of the screen and the click from the top, so y becomes
// the screen height minus y: 900 - 300 is 600. Without a main screen the height is taken as 1080,
// which gives 780. The x value is left as it is.
TEST(SystemKeys, RightClickGoesToThePointerInTopLeftCoordinates)
{
    const struct {
        const char *name;
        QPointF pointer;
        std::optional<double> screenHeight;
        double x, y;
    } cases[] = {
        { "900 points high", QPointF(500, 300), 900.0, 500, 600 },
        { "no main screen", QPointF(500, 300), std::nullopt, 500, 780 },
        { "at the bottom", QPointF(0, 0), 900.0, 0, 900 },
        { "fractions", QPointF(10.5, 899.25), 900.0, 10.5, 0.75 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SystemKeysWorld w;
        w.testEnvironment.setSuppressSystemPowerCommandsForTesting(true); // clicks in a test run too
        w.sys.pointer.setLocation(c.pointer);
        // The second rectangle is 25 points shorter than the first. The expected values follow the
        // full height: a pointer at the bottom gives 900, where the shorter rectangle would give
        // 875.
        if (c.screenHeight)
            w.sys.screens.setScreens(
                { { QRectF(0, 0, 1440, *c.screenHeight), QRectF(0, 0, 1440, *c.screenHeight - 25) } });
        else
            w.sys.screens.setScreens({});
        w.at(1.0);
        w.keys.simulateSecondaryClick();
        const auto downs = w.sys.trace.ofKind(u"postMouse"_s);
        ASSERT_EQ(downs.size(), 1) << "the button-up waits";
        // The button-up is due 40 ms after the press, at 1.04, so this step passes it.
        w.at(1.1);
        const auto events = w.sys.trace.ofKind(u"postMouse"_s);
        ASSERT_EQ(events.size(), 2);
        EXPECT_EQ(events[0].fields.value(u"type"_s).toString(), u"rightMouseDown"_s);
        EXPECT_EQ(events[1].fields.value(u"type"_s).toString(), u"rightMouseUp"_s);
        EXPECT_DOUBLE_EQ(events[0].at, 1.0);
        EXPECT_DOUBLE_EQ(events[1].at, 1.04);
        for (const auto &e : events) {
            // The exact comparison also holds for the fractions, because 10.5, 899.25 and 0.75 are
            // exact in binary. Both events are checked, so the release must land on the same point
            // as the press.
            EXPECT_EQ(e.fields.value(u"x"_s).toDouble(), c.x);
            EXPECT_EQ(e.fields.value(u"y"_s).toDouble(), c.y);
            EXPECT_EQ(e.fields.value(u"button"_s).toInt(), 1);
        }
    }
}

TEST(SystemKeys, ClickThatCannotBeMadePostsAndSchedulesNothing)
{
    SystemKeysWorld w;
    w.sys.eventPoster.setCanCreateMouseEvents(false);
    // Compared with the count before the click and not with zero, so that work the world may have
    // queued by itself does not matter.
    const std::size_t pending = w.sys.scheduler.pendingCount();
    w.keys.simulateSecondaryClick();
    EXPECT_EQ(w.sys.scheduler.pendingCount(), pending);
    // Creation is allowed again before the clock moves, so a button-up scheduled by mistake would
    // now appear in the trace. A click differs here from a system key, whose release is sent even
    // without its press.
    w.sys.eventPoster.setCanCreateMouseEvents(true);
    w.at(1.0);
    EXPECT_TRUE(w.sys.trace.ofKind(u"postMouse"_s).isEmpty());
}
