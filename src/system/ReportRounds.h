#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace gw {

// One round of a worker's reports. Its flag of being cancelled is looked at by the
// worker between its steps, and by a report handed on to another thread where it is
// applied (it may have been handed on just before the cancel); a lock makes a report
// and the round's cancel exclusive.
class ReportRound {
public:
    using Cancelled = std::shared_ptr<const std::atomic<bool>>;

    [[nodiscard]] bool IsCancelled() const noexcept { return *cancelled_; }
    // The flag itself, for a wait that ends once it is set.
    [[nodiscard]] const std::atomic<bool>& Flag() const noexcept { return *cancelled_; }
    // The flag, kept alive for whoever applies a report later.
    [[nodiscard]] Cancelled Token() const noexcept { return cancelled_; }

    // Runs `report` unless the round is cancelled.
    template <typename F>
    void Report(F&& report) {
        std::lock_guard lock(reporting_);
        if (!*cancelled_) report();
    }
    // Sets the flag; after it returns no report of the round runs or is running.
    void Cancel() {
        *cancelled_ = true;
        std::lock_guard lock(reporting_);
    }

private:
    std::shared_ptr<std::atomic<bool>> cancelled_ = std::make_shared<std::atomic<bool>>(false);
    std::mutex reporting_;
};

// Runs rounds of work, each on a thread of its own, of which only the latest reports:
// a new round, Cancel and the object's end cancel the round before, and after they
// return none of its reports runs or is running. The threads are owned: one whose
// work is over is joined when the next round starts or the object ends. A thread
// still blocked at the object's end, in a read that no flag can cut short (a list
// read waits out its own deadline), is left to end by itself rather than hold up the
// program's exit: it owns copies of all it uses and reports nothing more. A round's
// work catches its own errors and says what went wrong in what it reports; whatever
// it lets through ends the round quietly.
class ReportRounds {
public:
    using Work = std::function<void(ReportRound&)>;

    // `failure` begins the error of a round whose thread cannot start.
    explicit ReportRounds(std::string failure) : failure_(std::move(failure)) {}
    ReportRounds(const ReportRounds&) = delete;
    ReportRounds& operator=(const ReportRounds&) = delete;
    ~ReportRounds();

    // Cancels the round before and starts `work` on a thread of its own. Throws
    // gw::Error ("<failure>: <why>") when no thread can be started.
    void Start(Work work);
    void Cancel();

private:
    struct Worker {
        std::shared_ptr<ReportRound> Round;
        std::shared_ptr<std::atomic<bool>> Over;  // set by the thread as its last step
        std::thread Thread;
    };
    // Joins the threads whose work is over.
    void JoinEnded();

    std::string failure_;
    std::vector<Worker> workers_;
};

}  // namespace gw
