/*
 * Checks in which order a key press sends its output, logs, shows its text and is counted.
 * Key-downs are injected into a simulated input road, pass through the event tap manager and the
 * real executor, and leave entries in one shared trace that order() turns into text. Output
 * happens inside the press itself, while the log line, status and usage count wait until the
 * scheduler runs its due work. A test therefore has to call runDue() before it looks for those
 * three.
 */
#include "DispatchWorld.h"
#include "Tobrin/engine/EventTapManager.h"
#include "Tobrin/engine/RuntimeLog.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace dispatch;

namespace {

constexpr std::uint16_t kF5 = 96;
constexpr std::uint16_t kF6 = 97;
constexpr std::uint16_t kB = 11;

InputEvent keyDown(std::uint16_t code)
{
    InputEvent e;
    e.type = InputEventType::keyDown;
    e.keyCode = code;
    return e;
}

// The whole press path on a simulated machine: the key trigger, the real executor, the log and the usage counts,
// each traced where the order of what a press does can be read.
struct PressWorld : DispatchWorld {
    // The log and the usage counts are hooked up to write into the same trace as the simulated
    // devices, since only a shared trace can show their order relative to the keys.
    PressWorld()
    {
        log.setObserver([this](const QString &message) {
            sys.trace.record(QStringLiteral("log"), { { QStringLiteral("text"), message } });
        });
        QObject::connect(&usage, &ActionUsageTracker::usageRecordsChanged, &usage,
            [this] { sys.trace.record(QStringLiteral("usage"), {}); });
        // As the engine does: a failure shown is logged too.
        QObject::connect(&statusLine, &StatusLine::failureShown, &statusLine,
            [this](const QString &text) { log.write(QStringLiteral("[Tobrin] ") + text); });
        manager.setExecutor(&executor);
        // This is the road press() injects into, so it has to exist before the first press.
        manager.createRoad(InputRoad::sessionTap);
        // F5 sends a key of its own, which shows up as "key 11"; F6 opens the calculator and adds
        // no key line, so the two presses can be told apart in the result.
        profile.setConfig(ConfiguredAction({ .action = KeyAction::keyboardShortcut,
                              .customShortcut = shortcut(kB, cmd, QStringLiteral("B")) }),
            FKey::f5);
        profile.setConfig(ConfiguredAction(KeyAction::calculator), FKey::f6);
        // The clock moves to the instant order() looks at, and the trace is emptied afterwards so
        // that nothing recorded during set-up is mistaken for part of a press.
        at(1.0);
        sys.trace.clear();
    }

    // Sends the key-down alone; no key-up follows.
    void press(std::uint16_t code) { sys.inputSources.inject(InputRoad::sessionTap, keyDown(code)); }

    // What happened at the press's instant, one line per trace entry: the key-downs sent, log lines, status texts
    // and changes of the usage counts.
    std::string order() const
    {
        QStringList out;
        for (const auto &e : sys.trace.entries()) {
            // Comparing for equality is exact here because 1.0 has an exact binary form and is the
            // very value the clock was set to. Work that ran at a later instant would be left out.
            if (e.at != 1.0)
                continue;
            // Key-ups are skipped, so a full stroke of key 11 gives one line, "key 11". Entries of
            // kinds not named here, such as other device activity, are left out too.
            if (e.kind == u"postKey" && e.fields.value(QStringLiteral("down")).toBool())
                out.append(QStringLiteral("key ") + QString::number(e.fields.value(QStringLiteral("keyCode")).toInt()));
            else if (e.kind == u"log" || e.kind == u"status")
                out.append(e.kind + u' ' + e.fields.value(QStringLiteral("text")).toString());
            else if (e.kind == u"usage")
                out.append(e.kind);
        }
        return out.join(u'\n').toStdString();
    }

    // The log comes before the manager that is given it, and both are destroyed before the base
    // class, so lines the log still reports as it goes find sys.trace alive.
    RuntimeLog log { sys.clock, sys.scheduler, sys.dataFolder };
    EventTapManager manager { profile, sys.clock, sys.scheduler, statusLine, log, sys.inputSources, sys.accessibility,
        sys.applicationShell, sys.studioWindow, sys.tactile };
};

// The log line and the status text differ in wording and arrow, "->" against "→", so neither can
// pass for the other.
const QString kF5Log = QStringLiteral("[EventTap] Intercepted Physical F5 -> Executing: Shortcut (⌘ B)");
const QString kF5Status = QStringLiteral("Pressed physical F5 → Executing Shortcut (⌘ B)");

} // namespace

TEST(PressOrder, ThePressSendsItsKeysBeforeItIsLoggedShownOrCounted)
{
    PressWorld w;
    // Taken before the press so that the test checks the increase and does not depend on the count
    // the world starts with.
    const qint64 uses = w.usage.useCount(KeyAction::keyboardShortcut);
    w.press(kF5);
    // Within the press only its output has happened.
    EXPECT_EQ(w.order(), "key 11");
    EXPECT_TRUE(w.statusLine.text().isNull());
    EXPECT_EQ(w.usage.useCount(KeyAction::keyboardShortcut), uses);
    w.sys.scheduler.runDue();
    EXPECT_EQ(w.order(),
        (QStringList { QStringLiteral("key 11"), QStringLiteral("log ") + kF5Log, QStringLiteral("status ") + kF5Status,
             QStringLiteral("usage") })
            .join(u'\n')
            .toStdString());
    EXPECT_EQ(w.usage.useCount(KeyAction::keyboardShortcut), uses + 1);
}

TEST(PressOrder, ABurstOfPressesWithinOneTurnUpdatesOnceAndLogsEveryPress)
{
    PressWorld w;
    // The spies are attached after set-up, so they count just the signals caused by the presses
    // below.
    QSignalSpy texts(&w.statusLine, &StatusLine::textChanged);
    QSignalSpy counts(&w.usage, &ActionUsageTracker::usageRecordsChanged);
    const qint64 calculatorUses = w.usage.useCount(KeyAction::calculator);
    w.press(kF5);
    w.press(kF6);
    w.sys.scheduler.runDue();
    // Both presses get a log line, but the F5 status is missing: the F6 text takes its place
    // before either is shown. One usage entry stands for both presses.
    EXPECT_EQ(w.order(),
        (QStringList { QStringLiteral("key 11"), QStringLiteral("log ") + kF5Log,
             QStringLiteral("log [EventTap] Intercepted Physical F6 -> Executing: Calculator"),
             QStringLiteral("status Pressed physical F6 → Executing Calculator"), QStringLiteral("usage") })
            .join(u'\n')
            .toStdString());
    EXPECT_EQ(texts.size(), 1);
    EXPECT_EQ(counts.size(), 1);
    // The signals are merged, the counts are not: the calculator still gains its use.
    EXPECT_EQ(w.usage.useCount(KeyAction::calculator), calculatorUses + 1);
}

TEST(PressOrder, AnActionsOwnReportsFollowThePressLineAndItsTextStays)
{
    PressWorld w;
    // A shortcut with no key: the action shows and logs a failure of its own while it runs.
    w.profile.setConfig(ConfiguredAction(KeyAction::keyboardShortcut), FKey::f5);
    // The clock already stands at 1.0, so entries left by the new configuration would pass the
    // filter in order() unless they are cleared.
    w.sys.trace.clear();
    w.press(kF5);
    w.sys.scheduler.runDue();
    // The failure text comes first because the action runs inside the press. Its log line still
    // comes after the line of the press, and the usual "Pressed physical F5" text is absent, so it
    // cannot cover the failure. The use is counted all the same.
    EXPECT_EQ(w.order(),
        (QStringList { QStringLiteral("status No shortcut configured"),
             QStringLiteral("log [EventTap] Intercepted Physical F5 -> Executing: Keyboard shortcut"),
             QStringLiteral("log [Tobrin] No shortcut configured"), QStringLiteral("usage") })
            .join(u'\n')
            .toStdString());
    EXPECT_EQ(w.statusLine.text(), QStringLiteral("No shortcut configured"));
}
