/*
 * Drives QtScheduler with short real timers and counts which callbacks run. Callbacks need the
 * event loop, so the tests start timers, then spin the loop until the expected count or a time
 * limit is reached. Where a callback must not run, a further short wait gives it the chance to
 * show itself.
 */
#include "Tobrin/platform/desktop/QtScheduler.h"

#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace tobrin::desktop {
namespace {

constexpr int kTimeoutMs = 5000;

TEST(QtScheduler, TimersRunInOrderOnceAndACancelledOneNever)
{
    QtScheduler scheduler;
    std::vector<int> ran;
    // Started out of order on purpose: the due times, not the order of the calls, must give 1, 2,
    // 3.
    scheduler.after(0.03, [&] { ran.push_back(3); });
    const Scheduler::TimerId cancelled = scheduler.after(0.01, [&] { ran.push_back(99); });
    scheduler.after(0.0, [&] { ran.push_back(1); });
    scheduler.after(0.02, [&] { ran.push_back(2); });
    scheduler.cancel(cancelled);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ran.size() >= 3; }, kTimeoutMs));
    QTest::qWait(50);
    EXPECT_EQ(ran, (std::vector<int> { 1, 2, 3 }));
}

TEST(QtScheduler, AnIdThatRanOrWasCancelledNeverStopsALaterTimer)
{
    QtScheduler scheduler;
    int first = 0, later = 0;
    const Scheduler::TimerId done = scheduler.after(0.0, [&] { ++first; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return first == 1; }, kTimeoutMs));
    const Scheduler::TimerId cancelled = scheduler.after(10.0, [] {});
    scheduler.cancel(cancelled);
    // The loop may hand the later timers the numbers of the ones gone; the scheduler's ids stay apart.
    const Scheduler::TimerId next = scheduler.after(0.01, [&] { ++later; });
    scheduler.after(0.01, [&] { ++later; });
    EXPECT_NE(next, done);
    EXPECT_NE(next, cancelled);
    // Both ids are stale by now; if either matched a live timer, `later` would stop short of 2.
    scheduler.cancel(done);
    scheduler.cancel(cancelled);
    EXPECT_TRUE(QTest::qWaitFor([&] { return later == 2; }, kTimeoutMs));
}

TEST(QtScheduler, ATaskMayStartTheNextTimerAndARepeatingOneMayCancelItself)
{
    QtScheduler scheduler;
    int chained = 0;
    // The lambda captures `step` by reference to start itself again, so `step` must outlive the
    // timers.
    std::function<void()> step = [&] {
        if (++chained < 3)
            scheduler.after(0.0, step);
    };
    scheduler.after(0.0, step);

    int repeats = 0;
    // Declared before the call because the callback reads it by reference; it holds the real id by
    // the time the loop first runs the callback.
    Scheduler::TimerId repeating = 0;
    repeating = scheduler.every(0.005, [&] {
        if (++repeats == 3)
            scheduler.cancel(repeating);
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return chained == 3 && repeats == 3; }, kTimeoutMs));
    // Ten periods of 5 ms, enough for a timer that survived its own cancel to raise the count.
    QTest::qWait(50);
    EXPECT_EQ(chained, 3);
    EXPECT_EQ(repeats, 3);
}

TEST(QtScheduler, TimersGoneWithTheSchedulerNeverRun)
{
    bool ran = false;
    {
        // The scope ends before the event loop runs, so the timer is still pending when its
        // scheduler is destroyed.
        QtScheduler scheduler;
        scheduler.after(0.0, [&] { ran = true; });
    }
    QTest::qWait(30);
    EXPECT_FALSE(ran);
}

} // namespace
} // namespace tobrin::desktop
