#include "Tobrin/app/desktop/SingleInstance.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <functional>
#include <future>
#include <latch>
#include <linux/capability.h>
#include <memory>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace tobrin::desktop {
namespace {

// A runtime folder of its own, so the test never meets a real instance.
struct RuntimeDir {
    QTemporaryDir dir;
    QString socket() const { return dir.filePath(u"tobrin.socket"_s); }
};

// Sends from a worker thread: the client waits for the answer, which the running instance gives from its loop.
bool sendFromAnotherLaunch(const QString &socket, const QList<QUrl> &urls, QSignalSpy &spy)
{
    std::future<bool> sent = std::async(std::launch::async, [socket, urls] {
        SingleInstance second(socket);
        return second.sendToRunning(urls);
    });
    while (sent.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
        spy.wait(5);
    return sent.get();
}

TEST(SingleInstance, SecondLaunchReachesTheRunningOneWithItsUrls)
{
    RuntimeDir runtime;
    SingleInstance first(runtime.socket());
    ASSERT_TRUE(first.listen());
    QSignalSpy requests(&first, &SingleInstance::activationRequested);

    SingleInstance second(runtime.socket());
    EXPECT_FALSE(second.listen()); // the running instance answers: this launch is not the one

    ASSERT_TRUE(sendFromAnotherLaunch(runtime.socket(), {}, requests));
    ASSERT_TRUE(sendFromAnotherLaunch(
        runtime.socket(), { QUrl(u"tobrin://open-studio"_s), QUrl(u"https://example.com/"_s) }, requests));
    QTRY_COMPARE(requests.count(), 2);
    EXPECT_TRUE(requests.at(0).at(0).value<QList<QUrl>>().isEmpty());
    // Only the program's own scheme is passed on.
    EXPECT_EQ(requests.at(1).at(0).value<QList<QUrl>>(), QList<QUrl> { QUrl(u"tobrin://open-studio"_s) });
}

TEST(SingleInstance, TheChannelIsTheUsersOnly)
{
    RuntimeDir runtime;
    SingleInstance first(runtime.socket());
    ASSERT_TRUE(first.listen());
    const QFileInfo socket(runtime.socket());
    ASSERT_TRUE(socket.exists());
    EXPECT_FALSE(socket.permissions()
        & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeGroup
            | QFile::ExeOther));
}

TEST(SingleInstance, ALeftOverSocketIsReplaced)
{
    RuntimeDir runtime;
    {
        QFile stale(runtime.socket());
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    }
    SingleInstance first(runtime.socket());
    EXPECT_TRUE(first.listen());
}

TEST(SingleInstance, NoRunningInstanceMeansNothingIsDelivered)
{
    RuntimeDir runtime;
    SingleInstance lonely(runtime.socket());
    EXPECT_FALSE(lonely.sendToRunning({}, 200));
}

TEST(SingleInstance, MalformedMessagesAreDropped)
{
    RuntimeDir runtime;
    SingleInstance first(runtime.socket());
    ASSERT_TRUE(first.listen());
    QSignalSpy requests(&first, &SingleInstance::activationRequested);
    std::future<void> sent = std::async(std::launch::async, [path = runtime.socket()] {
        QLocalSocket socket;
        socket.connectToServer(path);
        if (socket.waitForConnected(1000)) {
            socket.write("{\"not\": \"a list\"}\n");
            socket.waitForBytesWritten(1000);
            socket.waitForDisconnected(1000);
        }
    });
    while (sent.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
        requests.wait(5);
    EXPECT_EQ(requests.count(), 0);
}

TEST(SingleInstance, UrlsAmongTheArguments)
{
    EXPECT_EQ(SingleInstance::urlsIn({ u"/usr/bin/tobrin"_s, u"--startup"_s, u"tobrin://open-studio?x=1"_s,
                  u"file:///etc/passwd"_s, u"tobrin"_s }),
        QList<QUrl> { QUrl(u"tobrin://open-studio?x=1"_s) });
    // The program's own path is never taken for a URL.
    EXPECT_TRUE(SingleInstance::urlsIn({ u"tobrin://x"_s }).isEmpty());
}

// Sets an environment variable (or removes it) for as long as it lives.
class ScopedEnv {
public:
    ScopedEnv(const char *name, const std::optional<QString> &value)
        : m_name(name)
        , m_saved(qgetenv(name))
    {
        if (value)
            qputenv(name, value->toLocal8Bit());
        else
            qunsetenv(name);
    }
    ~ScopedEnv()
    {
        if (m_saved.isNull())
            qunsetenv(m_name);
        else
            qputenv(m_name, m_saved);
    }

private:
    const char *m_name;
    QByteArray m_saved;
};

QFile::Permissions otherThanOwner(const QString &path)
{
    return QFileInfo(path).permissions()
        & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther
            | QFile::ExeOther);
}

TEST(SingleInstance, TheSocketLivesInAFolderOnlyTheUserCanEnter)
{
    QTemporaryDir dir;
    const QString runtime = dir.filePath(u"runtime"_s);
    const QString temp = dir.filePath(u"tmp"_s);
    const QString cache = dir.filePath(u"cache"_s);
    ASSERT_TRUE(QDir().mkpath(temp));
    ASSERT_TRUE(QDir().mkpath(runtime));
    ASSERT_EQ(::chmod(QFile::encodeName(runtime).constData(), 0700), 0);
    const ScopedEnv tmpdir("TMPDIR", temp);
    const ScopedEnv cacheHome("XDG_CACHE_HOME", cache);
    const QString own = u"/tobrin-%1"_s.arg(::geteuid());
    {
        const ScopedEnv xdg("XDG_RUNTIME_DIR", runtime);
        EXPECT_EQ(SingleInstance::defaultSocketPath(), runtime + u"/tobrin.socket"_s);
    }
    const ScopedEnv xdg("XDG_RUNTIME_DIR", std::nullopt);
    // In the shared temporary folder only within a folder of the user's own, closed to others.
    EXPECT_EQ(SingleInstance::defaultSocketPath(), temp + own + u"/tobrin.socket"_s);
    EXPECT_EQ(otherThanOwner(temp + own), QFile::Permissions {});
    ASSERT_EQ(::chmod(QFile::encodeName(temp + own).constData(), 0777), 0);
    EXPECT_EQ(SingleInstance::defaultSocketPath(), temp + own + u"/tobrin.socket"_s);
    EXPECT_EQ(otherThanOwner(temp + own), QFile::Permissions {});

    // A name planted there by someone else (here a link) is never used: the cache folder is the user's own.
    ASSERT_TRUE(QDir(temp + own).removeRecursively());
    ASSERT_TRUE(QFile::link(dir.path(), temp + own));
    EXPECT_EQ(SingleInstance::defaultSocketPath(), cache + own + u"/tobrin.socket"_s);
    EXPECT_EQ(otherThanOwner(cache + own), QFile::Permissions {});
    if (::geteuid() == 0) {
        QFile::remove(temp + own);
        ASSERT_TRUE(QDir().mkpath(temp + own));
        ASSERT_EQ(::chown(QFile::encodeName(temp + own).constData(), 65534, 65534), 0);
        EXPECT_EQ(SingleInstance::defaultSocketPath(), cache + own + u"/tobrin.socket"_s);
    }
}

// Another user's instance is neither joined nor handed anything, and another user's launch is not heard: the
// peer's user is injected here, so this runs without privileges.
TEST(SingleInstance, OnlyTheSameUserIsJoinedOrHeard)
{
    RuntimeDir runtime;
    SingleInstance first(runtime.socket());
    ASSERT_TRUE(first.listen());
    QSignalSpy requests(&first, &SingleInstance::activationRequested);

    SingleInstance stranger(runtime.socket(), ::geteuid() + 1);
    // Neither takes the socket nor runs beside the instance that holds the folder.
    EXPECT_FALSE(stranger.listen());
    EXPECT_FALSE(SingleInstance(runtime.socket(), ::geteuid() + 1)
                     .sendToRunning({ QUrl(u"tobrin://open?token=secret"_s) }, 500));
    ASSERT_TRUE(sendFromAnotherLaunch(runtime.socket(), { QUrl(u"tobrin://open-studio"_s) }, requests));
    QTRY_COMPARE(requests.count(), 1);
    EXPECT_EQ(requests.at(0).at(0).value<QList<QUrl>>(), QList<QUrl> { QUrl(u"tobrin://open-studio"_s) });

    RuntimeDir other;
    SingleInstance strangersInstance(other.socket(), ::geteuid() + 1);
    ASSERT_TRUE(strangersInstance.listen());
    QSignalSpy heard(&strangersInstance, &SingleInstance::activationRequested);
    EXPECT_FALSE(sendFromAnotherLaunch(other.socket(), { QUrl(u"tobrin://open-studio"_s) }, heard));
    EXPECT_EQ(heard.count(), 0);
}

// A child process of this test; ended and reaped when the test ends.
struct Child {
    pid_t pid = -1;
    ~Child()
    {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }
};

sockaddr_un addressOf(const QString &path)
{
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const QByteArray native = QFile::encodeName(path);
    std::memcpy(
        address.sun_path, native.constData(), std::min<std::size_t>(native.size(), sizeof address.sun_path - 1));
    return address;
}

// Lowers how many descriptors this process may hold, for as long as it lives.
class DescriptorLimit {
public:
    explicit DescriptorLimit(rlim_t count)
    {
        ::getrlimit(RLIMIT_NOFILE, &m_saved);
        rlimit lowered = m_saved;
        lowered.rlim_cur = std::min(count, m_saved.rlim_cur);
        ::setrlimit(RLIMIT_NOFILE, &lowered);
    }
    ~DescriptorLimit() { ::setrlimit(RLIMIT_NOFILE, &m_saved); }
    DescriptorLimit(const DescriptorLimit &) = delete;
    DescriptorLimit &operator=(const DescriptorLimit &) = delete;

private:
    rlimit m_saved {};
};

void pause1ms()
{
    const timespec pause { 0, 1000000 };
    ::nanosleep(&pause, nullptr);
}

TEST(SingleInstance, AnotherUsersServerIsHandedNothing)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "Running a server as another user needs root; OnlyTheSameUserIsJoinedOrHeard checks the "
                        "same refusal with an injected user";
    RuntimeDir runtime;
    const sockaddr_un address = addressOf(runtime.socket());
    int ready[2];
    int report[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(report), 0);
    Child server;
    server.pid = ::fork();
    ASSERT_GE(server.pid, 0);
    if (server.pid == 0) {
        // Only system calls from here on: the server of user "nobody" reports whatever a launch sends it.
        std::signal(SIGPIPE, SIG_IGN);
        const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (::bind(listener, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0
            || ::chmod(address.sun_path, 0777) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0
            || ::listen(listener, 8) != 0)
            ::_exit(2);
        (void)!::write(ready[1], "r", 1);
        for (;;) {
            const int connection = ::accept(listener, nullptr, nullptr);
            char buffer[4096];
            ssize_t n = 0;
            while ((n = ::read(connection, buffer, sizeof buffer)) > 0)
                (void)!::write(report[1], buffer, static_cast<std::size_t>(n));
            (void)!::write(connection, "ok\n", 3);
            ::close(connection);
        }
    }
    ::close(ready[1]);
    ::close(report[1]);
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1) << "the other user's server did not start";

    SingleInstance launch(runtime.socket());
    EXPECT_TRUE(launch.listen()); // runs on its own
    EXPECT_FALSE(launch.sendToRunning({ QUrl(u"tobrin://open?token=secret"_s) }, 1000));

    ::kill(server.pid, SIGKILL);
    ::waitpid(server.pid, nullptr, 0);
    server.pid = -1;
    QByteArray received;
    char buffer[4096];
    for (ssize_t n = 0; (n = ::read(report[0], buffer, sizeof buffer)) > 0;)
        received.append(buffer, n);
    ::close(ready[0]);
    ::close(report[0]);
    EXPECT_FALSE(received.contains("token")) << received.toStdString();
}

// A launch that cannot reach the running instance says why, for the one line it prints before it ends.
TEST(SingleInstance, ALaunchThatCannotReachTheRunningOneSaysWhy)
{
    // A listener of the test's own that never answers: with a full queue, or one that takes every launch and hangs
    // up, as the instance does with those beyond the few it hears at once.
    enum class Listener { none, fullQueue, silent, hangsUp };
    const struct {
        const char *name;
        Listener listener;
        const char *why;
        // Short where the launch must wait it out; long where the answer comes at once, so a loaded machine
        // cannot run it out first.
        int timeoutMs;
    } cases[] = {
        { "nobody listens", Listener::none, "No such file or directory", 5000 },
        { "its queue is full", Listener::fullQueue, "it is too busy to take the connection", 300 },
        { "it never answers", Listener::silent, "it did not answer in time", 300 },
        { "it hangs up every time", Listener::hangsUp, "it is too busy to take the connection", 300 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        RuntimeDir runtime;
        const sockaddr_un address = addressOf(runtime.socket());
        const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        std::vector<int> queued;
        std::thread hangUp;
        std::atomic<bool> launchDone = false;
        std::atomic<int> hungUp = 0;
        if (c.listener != Listener::none) {
            ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);
            ASSERT_EQ(::listen(listener, 0), 0);
        }
        if (c.listener == Listener::fullQueue) {
            for (int i = 0; i < 8; ++i) {
                const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
                queued.push_back(fd);
                if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0)
                    break;
            }
        }
        if (c.listener == Listener::hangsUp) {
            hangUp = std::thread([listener, &launchDone, &hungUp] {
                pollfd waiting { listener, POLLIN, 0 };
                while (!launchDone) {
                    if (::poll(&waiting, 1, 10) <= 0)
                        continue;
                    if (const int taken = ::accept(listener, nullptr, nullptr); taken >= 0) {
                        ::close(taken);
                        ++hungUp;
                    }
                }
            });
        }
        SingleInstance launch(runtime.socket());
        QString why;
        EXPECT_FALSE(launch.sendToRunning({}, c.timeoutMs, &why));
        EXPECT_TRUE(why.contains(QLatin1StringView(c.why))) << why.toStdString();
        launchDone = true;
        if (hangUp.joinable()) {
            hangUp.join();
            EXPECT_GE(hungUp, 2) << "a launch turned away did not ask again";
        }
        for (const int fd : queued)
            ::close(fd);
        ::close(listener);
    }
}

// Far more idle connections than this process has descriptors for: the instance keeps its socket, a later launch
// does not start a second instance while it is busy, and once the idle ones are dropped launches reach it again.
TEST(SingleInstance, AFloodOfIdleConnectionsNeitherKnocksItOutNorLetsASecondOneIn)
{
    constexpr int kFlood = 600;
    constexpr rlim_t kOwnDescriptors = 256;
    RuntimeDir runtime;
    SingleInstance first(runtime.socket());
    ASSERT_TRUE(first.listen());
    QSignalSpy requests(&first, &SingleInstance::activationRequested);

    const sockaddr_un address = addressOf(runtime.socket());
    int full[2];
    int done[2];
    int hold[2];
    ASSERT_EQ(::pipe(full), 0);
    ASSERT_EQ(::pipe(done), 0);
    ASSERT_EQ(::pipe(hold), 0);
    Child flood;
    flood.pid = ::fork();
    ASSERT_GE(flood.pid, 0);
    if (flood.pid == 0) {
        // Only system calls from here on: connect again and again, never send anything, keep every connection.
        rlimit limit {};
        ::getrlimit(RLIMIT_NOFILE, &limit);
        limit.rlim_cur = limit.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &limit);
        bool toldFull = false;
        for (int i = 0; i < kFlood; ++i) {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
            while (::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
                if (errno != EAGAIN)
                    ::_exit(3);
                if (!toldFull)
                    (void)!::write(full[1], "f", 1);
                toldFull = true;
                pause1ms();
            }
        }
        (void)!::write(done[1], "d", 1);
        char byte = 0;
        (void)!::read(hold[0], &byte, 1);
        ::_exit(0);
    }
    ::close(full[1]);
    ::close(done[1]);
    ::close(hold[0]);
    const DescriptorLimit fewDescriptors(kOwnDescriptors);

    // While the instance is busy (here: not turning to its loop) its queue fills up; a launch then must neither
    // take the socket away nor become a second instance.
    char byte = 0;
    ASSERT_EQ(::read(full[0], &byte, 1), 1) << "the flood never filled the queue";
    {
        SingleInstance second(runtime.socket());
        EXPECT_FALSE(second.listen());
        EXPECT_TRUE(QFileInfo::exists(runtime.socket()));
    }

    // The instance takes in the rest of the flood.
    pollfd finished { done[0], POLLIN, 0 };
    for (int waited = 0; ::poll(&finished, 1, 0) == 0 && waited < 60000; waited += 5)
        QTest::qWait(5);
    ASSERT_EQ(::read(done[0], &byte, 1), 1) << "the flood did not get through";
    EXPECT_TRUE(QFileInfo::exists(runtime.socket()));

    // Every flood connection is still open on the other side; the idle ones are dropped, and a launch gets in.
    QTest::qWait(SingleInstance::kIdleTimeoutMs + 500);
    ASSERT_TRUE(sendFromAnotherLaunch(runtime.socket(), { QUrl(u"tobrin://open-studio"_s) }, requests));
    QTRY_COMPARE(requests.count(), 1);
    ::close(hold[1]);
    ::close(full[0]);
    ::close(done[0]);
}

// Launches started at the same moment, none finding an instance: exactly one becomes it, and every other one hands
// over to it, even when more of them arrive than the instance hears at once while it is still starting up.
TEST(SingleInstance, LaunchesAtTheSameMomentLeaveOneInstanceThatHearsEveryOther)
{
    for (const int launches : { 6, 12 }) {
        SCOPED_TRACE(launches);
        RuntimeDir runtime;
        std::latch released(launches);
        std::atomic<int> instances = 0;
        std::atomic<int> heard = 0;
        std::vector<QString> failures(static_cast<std::size_t>(launches));
        std::vector<std::unique_ptr<QThread>> threads;
        for (int i = 0; i < launches; ++i) {
            threads.emplace_back(QThread::create([&, i] {
                SingleInstance launch(runtime.socket());
                released.arrive_and_wait();
                if (launch.listen()) {
                    ++instances;
                    QObject::connect(&launch, &SingleInstance::activationRequested, [&heard] { ++heard; });
                    // As the program, which turns to its loop only once it has set itself up: the launches queue.
                    QThread::msleep(300);
                    QEventLoop().exec();
                } else if (QString why; !launch.sendToRunning({}, 10000, &why)) {
                    failures[static_cast<std::size_t>(i)] = why.isEmpty() ? u"failed"_s : why;
                }
            }));
            threads.back()->start();
        }
        // The ones that handed over end by themselves; the instance runs until told to quit.
        const auto ended = [&threads] {
            return std::ranges::count_if(threads, [](const auto &thread) { return thread->isFinished(); });
        };
        for (int waited = 0; ended() < launches - 1 && waited < 30000; waited += 10)
            QThread::msleep(10);
        for (int waited = 0; heard < launches - 1 && waited < 10000; waited += 10)
            QThread::msleep(10);
        for (const auto &thread : threads) {
            thread->quit();
            thread->wait();
        }
        EXPECT_EQ(instances, 1);
        EXPECT_EQ(heard, launches - 1);
        for (const QString &why : failures)
            EXPECT_TRUE(why.isEmpty()) << why.toStdString();
    }
}

// An instance hears only so many launches at once; one turned away while it is busy asks again until its deadline,
// and says so when it stays busy that long.
TEST(SingleInstance, ALaunchTurnedAwayWhileTheInstanceIsBusyAsksAgain)
{
    const struct {
        const char *name;
        // When the launches that keep the instance busy go away; never while the launch waits, if negative.
        int busyForMs;
        int timeoutMs;
        bool handedOver;
    } cases[] = {
        { "busy for a moment", 300, 5000, true },
        { "busy past its deadline", -1, 500, false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        RuntimeDir runtime;
        SingleInstance first(runtime.socket());
        ASSERT_TRUE(first.listen());
        QSignalSpy requests(&first, &SingleInstance::activationRequested);
        const sockaddr_un address = addressOf(runtime.socket());
        std::vector<int> idle;
        for (int i = 0; i < SingleInstance::kMaxConnections; ++i) {
            idle.push_back(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
            ASSERT_EQ(::connect(idle.back(), reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);
        }
        QTest::qWait(100); // all of them are being heard
        const auto closeIdle = [&idle] {
            for (const int fd : std::exchange(idle, {}))
                ::close(fd);
        };

        QString why;
        std::future<bool> sent = std::async(std::launch::async,
            [&runtime, &c, &why] { return SingleInstance(runtime.socket()).sendToRunning({}, c.timeoutMs, &why); });
        QElapsedTimer busy;
        busy.start();
        while (sent.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready) {
            requests.wait(5);
            if (c.busyForMs >= 0 && busy.elapsed() >= c.busyForMs)
                closeIdle();
        }
        closeIdle();
        EXPECT_EQ(sent.get(), c.handedOver) << why.toStdString();
        if (c.handedOver)
            QTRY_COMPARE(requests.count(), 1);
        else
            EXPECT_TRUE(why.contains("it is too busy to take the connection"_L1)) << why.toStdString();
    }
}

// Counts the broken-pipe signals this process gets while it lives; a write that meets one fails as it would with
// the signal ignored, so a fault shows as a count rather than as a test program that ends.
class BrokenPipeCount {
public:
    BrokenPipeCount()
    {
        s_count = 0;
        struct sigaction action { };
        action.sa_handler = [](int) { ++s_count; };
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        ::sigaction(SIGPIPE, &action, &m_saved);
    }
    ~BrokenPipeCount() { ::sigaction(SIGPIPE, &m_saved, nullptr); }
    BrokenPipeCount(const BrokenPipeCount &) = delete;
    BrokenPipeCount &operator=(const BrokenPipeCount &) = delete;
    int count() const { return s_count; }

private:
    static inline std::atomic<int> s_count = 0;
    struct sigaction m_saved { };
};

// A launch that hangs up before the instance answers (it only knocked, or gave up on an instance that was stopped
// or slow) loses the answer; the instance neither ends on it nor stops answering the next launch. The instance does
// not turn to its loop until each has hung up, as a stopped one would not.
TEST(SingleInstance, ALaunchThatHangsUpBeforeTheAnswerLeavesTheInstanceAnswering)
{
    const struct {
        const char *name;
        // Returns how many messages it left with the instance before hanging up.
        std::function<int(const QString &socket)> hangUp;
    } cases[] = {
        { "sends and hangs up at once",
            [](const QString &socket) {
                const sockaddr_un address = addressOf(socket);
                constexpr int kLaunches = 40; // fewer than the instance queues
                for (int i = 0; i < kLaunches; ++i) {
                    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
                    const bool sent = ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0
                        && ::write(fd, "[]\n", 3) == 3;
                    ::close(fd);
                    if (!sent) {
                        ADD_FAILURE() << "launch " << i << " did not get its message through";
                        return i;
                    }
                }
                return kLaunches;
            } },
        { "gave up waiting for the answer",
            [](const QString &socket) {
                QString why;
                const bool sent = std::async(std::launch::async, [&socket, &why] {
                    return SingleInstance(socket).sendToRunning({}, 200, &why);
                }).get();
                EXPECT_FALSE(sent);
                EXPECT_TRUE(why.contains("it did not answer in time"_L1)) << why.toStdString();
                return 1;
            } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        RuntimeDir runtime;
        SingleInstance first(runtime.socket());
        ASSERT_TRUE(first.listen());
        QSignalSpy requests(&first, &SingleInstance::activationRequested);
        const BrokenPipeCount brokenPipes;
        int sent = 0;
        for (int round = 0; round < 5; ++round) {
            sent += c.hangUp(runtime.socket());
            QTRY_COMPARE(requests.count(), sent);
        }
        EXPECT_EQ(brokenPipes.count(), 0);

        ASSERT_TRUE(sendFromAnotherLaunch(runtime.socket(), {}, requests));
        SingleInstance next(runtime.socket());
        EXPECT_FALSE(next.listen());
    }
}

// Takes from the calling thread root's power to write through any folder's mode, so that a folder closed to its
// owner is closed to the test as well. Threads have capabilities of their own: the rest of the test program keeps
// them. Nothing changes for another user.
void writeAsThePlainOwner()
{
    __user_cap_header_struct header { _LINUX_CAPABILITY_VERSION_3, 0 };
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] {};
    if (::syscall(SYS_capget, &header, data) != 0)
        return;
    for (const int capability : { CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER })
        data[capability / 32].effective &= ~(1U << (capability % 32));
    ::syscall(SYS_capset, &header, data);
}

template <typename Work> auto asThePlainOwner(Work work)
{
    return std::async(std::launch::async, [&work] {
        writeAsThePlainOwner();
        return work();
    }).get();
}

void setMode(const QString &path, mode_t mode) { ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0); }

// A folder that cannot take the socket is passed over for the next of the user's own; where none can take it, the
// first of them still holds it, for one launch to run there without it.
TEST(SingleInstance, TheSocketGoesToTheFirstFolderOfTheUsersOwnThatCanTakeIt)
{
    enum Folder { runtime, temporary, cache };
    const struct {
        const char *name;
        bool runtimePathTooLong;
        // Which of the folders are closed to writing (owner read and search only).
        std::vector<Folder> closed;
        Folder expected;
    } cases[] = {
        { "all can take it", false, {}, runtime },
        { "the runtime folder is closed", false, { runtime }, temporary },
        { "the runtime folder's path is too long for a socket", true, {}, temporary },
        { "the runtime and temporary folders are closed", false, { runtime, temporary }, cache },
        { "every folder is closed", false, { runtime, temporary, cache }, runtime },
    };
    const QString own = u"tobrin-%1"_s.arg(::geteuid());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString folders[] = {
            dir.filePath(c.runtimePathTooLong ? u"runtime-"_s + QString(100, u'x') : u"runtime"_s),
            dir.filePath(u"tmp/"_s + own),
            dir.filePath(u"cache/"_s + own),
        };
        for (const QString &folder : folders) {
            ASSERT_TRUE(QDir().mkpath(folder));
            setMode(folder, 0700);
        }
        for (const Folder folder : c.closed)
            setMode(folders[folder], 0500);
        const ScopedEnv xdg("XDG_RUNTIME_DIR", folders[runtime]);
        const ScopedEnv tmpdir("TMPDIR", dir.filePath(u"tmp"_s));
        const ScopedEnv cacheHome("XDG_CACHE_HOME", dir.filePath(u"cache"_s));

        EXPECT_EQ(asThePlainOwner(&SingleInstance::defaultSocketPath).toStdString(),
            QString(folders[c.expected] + u"/tobrin.socket"_s).toStdString());
        // Nothing is left behind by looking.
        for (const QString &folder : folders) {
            EXPECT_TRUE(QDir(folder).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
                << folder.toStdString();
            setMode(folder, 0700);
        }
    }
}

// Where the socket cannot be made, one of the launches at the same moment runs without it and every other one is
// turned away, saying why, for as long as it runs; then the next launch runs. Where not even the folder can be
// locked, or there is no folder of the user's own, none runs: never two.
TEST(SingleInstance, WhereTheSocketCannotBeMadeOneLaunchRunsAtMost)
{
    constexpr int kLaunches = 6;
    const struct {
        const char *name;
        mode_t folderMode;
        bool oneRuns;
    } cases[] = {
        { "the folder is closed to writing", 0500, true },
        { "the folder can only be passed through", 0100, false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        RuntimeDir runtime;
        setMode(runtime.dir.path(), c.folderMode);
        std::latch released(kLaunches);
        std::promise<void> quit;
        const std::shared_future<void> quitting = quit.get_future().share();
        std::atomic<int> running = 0;
        std::atomic<int> decided = 0;
        std::vector<QString> refusals(kLaunches);
        std::vector<QString> whys(kLaunches);
        std::vector<std::thread> launches;
        for (int i = 0; i < kLaunches; ++i) {
            launches.emplace_back([&, i] {
                writeAsThePlainOwner();
                SingleInstance launch(runtime.socket());
                released.arrive_and_wait();
                if (launch.listen()) {
                    ++running;
                    ++decided;
                    quitting.wait();
                    return;
                }
                refusals[static_cast<std::size_t>(i)] = launch.refusal();
                QString why;
                if (launch.refusal().isEmpty() && !launch.sendToRunning({}, 1000, &why))
                    whys[static_cast<std::size_t>(i)] = why;
                ++decided;
            });
        }
        for (int waited = 0; decided < kLaunches && waited < 20000; waited += 10)
            QThread::msleep(10);
        EXPECT_EQ(running, c.oneRuns ? 1 : 0);
        // Every other launch was turned away by the one running, or refused where none may run.
        const auto count = [](const std::vector<QString> &texts, QLatin1StringView part) {
            return std::ranges::count_if(texts, [part](const QString &text) { return text.contains(part); });
        };
        EXPECT_EQ(count(whys, "has no socket"_L1), c.oneRuns ? kLaunches - 1 : 0);
        EXPECT_EQ(count(refusals, "runs only once"_L1), c.oneRuns ? 0 : kLaunches);
        // A launch while it runs is turned away too; once it ended, one runs again.
        const auto laterLaunchRuns
            = [&runtime] { return asThePlainOwner([&runtime] { return SingleInstance(runtime.socket()).listen(); }); };
        EXPECT_FALSE(laterLaunchRuns());
        quit.set_value();
        for (std::thread &launch : launches)
            launch.join();
        EXPECT_EQ(laterLaunchRuns(), c.oneRuns);
        setMode(runtime.dir.path(), 0700);
        EXPECT_FALSE(QFileInfo::exists(runtime.socket()));
    }

    SingleInstance nowhere { QString() };
    EXPECT_FALSE(nowhere.listen());
    EXPECT_FALSE(nowhere.refusal().isEmpty());
}

} // namespace
} // namespace tobrin::desktop
