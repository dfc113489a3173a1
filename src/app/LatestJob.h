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
    void Work();

    std::mutex mutex_;
    // A plain condition and a flag of its own, set under the mutex, end the thread: the
    // standard library's wait that a stop token ends (std::condition_variable_any)
    // deadlocked now and then when the stop came.
    std::condition_variable wake_;
    bool ending_ = false;
    std::optional<Job> next_;
    std::shared_ptr<std::atomic<bool>> running_;  // the running job's flag
    std::thread thread_;
};

}  // namespace gw::app
