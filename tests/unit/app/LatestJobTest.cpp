/*
 * Checks a worker that runs one job at a time and keeps at most the newest one waiting. The jobs
 * run on another thread and report through Log, whose mutex and condition variable let the test
 * wait for a number of entries instead of guessing at times.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/LatestJob.h"

namespace gw::app {

namespace {

using namespace std::chrono_literals;

// What the jobs did, told to the test's thread.
struct Log {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::string> done;

    void Add(std::string what) {
        std::lock_guard lock(mutex);
        done.push_back(std::move(what));
        changed.notify_all();
    }
    bool WaitFor(std::size_t count) {
        std::unique_lock lock(mutex);
        // The condition is tested under the lock before any waiting, so an entry added earlier is
        // not missed. The limit turns a job that never reports into a failed test instead of a
        // hang.
        return changed.wait_for(lock, 10s, [&] { return done.size() >= count; });
    }
};

TEST(LatestJob, ANewJobCancelsTheRunningOneAndReplacesTheOneWaiting) {
    Log log;
    std::atomic<bool> firstStarted{false};
    // Declared after the log and the flag, so it is destroyed before them and no job can touch
    // them once they are gone.
    LatestJob jobs;
    // The first job runs until it is cancelled.
    jobs.Run([&](const std::atomic<bool>& cancelled) {
        firstStarted = true;
        while (!cancelled) std::this_thread::sleep_for(1ms);
        log.Add("first cancelled");
    });
    while (!firstStarted) std::this_thread::sleep_for(1ms);
    // The second waits while the first ends, and the third replaces it.
    jobs.Run([&](const std::atomic<bool>&) { log.Add("second"); });
    jobs.Run([&](const std::atomic<bool>& cancelled) { log.Add(cancelled ? "third cancelled" : "third"); });
    ASSERT_TRUE(log.WaitFor(2));
    std::lock_guard lock(log.mutex);
    EXPECT_EQ(log.done, (std::vector<std::string>{"first cancelled", "third"}));
}

TEST(LatestJob, ItsEndCancelsTheRunningJobAndWaitsForIt) {
    std::atomic<bool> started{false}, ended{false};
    {
        LatestJob jobs;
        jobs.Run([&](const std::atomic<bool>& cancelled) {
            started = true;
            while (!cancelled) std::this_thread::sleep_for(1ms);
            // Keeps the job busy a little after it was cancelled: a destructor that cancelled
            // without waiting would reach the check below with ended still false.
            std::this_thread::sleep_for(20ms);
            ended = true;
        });
        while (!started) std::this_thread::sleep_for(1ms);
    }
    EXPECT_TRUE(ended) << "the job ended before the object did";
}

TEST(LatestJob, AJobThatThrowsLeavesTheThreadForTheNext) {
    Log log;
    LatestJob jobs;
    jobs.Run([&](const std::atomic<bool>&) {
        log.Add("threw");
        // An exception that leaves a thread's function ends the whole process, so the worker has
        // to catch it around the job.
        throw std::runtime_error("lost");
    });
    ASSERT_TRUE(log.WaitFor(1));
    jobs.Run([&](const std::atomic<bool>&) { log.Add("next"); });
    ASSERT_TRUE(log.WaitFor(2));
}

}  // namespace

}  // namespace gw::app
