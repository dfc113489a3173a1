#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace gw::app {

// A thread for work of which only the latest is wanted, such as asking the selected
// server who is on it: a new job replaces one that has not started and cancels the
// one running (its flag is set; it should end soon after). The thread is started
// with the first job; the object's end cancels what runs and joins the thread, so no
// job outlives what it uses. Run never waits for a job. A job catches its own errors
// and reports them as it reports its result.
class LatestJob {
public:
    using Job = std::function<void(const std::atomic<bool>& cancelled)>;

    LatestJob() = default;
    LatestJob(const LatestJob&) = delete;
    LatestJob& operator=(const LatestJob&) = delete;
    ~LatestJob();

    // Throws gw::Error when the thread cannot be started.
    void Run(Job job);
    // Drops the job waiting and cancels the one running.
    void Cancel();

private:
    void Work(std::stop_token stop);

    std::mutex mutex_;
    std::condition_variable_any wake_;
    std::optional<Job> next_;
    std::shared_ptr<std::atomic<bool>> running_;  // the running job's flag
    std::jthread thread_;
};

}  // namespace gw::app
