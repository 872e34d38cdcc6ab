#include <utility>

#include "platform/system/background_task.h"

// The page has no threads: the work runs when it is waited for.
BackgroundTask::BackgroundTask(std::function<void()> work) : deferred_(std::move(work)) {}

BackgroundTask& BackgroundTask::operator=(BackgroundTask&& other) noexcept {
    wait();
    deferred_ = std::exchange(other.deferred_, nullptr);
    return *this;
}

void BackgroundTask::wait() {
    if (deferred_) std::exchange(deferred_, nullptr)();
}
