#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/system/background_task.h"

namespace {

// However a task ends (waited for, destroyed, replaced, moved), its work has
// run exactly once by then, and on the caller's stack nothing dangles.
TEST(BackgroundTask, WorkHasRunOnceWhenWaitedForDestroyedOrReplaced) {
    std::atomic<int> runs{0};
    const auto slowWork = [&runs] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ++runs;
    };
    {
        BackgroundTask task(slowWork);
        task.wait();
        EXPECT_EQ(runs, 1);
        task.wait();
        EXPECT_EQ(runs, 1);
    }
    { BackgroundTask task(slowWork); }
    EXPECT_EQ(runs, 2);
    {
        BackgroundTask task(slowWork);
        task = BackgroundTask(slowWork);  // the first is waited for as it goes
        EXPECT_GE(runs, 3);
        BackgroundTask moved(std::move(task));
        moved.wait();
        EXPECT_EQ(runs, 4);
    }
    EXPECT_EQ(runs, 4);
    BackgroundTask none;
    none.wait();
}

TEST(BackgroundTask, RunsBesideTheCaller) {
    std::atomic<bool> release{false}, started{false};
    BackgroundTask task([&] {
        started = true;
        while (!release) std::this_thread::yield();
    });
    // The caller goes on while the work waits for it.
    while (!started) std::this_thread::yield();
    release = true;
    task.wait();
}

}  // namespace
