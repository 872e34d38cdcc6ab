/*
 * Starts work on a thread, or keeps it in deferred_ until wait() runs it.
 */
#include "platform/system/background_task.h"

#include <system_error>
#include <utility>

BackgroundTask::BackgroundTask(std::function<void()> work) {
    try {
        // Passed as a copy, so work is still whole for the fallback below.
        thread_ = std::thread(work);
    } catch (const std::system_error&) {
        deferred_ = std::move(work);  // no thread to be had: it runs when waited for
    }
}

BackgroundTask& BackgroundTask::operator=(BackgroundTask&& other) noexcept {
    // Assigning over a joinable std::thread would terminate the program.
    wait();
    thread_ = std::move(other.thread_);
    deferred_ = std::exchange(other.deferred_, nullptr);
    return *this;
}

void BackgroundTask::wait() {
    if (thread_.joinable()) thread_.join();
    if (deferred_) std::exchange(deferred_, nullptr)();
}
