#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <memory>
#include <stdexcept>

#include "system/ReportRounds.h"

namespace gw {

namespace {

// What a round's work and the test share. The work holds it too, so a thread left to
// end by itself never touches what the test has already let go.
struct Probe {
    std::promise<void> Started;
    std::promise<void> Release;
    std::shared_future<void> Released = Release.get_future().share();
    std::atomic<int> Reports{0};
    std::promise<bool> SawCancel;  // what the work found once released
};

// A work that says it started, waits to be released, then tries to report.
ReportRounds::Work BlockedWork(const std::shared_ptr<Probe>& probe) {
    return [probe](ReportRound& round) {
        probe->Started.set_value();
        probe->Released.wait();
        round.Report([&] { ++probe->Reports; });
        probe->SawCancel.set_value(round.IsCancelled());
    };
}

TEST(ReportRounds, OnlyTheLatestRoundReportsAndAnEndedOneLeavesNothingRunning) {
    struct Case {
        const char* What;
        bool NewRound;  // replaced by a new round; else cancelled, or ended with the object
        bool EndObject;
    };
    const Case cases[] = {
        {"a new round", true, false},
        {"Cancel", false, false},
        {"the object's end, with the work still blocked", false, true},
    };
    for (const Case& c : cases) {
        auto probe = std::make_shared<Probe>();
        auto rounds = std::make_unique<ReportRounds>("Cannot test");
        rounds->Start(BlockedWork(probe));
        probe->Started.get_future().wait();
        if (c.NewRound) {
            auto second = std::make_shared<std::promise<bool>>();
            rounds->Start([second](ReportRound& round) {
                bool reported = false;
                round.Report([&] { reported = true; });
                second->set_value(reported);
            });
            EXPECT_TRUE(second->get_future().get()) << c.What;
        } else if (c.EndObject) {
            rounds.reset();  // returns without waiting for the blocked work
        } else {
            rounds->Cancel();
        }
        probe->Release.set_value();
        EXPECT_TRUE(probe->SawCancel.get_future().get()) << c.What;
        EXPECT_EQ(probe->Reports, 0) << c.What;
    }
}

TEST(ReportRounds, WhatAWorkLetsThroughEndsItsRoundQuietly) {
    ReportRounds rounds("Cannot test");
    rounds.Start([](ReportRound&) { throw std::runtime_error("lost"); });
    auto next = std::make_shared<std::promise<int>>();
    rounds.Start([next](ReportRound& round) { round.Report([&] { next->set_value(1); }); });
    EXPECT_EQ(next->get_future().get(), 1);
}

TEST(ReportRound, ACancelledRoundsTokenStaysSetForWhoeverAppliesItsReportLater) {
    ReportRound::Cancelled token;
    {
        ReportRound round;
        token = round.Token();
        EXPECT_FALSE(*token);
        round.Cancel();
    }
    EXPECT_TRUE(*token);
}

}  // namespace

}  // namespace gw
