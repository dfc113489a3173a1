/*
 * Callers and the worker thread share one slot, next_, and the running job's flag, both under
 * mutex_. Callers fill or empty the slot and raise the flag; the worker takes the job out and runs
 * it unlocked.
 */
#include "app/LatestJob.h"

#include <system_error>

#include "system/Error.h"

namespace gw::app {

LatestJob::~LatestJob() {
    {
        std::lock_guard lock(mutex_);
        ending_ = true;
        next_.reset();
        if (running_) *running_ = true;
    }
    wake_.notify_all();
    // Joined without the mutex, which the worker needs to see ending_; a job that ignores its flag
    // delays this.
    if (thread_.joinable()) thread_.join();
}

void LatestJob::Run(Job job) {
    {
        std::lock_guard lock(mutex_);
        next_ = std::move(job);
        if (running_) *running_ = true;
    }
    // thread_ is not guarded by the mutex, so calls of Run must not overlap.
    if (!thread_.joinable()) {
        try {
            thread_ = std::thread([this] { Work(); });
        } catch (const std::system_error& e) {
            throw gw::Error(std::string("Cannot ask the server: ") + e.what());
        }
    }
    wake_.notify_all();
}

void LatestJob::Cancel() {
    std::lock_guard lock(mutex_);
    next_.reset();
    if (running_) *running_ = true;
}

void LatestJob::Work() {
    while (true) {
        Job job;
        std::shared_ptr<std::atomic<bool>> cancelled;
        {
            std::unique_lock lock(mutex_);
            running_.reset();
            wake_.wait(lock, [&] { return ending_ || next_.has_value(); });
            if (ending_) return;
            job = std::move(*next_);
            // A moved-from optional still holds a value: without the reset the loop would run an
            // emptied job.
            next_.reset();
            // Each job gets its own flag: if B replaces running A, A's turns true and B starts
            // with false.
            cancelled = running_ = std::make_shared<std::atomic<bool>>(false);
        }
        try {
            job(*cancelled);
        } catch (...) {
            // Nothing may leave the thread. A job catches its own errors and says what
            // went wrong through what it reports; this is the last guard.
        }
    }
}

}  // namespace gw::app
