// The thread helper of the search: small tasks stay on the calling thread,
// large ones are spread over the cores, and either way every task runs once
// and a failure comes back to the caller.

#include "share_out.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

namespace romwire::search {
namespace {

TEST(ShareOut, EveryTaskRunsOnceAloneOrOnThreadsAndAFailureComesBack)
{
    constexpr int Tasks = 32;
    for (const std::size_t taskBytes : {ThreadedTaskBytes - 1, ThreadedTaskBytes}) {
        SCOPED_TRACE(taskBytes);
        std::vector<std::atomic<int>> runs(Tasks);
        std::mutex lock;
        std::set<std::thread::id> threads;
        ShareOut(Tasks, taskBytes, [&](int task) {
            // Long enough that helpers, where there are any, get a share.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            ++runs[std::size_t(task)];
            const std::lock_guard held(lock);
            threads.insert(std::this_thread::get_id());
        });
        for (const std::atomic<int>& run : runs)
            EXPECT_EQ(run.load(), 1);
        const bool shared = taskBytes >= ThreadedTaskBytes && UsableCores() > 1;
        EXPECT_EQ(threads.size() > 1, shared);
        EXPECT_THROW(ShareOut(Tasks, taskBytes,
                              [](int task) {
                                  if (task == 5)
                                      throw std::runtime_error("task 5 failed");
                              }),
                     std::runtime_error);
    }
}

} // namespace
} // namespace romwire::search
