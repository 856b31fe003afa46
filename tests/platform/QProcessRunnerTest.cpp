/*
 * Runs standard system tools through QProcessRunner and checks that arguments arrive untouched and
 * that exit codes, output, failed starts and timeouts are reported apart. run() waits and returns
 * a result whose started, finished and exitCode fields are tested separately. startDetached()
 * returns only whether the start worked, so its test watches the disk for the child's effect.
 */
#include "Tobrin/platform/desktop/QProcessRunner.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using tobrin::desktop::QProcessRunner;

namespace {

constexpr int kTimeoutMs = 10000;

// Text a shell would act on: splitting, quoting, expansion, substitution, globbing, command separators.
const QStringList kShellBait { u"a b"_s, u"it's \"quoted\""_s, u"$HOME"_s, u"$(id)"_s, u"`id`"_s, u"; echo hi"_s,
    u"*"_s, u"a\\ b"_s, u""_s, u"> out.txt"_s };

} // namespace

TEST(QProcessRunner, EveryArgumentReachesTheChildExactlyAsGiven)
{
    QProcessRunner runner;
    // printf reuses its format until the arguments run out, so each gets its own bracketed line:
    // "a b" must print [a b], while a split would print [a] and [b].
    QStringList arguments { u"[%s]\n"_s };
    arguments.append(kShellBait);
    const tobrin::ProcessResult result = runner.run(u"/usr/bin/printf"_s, arguments, kTimeoutMs);
    ASSERT_TRUE(result.started) << result.error.toStdString();
    EXPECT_TRUE(result.finished);
    EXPECT_EQ(result.exitCode, 0);
    QString expected;
    for (const QString &a : kShellBait)
        expected += u'[' + a + u"]\n"_s;
    EXPECT_EQ(QString::fromUtf8(result.standardOutput), expected);
}

TEST(QProcessRunner, ReportsExitCodesAndDiscardsStandardError)
{
    QProcessRunner runner;
    EXPECT_EQ(runner.run(u"/bin/true"_s, {}, kTimeoutMs).exitCode, 0);
    EXPECT_EQ(runner.run(u"/bin/false"_s, {}, kTimeoutMs).exitCode, 1);

    // ls complains on standard error, so empty output shows that the two streams are not merged.
    const tobrin::ProcessResult listing = runner.run(u"/bin/ls"_s, { u"/no/such/folder"_s }, kTimeoutMs);
    EXPECT_TRUE(listing.finished);
    EXPECT_NE(listing.exitCode, 0);
    EXPECT_TRUE(listing.standardOutput.isEmpty());
}

TEST(QProcessRunner, MissingOrBareExecutableIsNotStartedAndNeverLookedUpInThePath)
{
    QProcessRunner runner;
    // printf and true are usually found through PATH, so their failure to start shows that no
    // lookup takes place.
    for (const QString &path : { u"/no/such/tool"_s, u"printf"_s, u"true"_s }) {
        SCOPED_TRACE(path.toStdString());
        const tobrin::ProcessResult result = runner.run(path, { u"x"_s }, kTimeoutMs);
        EXPECT_FALSE(result.started);
        EXPECT_FALSE(result.error.isEmpty());
        EXPECT_FALSE(runner.startDetached(path, {}));
    }
}

TEST(QProcessRunner, ChildPastTheTimeLimitIsKilled)
{
    QProcessRunner runner;
    QElapsedTimer elapsed;
    elapsed.start();
    const tobrin::ProcessResult result = runner.run(u"/bin/sleep"_s, { u"30"_s }, 200);
    EXPECT_TRUE(result.started);
    EXPECT_FALSE(result.finished);
    EXPECT_EQ(result.exitCode, -1);
    // The bound lies below the 30 seconds of sleep, so waiting for the child to end by itself
    // would fail, yet it leaves a slow machine ample room.
    EXPECT_LT(elapsed.elapsed(), 20000);
}

TEST(QProcessRunner, DetachedChildGetsItsArgumentsIntact)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString made = dir.filePath(u"it's a \"file\"; $(id) *"_s);
    QProcessRunner runner;
    ASSERT_TRUE(runner.startDetached(u"/usr/bin/touch"_s, { made }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(made); }, kTimeoutMs));
    // Comparing the whole listing also catches a name split into several files.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList { QFileInfo(made).fileName() });
}
