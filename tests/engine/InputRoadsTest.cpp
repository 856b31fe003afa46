#include "Tobrin/engine/EventTapManager.h"
#include "Tobrin/engine/RuntimeLog.h"
#include "Tobrin/engine/StatusLine.h"
#include "Tobrin/model/ActionUsageTracker.h"
#include "Tobrin/model/KeyProfile.h"
#include "Tobrin/platform/sim/SimSystem.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace tobrin {
namespace {

const QString kInit = u"[Tobrin] Initializing EventTapManager..."_s;
const QString kSession = u"[Tobrin] Session event tap active."_s;
const QString kHid = u"[Tobrin] HID event tap active."_s;
const QString kEngine = u"[Tobrin] Keyboard interception engine active."_s;
const QString kFailed = u"[Tobrin] Failed to create CGEventTap. Awaiting accessibility authorization."_s;
const QString kHidManagerOk = u"[Tobrin] Hardware IOHIDManager active (status: true)."_s;
const QString kHidManagerFailed = u"[Tobrin] Hardware IOHIDManager active (status: false)."_s;
const QString kStopped = u"[Tobrin] Event tap stopped."_s;

// The manager on a simulated machine whose Accessibility trust the test sets; every log line is kept.
struct RoadsWorld {
    explicit RoadsWorld(bool trusted)
    {
        sys.accessibility.setTrusted(trusted);
        manager = std::make_unique<EventTapManager>(profile, sys.clock, sys.scheduler, statusLine, log,
            sys.inputSources, sys.accessibility, sys.applicationShell, sys.studioWindow, sys.tactile);
        log.setObserver([this](const QString &message) { logLines.append(message); });
    }

    // The log lines since the last call.
    QStringList takeLog() { return std::exchange(logLines, {}); }

    // The program comes to the front (after having been in the background).
    void activate()
    {
        sys.applicationShell.setActive(false);
        sys.applicationShell.setActive(true);
    }

    // "E" enabled, "d" disabled, "-" absent, in road order: session tap, HID tap, HID monitor, global, local.
    QString roads() const
    {
        QString out;
        for (int i = 0; i < kInputRoadCount; ++i) {
            const auto road = static_cast<InputRoad>(i);
            out += sys.inputSources.isEnabled(road) ? u'E' : sys.inputSources.exists(road) ? u'd' : u'-';
        }
        return out;
    }

    sim::SimSystem sys;
    QStringList logLines;
    ActionUsageTracker usage { sys.settings, sys.dataFolder, sys.console, sys.clock };
    KeyProfile profile { sys.settings, sys.dataFolder, sys.console, sys.workspace, usage };
    StatusLine statusLine { sys.scheduler };
    RuntimeLog log { sys.clock, sys.scheduler, sys.dataFolder };
    std::unique_ptr<EventTapManager> manager;
};

struct LaunchCase {
    const char *name;
    bool trusted;
    bool refuseSession;
    bool refuseHid;
    QStringList log;
    bool running;
    QString roads;
    bool monitoring;
};

TEST(InputRoads, LaunchMakesWhatTheSystemAllowsInTheLoggedOrder)
{
    const QList<LaunchCase> cases {
        { "trusted", true, false, false, { kInit, kSession, kHid, kEngine, kHidManagerOk }, true, u"EEEEE"_s, false },
        // The check at creation finds no permission; the first start tries the taps once more and fails.
        { "not trusted", false, false, false, { kInit, kHidManagerOk, kFailed }, false, u"--EEE"_s, true },
        { "only the session tap", true, false, true, { kInit, kSession, kEngine, kHidManagerOk }, true, u"E-EEE"_s,
            false },
        { "only the HID tap", true, true, false, { kInit, kHid, kEngine, kHidManagerOk }, true, u"-EEEE"_s, false },
        // Trusted but refused: the creation's own start fails, and so does the first start; no timer is started
        // because the permission is there.
        { "trusted, no tap", true, true, true, { kInit, kFailed, kHidManagerOk, kFailed }, false, u"--EEE"_s, false },
    };
    for (const LaunchCase &c : cases) {
        SCOPED_TRACE(c.name);
        RoadsWorld w(c.trusted);
        w.sys.inputSources.setRefused(InputRoad::sessionTap, c.refuseSession);
        w.sys.inputSources.setRefused(InputRoad::hidTap, c.refuseHid);
        QSignalSpy permission(&w.manager->state(), &InterceptionState::hasAccessibilityPermissionChanged);

        w.manager->start();
        EXPECT_EQ(w.takeLog(), c.log);
        EXPECT_EQ(w.manager->isRunning(), c.running);
        EXPECT_EQ(w.manager->hasAccessibilityPermission(), c.running);
        EXPECT_EQ(w.roads(), c.roads);
        EXPECT_EQ(w.manager->isMonitoringPermission(), c.monitoring);
        EXPECT_GE(permission.count(), 1);

        // A later start while running does nothing; while not running it tries the taps once more.
        w.manager->start();
        EXPECT_EQ(w.takeLog(), c.running ? QStringList {} : QStringList { kFailed });
    }
}

TEST(InputRoads, HidMonitorIsKeptWhenItsDevicesCannotBeOpened)
{
    RoadsWorld w(true);
    w.sys.inputSources.setRefused(InputRoad::hidMonitor, true);
    w.manager->start();
    EXPECT_EQ(w.takeLog(), (QStringList { kInit, kSession, kHid, kEngine, kHidManagerFailed }));
    EXPECT_TRUE(w.sys.inputSources.exists(InputRoad::hidMonitor));
}

TEST(InputRoads, GrantedPermissionStartsTheTapsAtTheNextCheckAndEndsTheChecks)
{
    RoadsWorld w(false);
    w.manager->start();
    w.takeLog();
    QSignalSpy permission(&w.manager->state(), &InterceptionState::hasAccessibilityPermissionChanged);

    // Every check writes the flag, so its observers hear it every 2.0 s while it is missing.
    w.sys.scheduler.advanceTo(4.0);
    EXPECT_EQ(permission.count(), 2);
    EXPECT_TRUE(w.logLines.isEmpty());

    w.sys.accessibility.setTrusted(true);
    w.sys.scheduler.advanceTo(5.9);
    EXPECT_FALSE(w.manager->isRunning());
    w.sys.scheduler.advanceTo(6.0);
    EXPECT_EQ(w.takeLog(), (QStringList { kSession, kHid, kEngine }));
    EXPECT_TRUE(w.manager->isRunning());
    EXPECT_TRUE(w.manager->hasAccessibilityPermission());
    EXPECT_EQ(w.roads(), u"EEEEE"_s);
    EXPECT_FALSE(w.manager->isMonitoringPermission());

    const qsizetype heard = permission.count();
    w.sys.scheduler.advanceTo(30.0);
    EXPECT_EQ(permission.count(), heard); // no check runs any more
}

TEST(InputRoads, ActivationNoticesTheGrantBeforeTheTimerDoes)
{
    RoadsWorld w(false);
    w.manager->start();
    w.takeLog();
    w.sys.scheduler.advanceTo(0.5);
    w.sys.accessibility.setTrusted(true);
    w.activate();
    EXPECT_EQ(w.takeLog(), (QStringList { kSession, kHid, kEngine }));
    EXPECT_TRUE(w.manager->isRunning());
    EXPECT_FALSE(w.manager->isMonitoringPermission());
}

TEST(InputRoads, RevokedPermissionStopsTheTapsAtActivationAndTheMonitorsNeverComeBack)
{
    RoadsWorld w(true);
    w.manager->start();
    w.takeLog();

    // No check runs while the taps run: the loss goes unnoticed until the program is activated.
    w.sys.accessibility.setTrusted(false);
    w.sys.scheduler.advanceTo(10.0);
    EXPECT_TRUE(w.manager->isRunning());
    EXPECT_TRUE(w.logLines.isEmpty());

    w.activate();
    EXPECT_EQ(w.takeLog(), QStringList { kStopped });
    EXPECT_FALSE(w.manager->isRunning());
    EXPECT_FALSE(w.manager->hasAccessibilityPermission());
    EXPECT_EQ(w.roads(), u"--E--"_s);
    EXPECT_TRUE(w.manager->isMonitoringPermission());

    // Checks keep failing quietly until the permission is back; then only the taps return.
    w.sys.scheduler.advanceTo(13.0);
    EXPECT_TRUE(w.logLines.isEmpty());
    w.sys.accessibility.setTrusted(true);
    w.sys.scheduler.advanceTo(14.0);
    EXPECT_EQ(w.takeLog(), (QStringList { kSession, kHid, kEngine }));
    EXPECT_EQ(w.roads(), u"EEE--"_s);
    EXPECT_FALSE(w.manager->isMonitoringPermission());

    // Nor does a later activation or start bring the monitors back.
    w.activate();
    w.manager->start();
    EXPECT_EQ(w.roads(), u"EEE--"_s);
    EXPECT_TRUE(w.logLines.isEmpty());
}

TEST(InputRoads, ActivationReenablesTapsTheSystemTurnedOffWithoutLogging)
{
    RoadsWorld w(true);
    w.manager->start();
    w.takeLog();
    w.sys.inputSources.disable(InputRoad::sessionTap);
    w.sys.inputSources.disable(InputRoad::hidTap);
    // The monitors are not the check's business.
    w.sys.inputSources.disable(InputRoad::globalMonitor);
    w.activate();
    EXPECT_EQ(w.roads(), u"EEEdE"_s);
    EXPECT_TRUE(w.logLines.isEmpty());
}

TEST(InputRoads, TapOffNoticeTurnsBothTapsBackOn)
{
    for (InputEventType notice : { InputEventType::tapDisabledByTimeout, InputEventType::tapDisabledByUserInput }) {
        SCOPED_TRACE(static_cast<int>(notice));
        RoadsWorld w(true);
        w.manager->start();
        w.takeLog();
        w.sys.inputSources.disable(InputRoad::hidTap);
        InputEvent e;
        e.type = notice;
        EXPECT_EQ(w.sys.inputSources.inject(InputRoad::sessionTap, e), InputVerdict::pass);
        EXPECT_EQ(w.roads(), u"EEEEE"_s);
        EXPECT_TRUE(w.logLines.isEmpty());
    }
}

TEST(InputRoads, StopOnlyActsWhileRunning)
{
    RoadsWorld w(false);
    w.manager->start();
    w.takeLog();
    w.manager->stop();
    EXPECT_TRUE(w.logLines.isEmpty());
    EXPECT_EQ(w.roads(), u"--EEE"_s); // the monitors stay: stop had nothing to do

    RoadsWorld running(true);
    running.manager->start();
    running.takeLog();
    running.manager->stop();
    EXPECT_EQ(running.takeLog(), QStringList { kStopped });
    EXPECT_TRUE(running.manager->hasAccessibilityPermission()); // left as it was
    EXPECT_EQ(running.roads(), u"--E--"_s);
    // stop() starts no permission check: the next start does the work again, without the monitors.
    EXPECT_FALSE(running.manager->isMonitoringPermission());
    running.manager->start();
    EXPECT_EQ(running.takeLog(), (QStringList { kSession, kHid, kEngine }));
    EXPECT_EQ(running.roads(), u"EEE--"_s);
}

TEST(InputRoads, AGoneManagerHearsNoActivationAndNoTimer)
{
    RoadsWorld w(false);
    w.manager->start();
    w.manager.reset();
    EXPECT_EQ(w.roads(), u"-----"_s);
    w.sys.accessibility.setTrusted(true);
    w.activate();
    w.sys.scheduler.advanceTo(10.0);
    EXPECT_EQ(w.roads(), u"-----"_s);
}

} // namespace
} // namespace tobrin
