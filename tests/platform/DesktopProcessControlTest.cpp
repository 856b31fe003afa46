/*
 * Checks that init, the program itself and identifiers that name no process cannot be opened, and
 * on Linux that an opened child can be killed once and that no signal is sent after it has ended.
 */
#include "Tobrin/platform/desktop/DesktopProcessControl.h"

#include <QCoreApplication>
#include <QProcess>

#include <gtest/gtest.h>

using tobrin::desktop::DesktopProcessControl;

TEST(DesktopProcessControl, RefusesInitAndItself)
{
    DesktopProcessControl control;
    EXPECT_EQ(control.ownProcessIdentifier(), QCoreApplication::applicationPid());
    EXPECT_EQ(control.open(0), nullptr);
    EXPECT_EQ(control.open(1), nullptr);
    EXPECT_EQ(control.open(-5), nullptr);
    EXPECT_EQ(control.open(control.ownProcessIdentifier()), nullptr);
}

#if defined(Q_OS_LINUX)
TEST(DesktopProcessControl, EndsTheOpenedChildAndNothingAfterIt)
{
    QProcess child;
    child.start(QStringLiteral("/bin/sleep"), { QStringLiteral("30") });
    ASSERT_TRUE(child.waitForStarted());
    DesktopProcessControl control;
    auto process = control.open(child.processId());
    // Without process descriptors there is nothing to test, so this skips instead of failing.
    if (!process)
        GTEST_SKIP() << "process descriptors are not available here";
    EXPECT_EQ(process->processIdentifier(), child.processId());
    EXPECT_TRUE(process->executablePath().endsWith(QStringLiteral("sleep")));
    EXPECT_FALSE(process->isTerminated());
    EXPECT_TRUE(process->forceTerminate());
    // The child would sleep for 30 seconds, so an end within 5, reported as a crash, shows that
    // the signal did it.
    ASSERT_TRUE(child.waitForFinished(5000));
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);
    EXPECT_TRUE(process->isTerminated());
    // Reaped: the descriptor still names the ended process, so no signal goes anywhere.
    EXPECT_FALSE(process->kill());
}
#endif
