/*
 * Checks that one launcher at a time holds the claim made by ClaimLauncher. The claim lasts as
 * long as the returned LauncherInstance, and a later claim finds it and may call the holder's
 * Listen callback.
 */
#include "app/SingleLauncher.h"

#include <gtest/gtest.h>

#include <memory>

namespace gw::app {

namespace {

// The tests' exe stands for the launcher: its claim is the one a second start meets.
TEST(SingleLauncher, ASecondStartAsksTheRunningOneForwardUnlessItStartsQuietly) {
    struct Case {
        const char* row;
        bool running;
        bool bringForward;
        bool anotherRuns;
        int comeForwardCalls;
    };
    const Case cases[] = {
        {"none runs", false, true, false, 0},
        {"none runs, a quiet start", false, false, false, 0},
        {"one runs", true, true, true, 1},
        {"one runs, a quiet start", true, false, true, 0},
    };
    for (const Case& c : cases) {
        int calls = 0;
        // Declared after calls, so it is destroyed first and its callback cannot outlive the
        // counter it refers to. Its end also frees the claim for the next row.
        std::unique_ptr<LauncherInstance> running;
        if (c.running) {
            running = ClaimLauncher(true).Instance;
            ASSERT_NE(running, nullptr) << c.row;
            running->Listen([&calls] { ++calls; });
        }
        const LauncherClaim claim = ClaimLauncher(c.bringForward);
        EXPECT_EQ(claim.AnotherRuns, c.anotherRuns) << c.row;
        EXPECT_EQ(claim.Instance != nullptr, !c.anotherRuns) << c.row;
        // Read straight after the second claim, with no waiting, so the callback must have run
        // before ClaimLauncher returns.
        EXPECT_EQ(calls, c.comeForwardCalls) << c.row;
    }
}

TEST(SingleLauncher, ALauncherThatEndedLeavesTheClaimToTheNextStart) {
    std::unique_ptr<LauncherInstance> first = ClaimLauncher(true).Instance;
    ASSERT_NE(first, nullptr);
    // Destroying the instance is what gives up the claim; without this the next start would find
    // another one running.
    first.reset();
    const LauncherClaim next = ClaimLauncher(true);
    EXPECT_FALSE(next.AnotherRuns);
    EXPECT_NE(next.Instance, nullptr);
}

}  // namespace

}  // namespace gw::app
