#include "Tobrin/app/desktop/SingleInstance.h"

#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <future>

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

TEST(SingleInstance, DefaultSocketLivesInTheRuntimeFolder)
{
    RuntimeDir runtime;
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", runtime.dir.path().toUtf8());
    EXPECT_EQ(SingleInstance::defaultSocketPath(), runtime.socket());
    if (saved.isNull())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", saved);
}

} // namespace
} // namespace tobrin::desktop
