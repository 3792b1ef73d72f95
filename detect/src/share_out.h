#pragma once

// The thread helper of the wiring search: independent tasks spread over the
// machine's cores.

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace romwire::search {

// The cores that this process may run on.
int UsableCores();

// Tasks that pass over fewer bytes than this each run on the calling thread
// alone: starting threads, and the memory they first touch, costs more than
// sharing such tasks saves. Measured, even the 1 MiB tasks of the largest
// chip's images are done sooner on one thread.
inline constexpr std::size_t ThreadedTaskBytes = std::size_t{4} << 20;

// Runs task(0) to task(tasks - 1), spread over the machine's cores when each
// passes over at least ThreadedTaskBytes (`taskBytes`); returns when all are
// done and rethrows the first exception any of them threw. Tasks must not
// depend on each other, so that the result is the same however many threads
// share the work.
template <typename Task>
void ShareOut(int tasks, std::size_t taskBytes, const Task& task)
{
    std::atomic<int> next{0};
    std::mutex failureLock;
    std::exception_ptr failure;
    auto work = [&] {
        try {
            for (int t = next++; t < tasks; t = next++)
                task(t);
        } catch (...) {
            const std::lock_guard lock(failureLock);
            if (!failure)
                failure = std::current_exception();
            next = tasks;
        }
    };
    std::vector<std::thread> helpers;
    const int threads = taskBytes < ThreadedTaskBytes ? 1 : std::clamp(UsableCores(), 1, std::max(tasks, 1));
    try {
        for (int t = 1; t < threads; ++t)
            helpers.emplace_back(work);
    } catch (const std::system_error&) {
        // No more threads to be had: those that started, and this one, do it all.
    }
    work();
    for (std::thread& helper : helpers)
        helper.join();
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace romwire::search
