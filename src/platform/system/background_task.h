#pragma once
#include <functional>
#include <thread>
#include <utility>

// Work that may run beside the caller: on a thread of its own where there are
// threads to be had, else when it is waited for (the browser's page has none).
// Either way it has run once wait() returns; the destructor waits too.
class BackgroundTask {
public:
    BackgroundTask() = default;
    explicit BackgroundTask(std::function<void()> work);
    ~BackgroundTask() { wait(); }
    BackgroundTask(BackgroundTask&& other) noexcept { *this = std::move(other); }
    BackgroundTask& operator=(BackgroundTask&& other) noexcept;
    BackgroundTask(const BackgroundTask&) = delete;
    BackgroundTask& operator=(const BackgroundTask&) = delete;

    void wait();

private:
    std::thread thread_;
    std::function<void()> deferred_;  // the work not yet run, when no thread took it
};
