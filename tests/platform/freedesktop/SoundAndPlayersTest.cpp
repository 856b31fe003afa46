/*
 * Checks that the program's scripts and system key events act on a sound server and on media
 * players instead of going to the runner and poster behind them. SoundTest shares one private
 * PulseAudio process, and PlayersTest one private bus with two mock players, while the backends
 * are built anew for each test. A test sets a starting state, runs a script or posts a key, and
 * compares the resulting state or calls, the passed-on lists and the reported texts. Further cases
 * cover a missing server, library or player, and which script sources are recognised.
 */
#include "PrivateBus.h"
#include "Recorders.h"
#include "Tobrin/engine/SystemKeys.h"
#include "Tobrin/platform/freedesktop/SystemKeyPoster.h"
#include "Tobrin/platform/freedesktop/SystemScriptRunner.h"

#include <QDBusVariant>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <thread>

using namespace Qt::Literals::StringLiterals;
using namespace tobrin;
using namespace tobrin::freedesktop;

namespace {

// A PulseAudio server of the test's own, with a silent output ("speakers") and a silent input ("mic").
class SoundServer {
public:
    // Returns once the server answers or has failed to. Failure is not thrown but left as text in
    // m_unavailable, so users of the class must check that it is empty first.
    SoundServer()
    {
        if (QStandardPaths::findExecutable(u"pulseaudio"_s).isEmpty()
            || QStandardPaths::findExecutable(u"pactl"_s).isEmpty()) {
            m_unavailable = u"pulseaudio or pactl is not installed (scripts/install-deps installs them)"_s;
            return;
        }
        const QString home = m_folder.filePath(u"home"_s);
        const QString runtime = m_folder.filePath(u"runtime"_s);
        QDir().mkpath(home);
        QDir().mkpath(runtime);
        // The runtime directory is meant to be open to its owner alone, and mkpath does not by
        // itself guarantee that.
        QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // Its own home and runtime folders keep the server away from the user's sound settings and
        // sockets, and without DISPLAY it has no X server to contact.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"HOME"_s, home);
        environment.insert(u"XDG_RUNTIME_DIR"_s, runtime);
        environment.remove(u"DISPLAY"_s);
        m_server.setProcessEnvironment(environment);
        // Error output is merged in so that the text for a failed start, read with readAll,
        // contains it.
        m_server.setProcessChannelMode(QProcess::MergedChannels);
        const QString socket = m_folder.filePath(u"native"_s);
        m_address = "unix:" + socket.toUtf8();
        // With -n the default startup script is not read, so the modules are those named here.
        // Staying in the foreground keeps the server a child that the destructor can end, and the
        // idle time of -1 stops it from quitting while no client is connected.
        m_server.start(u"pulseaudio"_s,
            { u"-n"_s, u"--daemonize=no"_s, u"--exit-idle-time=-1"_s, u"--disable-shm=yes"_s, u"--use-pid-file=no"_s,
                u"-F"_s, u"/dev/null"_s, u"--load=module-native-protocol-unix auth-anonymous=1 socket="_s + socket,
                u"--load=module-null-sink sink_name=speakers"_s, u"--load=module-null-source source_name=mic"_s });
        // A started process is not yet listening, so a harmless query is repeated until it
        // succeeds.
        if (!m_server.waitForStarted(60000) || !eventually([this] { return pactl({ u"info"_s }); }, 60000)) {
            m_unavailable = u"the pulseaudio server did not start: "_s + QString::fromUtf8(m_server.readAll());
        }
    }
    ~SoundServer()
    {
        // The server is first asked to end, and killed only if it is still there after three
        // seconds.
        m_server.terminate();
        if (!m_server.waitForFinished(3000))
            m_server.kill();
        m_server.waitForFinished(1000);
    }

    const QString &unavailable() const { return m_unavailable; }
    const QByteArray &address() const { return m_address; }

    bool pactl(const QStringList &arguments) const
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Points pactl at this server, so that a test never changes the volume of the user's own.
        environment.insert(u"PULSE_SERVER"_s, QString::fromUtf8(m_address));
        process.setProcessEnvironment(environment);
        process.start(u"pactl"_s, arguments);
        // The exit code means something only after a normal exit, so a timeout or a crash has to
        // be ruled out first.
        return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit
            && process.exitCode() == 0;
    }

private:
    // Declared before m_server so that the folder holding the socket is removed only after the
    // process object is gone.
    QTemporaryDir m_folder;
    QProcess m_server;
    QByteArray m_address;
    QString m_unavailable;
};

class SoundTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { server = new SoundServer; }
    static void TearDownTestSuite()
    {
        delete server;
        server = nullptr;
    }
    void SetUp() override
    {
        if (!server->unavailable().isEmpty())
            GTEST_SKIP() << server->unavailable().toStdString();
        // Only the sound backend has something behind it here, while the bus connections lead
        // nowhere.
        backends = std::make_shared<SessionBackends>(
            SessionBackends { LogindSession(QDBusConnection(u"none"_s)), PulseSound(server->address()),
                MprisPlayers(QDBusConnection(u"none"_s)), x11::X11DisplayPower(), reports.sink() });
        // The server is shared, so an earlier test could have left the output muted. Volumes are
        // not reset here: tests set them with setVolumes.
        ASSERT_TRUE(server->pactl({ u"set-sink-mute"_s, u"speakers"_s, u"0"_s }));
    }
    void setVolumes(int output, int input)
    {
        // A failed assertion leaves only this helper, and the calling test carries on with its
        // next line.
        ASSERT_TRUE(server->pactl({ u"set-sink-volume"_s, u"speakers"_s, QString::number(output) + u'%' }));
        ASSERT_TRUE(server->pactl({ u"set-source-volume"_s, u"mic"_s, QString::number(input) + u'%' }));
    }

    static inline SoundServer *server = nullptr;
    Reports reports;
    PassedOn inner;
    std::shared_ptr<SessionBackends> backends;
};

TEST_F(SoundTest, TheVolumeScriptStepsTheOutputWithinTheRange)
{
    struct Row {
        int start, delta, expected;
    };
    // The third and fourth rows reach the limits: 97 + 6 would be 103 and stops at 100, and 3 - 6
    // would be -3 and stops at 0.
    const Row rows[] = { { 50, 6, 56 }, { 50, -6, 44 }, { 97, 6, 100 }, { 3, -6, 0 }, { 0, 6, 6 } };
    SystemScriptRunner runner(inner, backends);
    for (const Row &row : rows) {
        SCOPED_TRACE(QString::number(row.start).toStdString() + " by " + std::to_string(row.delta));
        setVolumes(row.start, 50);
        EXPECT_TRUE(runner.run(SystemKeys::volumeScript(row.delta)));
        EXPECT_EQ(backends->sound.outputVolume(), row.expected);
    }
    // An empty list means the runner handled the scripts itself, since inner records each one it
    // is given.
    EXPECT_TRUE(inner.scripts.isEmpty());
    EXPECT_TRUE(reports.texts().isEmpty());
}

TEST_F(SoundTest, QuickVolumeStepsAtOnceEachCount)
{
    // A held key's repeats run on several workers at once.
    setVolumes(10, 50);
    SystemScriptRunner runner(inner, backends);
    std::vector<std::thread> presses;
    // Five steps of 6 from 10 must give 40. If two workers read the same starting volume, one step
    // would be lost and the result would be 34 or less, so reading and setting have to happen as
    // one step.
    for (int press = 0; press < 5; ++press)
        presses.emplace_back([&runner] { EXPECT_TRUE(runner.run(SystemKeys::volumeScript(6))); });
    for (std::thread &press : presses)
        press.join();
    EXPECT_EQ(backends->sound.outputVolume(), 40);
}

TEST_F(SoundTest, TheMuteKeyTogglesTheOutputAndTheMuteScriptLeavesItToTheKey)
{
    // An empty folder takes the place of sysfs, so the poster cannot change the machine's real
    // backlight.
    QTemporaryDir sysfs;
    const desktop::SysfsDisplayBrightness backlight(sysfs.path());
    SystemKeyPoster poster(inner, backends, backlight);
    SystemScriptRunner runner(inner, backends);
    EXPECT_TRUE(runner.run(SystemKeys::kMuteScript));
    // The script reports success but changes nothing. If it toggled as well as the key, one press
    // would toggle twice and leave the output as it was.
    EXPECT_EQ(backends->sound.outputMuted(), false);
    for (const bool expected : { true, false }) {
        // Each round posts a press and then its release. A release that also toggled would undo
        // the press, so reaching true and then false shows one toggle per press.
        EXPECT_TRUE(poster.postSystemDefinedEvent(SystemKeys::systemKeyEvent(SystemKeys::KeyType::mute, true, 1)));
        EXPECT_TRUE(poster.postSystemDefinedEvent(SystemKeys::systemKeyEvent(SystemKeys::KeyType::mute, false, 1)));
        // Polled, because the change may arrive after the event has been accepted.
        EXPECT_TRUE(eventually([&] { return backends->sound.outputMuted() == expected; }));
    }
    EXPECT_TRUE(inner.systemKeys.isEmpty());
    EXPECT_TRUE(reports.texts().isEmpty());
}

TEST_F(SoundTest, TheMicrophoneTogglesBetweenSilentAndActiveWithItsTexts)
{
    struct Row {
        int start;
        QString text;
        int expected;
    };
    // Any level above zero goes to 0, and zero goes to a fixed 75, not back to an earlier level
    // such as the 40 of the first row.
    const Row rows[] = {
        { 40, u"Microphone Muted (0%)"_s, 0 },
        { 0, u"Microphone Active (75%)"_s, 75 },
        { 75, u"Microphone Muted (0%)"_s, 0 },
    };
    SystemScriptRunner runner(inner, backends);
    for (const Row &row : rows) {
        SCOPED_TRACE(row.start);
        setVolumes(50, row.start);
        const ScriptOutcome outcome = runner.evaluate(SystemKeys::kMicrophoneScript);
        EXPECT_TRUE(outcome.compiled);
        EXPECT_EQ(outcome.stringValue, row.text);
        EXPECT_EQ(SystemKeys::microphoneStatus(outcome), row.text);
        EXPECT_EQ(backends->sound.inputVolume(), row.expected);
    }
}

TEST_F(SoundTest, AMutedMicrophoneComesBackUnmuted)
{
    setVolumes(50, 60);
    // Muted by its flag while the level is still 60. That counts as silent, so the script has to
    // activate the microphone at 75 and not take the 60 for an active one and set it to 0.
    ASSERT_TRUE(server->pactl({ u"set-source-mute"_s, u"mic"_s, u"1"_s }));
    SystemScriptRunner runner(inner, backends);
    EXPECT_EQ(runner.evaluate(SystemKeys::kMicrophoneScript).stringValue, u"Microphone Active (75%)"_s);
    EXPECT_EQ(backends->sound.inputVolume(), 75);
}

// Without a server, or without its client library on the system, every request fails and says why.
TEST(SoundWithoutServer, EveryRequestSaysItFailedAndNothingClaimsSuccess)
{
    struct Case {
        QByteArray library;
        QString why;
    };
    // The first case has the client library but no server at the socket, the second no library at
    // all. The second text is only a beginning, because the loader's own message follows it and
    // differs between systems, hence startsWith below.
    const Case cases[] = {
        { PulseSound::kClientLibrary, u"no sound server"_s },
        { "libtobrin-absent.so.0", u"no sound library (libtobrin-absent.so.0: "_s },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.library.toStdString());
        Reports reports;
        PassedOn inner;
        const PulseSound sound("unix:/nonexistent/native", c.library);
        auto backends = std::make_shared<SessionBackends>(SessionBackends { LogindSession(QDBusConnection(u"none"_s)),
            sound, MprisPlayers(QDBusConnection(u"none"_s)), x11::X11DisplayPower(), reports.sink() });
        SystemScriptRunner runner(inner, backends);
        EXPECT_FALSE(runner.run(SystemKeys::volumeScript(6)));
        const ScriptOutcome microphone = runner.evaluate(SystemKeys::kMicrophoneScript);
        EXPECT_EQ(SystemKeys::microphoneStatus(microphone), std::nullopt) << "no success text";
        const QStringList texts = reports.texts();
        // One text per failed request, in the order of the two calls, as both ran on this thread.
        ASSERT_EQ(texts.size(), 2);
        EXPECT_TRUE(texts.at(0).startsWith(u"Volume change failed: "_s + c.why)) << texts.at(0).toStdString();
        EXPECT_TRUE(texts.at(1).startsWith(u"Microphone toggle failed: "_s + c.why)) << texts.at(1).toStdString();
        // Called on the sound object directly, so the reason comes back in the result and not
        // through reports.
        const QString mute = sound.toggleOutputMute().error;
        EXPECT_TRUE(mute.startsWith(c.why)) << mute.toStdString();
        // No value rather than 0, so that an unknown volume cannot be taken for silence.
        EXPECT_EQ(sound.outputVolume(), std::nullopt);
        EXPECT_EQ(sound.outputMuted(), std::nullopt);
        EXPECT_EQ(sound.inputVolume(), std::nullopt);
    }
}

// Two media players on a private session bus.
class PlayersTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        bus = new PrivateBus;
        if (!bus->unavailable().isEmpty())
            return;
        for (const auto &[name, status] :
            { std::pair { kPaused, u"Paused"_s }, std::pair { kPlaying, u"Playing"_s } }) {
            if (!bus->startMock(name, { name, kPath, kPlayer })) {
                startFailure = u"the media player mock did not start"_s;
                return;
            }
            // The signatures and the body are empty, so the mock only logs the call, which is all
            // these tests look at.
            for (const QString &method : { u"PlayPause"_s, u"Next"_s, u"Previous"_s })
                (void)bus->mock(name, kPath, u"AddMethod"_s, { kPlayer, method, u""_s, u""_s, u""_s });
            (void)bus->mock(name, kPath, u"AddProperty"_s,
                { kPlayer, u"PlaybackStatus"_s, QVariant::fromValue(QDBusVariant(status)) });
        }
    }
    static void TearDownTestSuite()
    {
        delete bus;
        bus = nullptr;
    }
    void SetUp() override
    {
        if (!bus->unavailable().isEmpty())
            GTEST_SKIP() << bus->unavailable().toStdString();
        // dbusmock is there (else the bus says so above), so a mock that does not come up is a fault.
        if (!startFailure.isEmpty())
            FAIL() << startFailure.toStdString();
        // The mocks and their call logs live as long as the suite, so each test has to start from
        // empty logs to count exactly.
        bus->clearCalls(kPaused, kPath);
        bus->clearCalls(kPlaying, kPath);
        backends = std::make_shared<SessionBackends>(
            SessionBackends { LogindSession(bus->connection()), PulseSound("unix:/nonexistent/native"),
                MprisPlayers(bus->connection()), x11::X11DisplayPower(), reports.sink() });
    }

    // This name sorts before the playing one, so picking the first player by name would choose
    // wrongly and the tests would notice.
    static inline const QString kPaused = u"org.mpris.MediaPlayer2.apaused"_s;
    static inline const QString kPlaying = u"org.mpris.MediaPlayer2.bplaying"_s;
    static inline const QString kPath = u"/org/mpris/MediaPlayer2"_s;
    static inline const QString kPlayer = u"org.mpris.MediaPlayer2.Player"_s;
    static inline PrivateBus *bus = nullptr;
    static inline QString startFailure;
    Reports reports;
    PassedOn inner;
    std::shared_ptr<SessionBackends> backends;
};

TEST_F(PlayersTest, PlayerScriptsGoToThePlayingPlayer)
{
    struct Row {
        QString command;
        QString method;
    };
    const Row rows[] = {
        { u"playpause"_s, u"PlayPause"_s },
        { u"next track"_s, u"Next"_s },
        { u"previous track"_s, u"Previous"_s },
    };
    SystemScriptRunner runner(inner, backends);
    for (const Row &row : rows) {
        SCOPED_TRACE(row.command.toStdString());
        EXPECT_TRUE(runner.run(SystemKeys::mediaScript(row.command)));
        // Exactly one call to the playing player and none to the paused one: sending the command
        // to both would start the paused player too.
        EXPECT_EQ(bus->calls(kPlaying, kPath, row.method).size(), 1U);
        EXPECT_TRUE(bus->calls(kPaused, kPath, row.method).empty());
    }
    EXPECT_TRUE(inner.scripts.isEmpty());
    EXPECT_TRUE(reports.texts().isEmpty());
}

TEST_F(PlayersTest, TheMediaKeysThemselvesAreConsumed)
{
    QTemporaryDir sysfs;
    const desktop::SysfsDisplayBrightness backlight(sysfs.path());
    SystemKeyPoster poster(inner, backends, backlight);
    for (const int keyType : { SystemKeys::KeyType::playPause, SystemKeys::KeyType::nextTrack,
             SystemKeys::KeyType::previousTrack, SystemKeys::KeyType::soundUp, SystemKeys::KeyType::soundDown })
        EXPECT_TRUE(poster.postSystemDefinedEvent(SystemKeys::systemKeyEvent(keyType, true, 1)));
    EXPECT_TRUE(inner.systemKeys.isEmpty()) << "a desktop acting on them too would undo the script's change";
    // The script already tells the player what to do. If the key did so as well, playback would be
    // toggled twice and end up as it began.
    EXPECT_TRUE(bus->calls(kPlaying, kPath, u"PlayPause"_s).empty());
}

TEST(PlayersWithoutAny, APlayerCommandWithNoPlayerSaysSo)
{
    // A bus of its own with no mock on it, because the one in PlayersTest has two players.
    PrivateBus bus;
    if (!bus.unavailable().isEmpty())
        GTEST_SKIP() << bus.unavailable().toStdString();
    Reports reports;
    PassedOn inner;
    auto backends = std::make_shared<SessionBackends>(
        SessionBackends { LogindSession(bus.connection()), PulseSound("unix:/nonexistent/native"),
            MprisPlayers(bus.connection()), x11::X11DisplayPower(), reports.sink() });
    SystemScriptRunner runner(inner, backends);
    EXPECT_FALSE(runner.run(SystemKeys::mediaScript(u"next track")));
    // The text names the command by its title, "Next Track", and not by the script's wording "next
    // track".
    EXPECT_EQ(reports.texts(), QStringList { u"Next Track failed: no media player is running"_s });
}

TEST(SystemScriptRunner, RecognisesTheProgramsScriptsAndNothingElse)
{
    using Route = SystemScriptRunner::Route;
    struct Row {
        const char *name;
        QString source;
        SystemScriptRunner::Recognised expected;
    };
    // The amount is part of the result, so 6 and -6 share a route but differ as values. An empty
    // result means the script is not one of the program's own. The last row resembles a volume
    // step of 6 and must still be empty, so a similar statement is not enough for a match.
    const Row rows[] = {
        { "volume up", SystemKeys::volumeScript(6), { Route::outputVolume, 6 } },
        { "volume down", SystemKeys::volumeScript(-6), { Route::outputVolume, -6 } },
        { "mute", SystemKeys::kMuteScript, { Route::outputMute } },
        { "microphone", SystemKeys::kMicrophoneScript, { Route::microphone } },
        { "play", SystemKeys::mediaScript(u"playpause"), { Route::playPause } },
        { "next", SystemKeys::mediaScript(u"next track"), { Route::nextTrack } },
        { "previous", SystemKeys::mediaScript(u"previous track"), { Route::previousTrack } },
        { "spotlight", u"tell application \"System Events\" to key code 49 using command down"_s, {} },
        { "sleep", u"tell application \"System Events\" to sleep"_s, {} },
        { "volume text with more", u"set newVol to curVol + (6)"_s, {} },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(SystemScriptRunner::recognise(row.source), row.expected);
    }
}

} // namespace
