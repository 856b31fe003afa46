/*
 * Drives the simulated scheduler and clock through one SimSystem per test. Tasks are queued first
 * and run on an explicit advance or runDue call, so no test waits in real time. Order, due times,
 * cancelling and the reported thread are read back from what the tasks record.
 */
#include "Tobrin/platform/sim/SimSystem.h"

#include <gtest/gtest.h>

#include <vector>

using tobrin::sim::SimSystem;

TEST(SimScheduler, RunsDueTasksInTimeOrderAndTiesInSubmissionOrder)
{
    SimSystem sys;
    std::vector<int> order;
    sys.scheduler.after(0.2, [&] { order.push_back(3); });
    sys.scheduler.after(0.1, [&] { order.push_back(1); });
    sys.scheduler.after(0.1, [&] { order.push_back(2); });
    sys.scheduler.nextTurn([&] { order.push_back(0); });
    // Stops between the due times 0.1 and 0.2, so task 3 stays queued. The later advance by 1.0
    // reaches 1.15 and runs it.
    sys.scheduler.advanceTo(0.15);
    EXPECT_EQ(order, (std::vector<int> { 0, 1, 2 }));
    EXPECT_DOUBLE_EQ(sys.clock.virtualTime(), 0.15);
    sys.scheduler.advanceBy(1.0);
    EXPECT_EQ(order, (std::vector<int> { 0, 1, 2, 3 }));
}

TEST(SimScheduler, TaskSeesItsOwnDueTimeAndMayScheduleMore)
{
    SimSystem sys;
    std::vector<double> times;
    sys.scheduler.after(0.5, [&] {
        times.push_back(sys.clock.virtualTime());
        // The inner delay counts from the outer task's due time: 0.5 + 0.25 = 0.75, still within
        // the same advance to 2.0.
        sys.scheduler.after(0.25, [&] { times.push_back(sys.clock.virtualTime()); });
    });
    sys.scheduler.advanceTo(2.0);
    EXPECT_EQ(times, (std::vector<double> { 0.5, 0.75 }));
}

TEST(SimScheduler, RepeatingTimerStopsWhenCancelledFromInside)
{
    SimSystem sys;
    int runs = 0;
    // Declared before the call because the task captures it by reference and reads the id that
    // every() has returned by then.
    tobrin::Scheduler::TimerId id = 0;
    id = sys.scheduler.every(2.0, [&] {
        if (++runs == 3)
            sys.scheduler.cancel(id);
    });
    sys.scheduler.advanceTo(100.0);
    EXPECT_EQ(runs, 3);
    EXPECT_EQ(sys.scheduler.pendingCount(), 0u);
}

TEST(SimScheduler, CancelledTimerNeverRuns)
{
    SimSystem sys;
    bool ran = false;
    const auto id = sys.scheduler.after(1.0, [&] { ran = true; });
    sys.scheduler.cancel(id);
    sys.scheduler.cancel(12345); // unknown ids are ignored
    sys.scheduler.advanceTo(5.0);
    EXPECT_FALSE(ran);
}

TEST(SimScheduler, BackgroundWorkRunsOffTheMainThread)
{
    SimSystem sys;
    std::vector<bool> offMain;
    sys.scheduler.background([&] { offMain.push_back(sys.scheduler.isOffMainThread()); });
    sys.scheduler.nextTurn([&] { offMain.push_back(sys.scheduler.isOffMainThread()); });
    // Runs both queued tasks without an advance of the clock.
    sys.scheduler.runDue();
    EXPECT_EQ(offMain, (std::vector<bool> { true, false }));
}

TEST(SimClock, WallTimeAndUptimeFollowVirtualTime)
{
    SimSystem sys;
    const QDateTime start = sys.clock.wallTime();
    const double up = sys.clock.uptime();
    sys.scheduler.advanceBy(1.5);
    EXPECT_EQ(start.msecsTo(sys.clock.wallTime()), 1500);
    EXPECT_DOUBLE_EQ(sys.clock.uptime() - up, 1.5);
}
