/*
 * Keeps a list of threads in which at most one round is uncancelled: a start cancels the earlier
 * ones before adding its own. The list has no lock, so calls must not overlap.
 */
#include "system/ReportRounds.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "system/Error.h"

namespace gw {

ReportRounds::~ReportRounds() {
    Cancel();
    JoinEnded();
    // Destroying a std::thread that is still joinable would terminate the program.
    for (Worker& worker : workers_) worker.Thread.detach();
}

void ReportRounds::Cancel() {
    for (Worker& worker : workers_) worker.Round->Cancel();
}

void ReportRounds::JoinEnded() {
    std::erase_if(workers_, [](Worker& worker) {
        // Unfinished threads stay listed, so the join below never waits for work.
        if (!*worker.Over) return false;
        worker.Thread.join();
        return true;
    });
}

void ReportRounds::Start(Work work) {
    // Earlier rounds stay cancelled even when the new thread cannot start.
    Cancel();
    JoinEnded();
    Worker worker{std::make_shared<ReportRound>(), std::make_shared<std::atomic<bool>>(false), {}};
    try {
        worker.Thread = std::thread([work = std::move(work), round = worker.Round, over = worker.Over] {
            try {
                work(*round);
            } catch (...) {
                // Nothing may leave a thread. The work says what went wrong through what
                // it reports; this is the last guard.
            }
            *over = true;
        });
    } catch (const std::system_error& e) {
        throw gw::Error(failure_ + ": " + e.what());
    }
    workers_.push_back(std::move(worker));
}

}  // namespace gw
