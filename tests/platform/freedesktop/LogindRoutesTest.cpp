/*
 * Checks that actions written for macOS tools and keys reach the login manager over D-Bus. A mock
 * login manager on a private bus records the calls, while the runner or poster under test gets an
 * inner object that records what it passes on. Each route is therefore judged on three sides: the
 * calls on the bus, what reached the inner object, and the failures in the reports. The calls
 * arrive asynchronously, so the tests poll for them and wait a short time before claiming that
 * none came.
 */
#include "PrivateBus.h"
#include "Recorders.h"
#include "Tobrin/engine/SystemKeys.h"
#include "Tobrin/platform/freedesktop/SystemKeyPoster.h"
#include "Tobrin/platform/freedesktop/SystemToolRunner.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace Qt::Literals::StringLiterals;
using namespace tobrin;
using namespace tobrin::freedesktop;

namespace {

const QString kLogin = u"org.freedesktop.login1"_s;
const QString kManagerPath = u"/org/freedesktop/login1"_s;
const QString kSessionPath = u"/org/freedesktop/login1/session/auto"_s;

// The login manager of a private bus, with the session the program runs in.
class LogindRoutesTest : public ::testing::Test {
protected:
    // One bus and one mock serve the whole suite, as starting them is slow. A missing daemon
    // returns early with startFailure empty, so the tests skip; a mock that does not start leaves
    // a text there, so they fail. SetBrightness is added as a method that does nothing and takes
    // two strings and an unsigned number.
    static void SetUpTestSuite()
    {
        bus = new PrivateBus;
        if (!bus->unavailable().isEmpty())
            return;
        if (!bus->startMock(kLogin, { u"--template"_s, u"logind"_s })) {
            startFailure = u"the login manager mock did not start"_s;
            return;
        }
        (void)bus->mock(kLogin, kManagerPath, u"AddSession"_s,
            { u"auto"_s, u"seat0"_s, QVariant::fromValue(static_cast<uint>(getuid())), u"person"_s, true });
        (void)bus->mock(kLogin, kSessionPath, u"AddMethod"_s,
            { u"org.freedesktop.login1.Session"_s, u"SetBrightness"_s, u"ssu"_s, u""_s, u""_s });
    }
    // Deleting the bus also stops its daemon and mocks.
    static void TearDownTestSuite()
    {
        delete bus;
        bus = nullptr;
    }

    // Skips or fails before any use of the mock, then clears the recorded calls, since the mock
    // outlives the single test and the tests count calls from zero.
    void SetUp() override
    {
        if (!bus->unavailable().isEmpty())
            GTEST_SKIP() << bus->unavailable().toStdString();
        // dbusmock is there (else the bus says so above), so a mock that does not come up is a fault.
        if (!startFailure.isEmpty())
            FAIL() << startFailure.toStdString();
        bus->clearCalls(kLogin, kManagerPath);
        bus->clearCalls(kLogin, kSessionPath);
        // The sound and display backends get addresses that do not exist, so that the tests do not
        // touch the machine's real sound server or screen.
        backends = std::make_shared<SessionBackends>(
            SessionBackends { LogindSession(bus->connection()), PulseSound("unix:/nonexistent"),
                MprisPlayers(bus->connection()), x11::X11DisplayPower("no-such-display:0"), reports.sink() });
    }

    std::vector<QVariantList> managerCalls(const QString &method) { return bus->calls(kLogin, kManagerPath, method); }
    std::vector<QVariantList> sessionCalls(const QString &method) { return bus->calls(kLogin, kSessionPath, method); }

    static inline PrivateBus *bus = nullptr;
    static inline QString startFailure;
    Reports reports;
    PassedOn inner;
    std::shared_ptr<SessionBackends> backends;
};

TEST_F(LogindRoutesTest, PowerToolsBecomeInteractiveRequestsToTheLoginManager)
{
    struct Row {
        const char *name;
        QString tool;
        QStringList arguments;
        QString method;
    };
    const Row rows[] = {
        { "sleep", u"/usr/bin/pmset"_s, { u"sleepnow"_s }, u"Suspend"_s },
        { "shut down", u"/usr/bin/osascript"_s, { u"-e"_s, u"tell application \"System Events\" to shut down"_s },
            u"PowerOff"_s },
        { "restart", u"/usr/bin/osascript"_s, { u"-e"_s, u"tell application \"System Events\" to restart"_s },
            u"Reboot"_s },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        SystemToolRunner runner(inner, backends, nullptr);
        EXPECT_TRUE(runner.startDetached(row.tool, row.arguments));
        // Starting returns before the call is known to have arrived, so the count is polled.
        ASSERT_TRUE(eventually([&] { return managerCalls(row.method).size() == 1; }));
        EXPECT_EQ(managerCalls(row.method).front(), QVariantList { true }) << "interactive authorisation";
        // Each row expects exactly one call, so the record is emptied before the next.
        bus->clearCalls(kLogin, kManagerPath);
    }
    // A request that was handled must not also run as a process.
    EXPECT_TRUE(inner.processes.isEmpty());
    EXPECT_TRUE(reports.texts().isEmpty()) << reports.texts().join(u'\n').toStdString();
}

// Replaces the mock's Reboot with one that raises an error, and puts back a working one at the end
// because later tests share the mock.
TEST_F(LogindRoutesTest, ARefusedRequestIsReportedAsAFailure)
{
    (void)bus->mock(kLogin, kManagerPath, u"AddMethod"_s,
        { u"org.freedesktop.login1.Manager"_s, u"Reboot"_s, u"b"_s, u""_s,
            u"raise dbus.exceptions.DBusException('Interactive authentication required.', "
            u"name='org.freedesktop.DBus.Error.InteractiveAuthorizationRequired')"_s });
    SystemToolRunner runner(inner, backends, nullptr);
    // The start still counts as a success; the refusal comes later with the reply and shows up in
    // the reports.
    EXPECT_TRUE(
        runner.startDetached(u"/usr/bin/osascript"_s, { u"-e"_s, u"tell application \"System Events\" to restart"_s }));
    ASSERT_TRUE(eventually([&] { return !reports.texts().isEmpty(); }));
    EXPECT_EQ(reports.texts(), QStringList { u"Restart failed: Interactive authentication required."_s });
    (void)bus->mock(kLogin, kManagerPath, u"AddMethod"_s,
        { u"org.freedesktop.login1.Manager"_s, u"Reboot"_s, u"b"_s, u""_s, u""_s });
}

TEST_F(LogindRoutesTest, OtherToolsAndScriptsOfTheToolRunnerPassOn)
{
    SystemToolRunner runner(inner, backends, nullptr);
    EXPECT_TRUE(runner.startDetached(u"/usr/bin/osascript"_s, { u"-e"_s, u"tell application \"Finder\" to sleep"_s }));
    // One extra argument is enough to make this a different command, so the arguments must match
    // as a whole.
    EXPECT_TRUE(runner.startDetached(u"/usr/bin/pmset"_s, { u"sleepnow"_s, u"extra"_s }));
    EXPECT_EQ(inner.processes,
        (QStringList {
            u"/usr/bin/osascript -e tell application \"Finder\" to sleep"_s, u"/usr/bin/pmset sleepnow extra"_s }));
    // Gives a wrongly sent call time to arrive before its absence is checked.
    QTest::qWait(100);
    EXPECT_TRUE(managerCalls(u"Suspend"_s).empty());
}

TEST_F(LogindRoutesTest, TheLockStrokeLocksTheSessionAndOtherKeysPassOn)
{
    QTemporaryDir sysfs;
    const desktop::SysfsDisplayBrightness backlight(sysfs.path());
    SystemKeyPoster poster(inner, backends, backlight);
    // Modifier bits as the key events carry them; 0x20000 below is Shift.
    constexpr std::uint64_t control = 0x40000;
    constexpr std::uint64_t command = 0x100000;
    // The press with exactly Control and Command locks. Its release is swallowed as well, so of
    // the four events the last two reach the inner poster.
    EXPECT_TRUE(poster.postKeyboardEvent({ 12, true, control | command, 0x7070 }));
    EXPECT_TRUE(poster.postKeyboardEvent({ 12, false, control | command, 0x7070 }));
    EXPECT_TRUE(poster.postKeyboardEvent({ 12, true, command, {} }));
    EXPECT_TRUE(poster.postKeyboardEvent({ 12, true, control | command | 0x20000, {} }));
    ASSERT_TRUE(eventually([&] { return sessionCalls(u"Lock"_s).size() == 1; }));
    EXPECT_EQ(inner.keys.size(), 2) << "Command-Q and Shift-Control-Command-Q are not the lock";
    // A second lock call from the release would come late, so the count is taken again after a
    // pause.
    QTest::qWait(100);
    EXPECT_EQ(sessionCalls(u"Lock"_s).size(), 1U) << "the release locks nothing";
}

// The mock's SetBrightness is replaced by a script that writes the level into the fake device's
// file. The second press can then start from the new level, and the harmless method is restored at
// the end.
TEST_F(LogindRoutesTest, BrightnessKeysStepTheBacklightThroughTheSession)
{
    QTemporaryDir sysfs;
    ASSERT_TRUE(QDir(sysfs.path()).mkpath(u"intel_backlight"_s));
    const auto write = [&](const QString &name, const QByteArray &value) {
        QFile file(sysfs.filePath(u"intel_backlight/"_s + name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(value);
    };
    write(u"max_brightness"_s, "1200\n");
    write(u"brightness"_s, "600\n");
    // The session sets the device's level, as the login manager does.
    (void)bus->mock(kLogin, kSessionPath, u"AddMethod"_s,
        { u"org.freedesktop.login1.Session"_s, u"SetBrightness"_s, u"ssu"_s, u""_s,
            QString(u"open('"_s + sysfs.path() + u"/' + args[1] + '/brightness', 'w').write('%d\\n' % args[2])"_s) });
    const desktop::SysfsDisplayBrightness backlight(sysfs.path());
    SystemKeyPoster poster(inner, backends, backlight);
    // Two quick presses: each adds its step to what the one before left.
    for (int press = 0; press < 2; ++press) {
        // A step is 1200 / 16 = 75, so the presses ask for 675 and then 750. Had the second one
        // read the level before the first was applied, it would ask for 675 again.
        EXPECT_TRUE(
            poster.postSystemDefinedEvent(SystemKeys::systemKeyEvent(SystemKeys::KeyType::brightnessUp, true, 1)));
        EXPECT_TRUE(
            poster.postSystemDefinedEvent(SystemKeys::systemKeyEvent(SystemKeys::KeyType::brightnessUp, false, 1)));
    }
    // Past the call's own timeout, so that a call that went unanswered shows as its report.
    (void)eventually(
        [&] { return sessionCalls(u"SetBrightness"_s).size() == 2 || !reports.texts().isEmpty(); }, 15'000);
    // Taken once after the wait, so that the count and the arguments are checked on the same list.
    const std::vector<QVariantList> calls = sessionCalls(u"SetBrightness"_s);
    ASSERT_EQ(calls.size(), 2U) << reports.texts().join(u'\n').toStdString();
    EXPECT_EQ(calls.at(0), (QVariantList { u"backlight"_s, u"intel_backlight"_s, QVariant::fromValue(675U) }));
    EXPECT_EQ(calls.at(1), (QVariantList { u"backlight"_s, u"intel_backlight"_s, QVariant::fromValue(750U) }));
    EXPECT_TRUE(inner.systemKeys.isEmpty());
    EXPECT_TRUE(reports.texts().isEmpty()) << reports.texts().join(u'\n').toStdString();
    (void)bus->mock(kLogin, kSessionPath, u"AddMethod"_s,
        { u"org.freedesktop.login1.Session"_s, u"SetBrightness"_s, u"ssu"_s, u""_s, u""_s });
}

TEST_F(LogindRoutesTest, BrightnessWithoutABacklightSaysSo)
{
    QTemporaryDir sysfs;
    const desktop::SysfsDisplayBrightness backlight(sysfs.path());
    SystemKeyPoster poster(inner, backends, backlight);
    EXPECT_TRUE(
        poster.postSystemDefinedEvent(SystemKeys::systemKeyEvent(SystemKeys::KeyType::brightnessDown, true, 1)));
    // Compared without waiting: with no device there is no bus call to wait for, and the failure
    // is reported before the post returns.
    EXPECT_EQ(reports.texts(), QStringList { u"Brightness change failed: no backlight device"_s });
    QTest::qWait(100);
    EXPECT_TRUE(sessionCalls(u"SetBrightness"_s).empty());
}

TEST(SystemKeyPoster, BrightnessStepsAreASixteenthOfTheRangeWithinIt)
{
    struct Row {
        qint64 brightness, maximum;
        bool down;
        quint32 expected;
    };
    // With a maximum of 1200 the step is 75: 1190 + 75 stops at 1200, and 30 - 75 stops at 0. A
    // sixteenth of 15 is less than one, yet 7 still moves to 8, so small ranges do not get stuck.
    const Row rows[] = {
        { 600, 1200, false, 675 },
        { 600, 1200, true, 525 },
        { 1190, 1200, false, 1200 },
        { 30, 1200, true, 0 },
        { 7, 15, false, 8 },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.brightness);
        EXPECT_EQ(SystemKeyPoster::steppedBrightness(row.brightness, row.maximum, row.down), row.expected);
    }
}

} // namespace
