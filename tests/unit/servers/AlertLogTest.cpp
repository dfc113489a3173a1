/*
 * Checks AlertLog with two tables of cases, each feeding a fresh log one Take call per step. The
 * first test compares what each Take returns and what Held says after the last step; the second
 * ignores the returns and compares Recent. Alerts are made from plain numbers, and both the log's
 * answer and the expected numbers go through TitlesOf, so the comparison is between readable
 * strings that carry title and time.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "servers/AlertLog.h"

namespace gw::servers {

namespace {

using Titles = std::vector<std::string>;

// One read's alerts, titled by their number, and whether the game ran at that read.
struct Step {
    std::vector<int> Alerts;
    bool GameRunning = false;
};

std::vector<Alert> Numbered(const std::vector<int>& numbers) {
    std::vector<Alert> alerts;
    for (int n : numbers) {
        Alert alert;
        alert.Title = "alert " + std::to_string(n);
        // The time follows the number, 3 giving 1003, so a title paired with another alert's time
        // fails the comparison.
        alert.At = 1000 + static_cast<std::uint64_t>(n);
        alerts.push_back(alert);
    }
    return alerts;
}

Titles TitlesOf(const auto& alerts) {
    Titles titles;
    for (const Alert& alert : alerts) titles.push_back(alert.Title + " at " + std::to_string(alert.At));
    return titles;
}

Titles TitlesOf(const std::vector<int>& numbers) { return TitlesOf(Numbered(numbers)); }

TEST(AlertLog, HoldsAlertsWhileTheGameRunsAndShowsTheNewestThreeOnceItEnds) {
    struct Case {
        const char* Name;
        std::vector<Step> Steps;
        std::vector<std::vector<int>> Shown;  // at each step
        std::size_t Held;                     // after the last
    };
    // In "the newest three of many" five alerts come in two reads while the game runs; the empty
    // read after it shows 3, 4 and 5, oldest first, and leaves none held.
    const Case cases[] = {
        {"shown as they come", {{{1, 2}}, {{3}}}, {{1, 2}, {3}}, 0},
        {"a read without alerts", {{{}}, {{}, true}, {{}}}, {{}, {}, {}}, 0},
        {"held, then shown with what comes after the game",
         {{{1}, true}, {{2, 3}, true}, {{4}}},
         {{}, {}, {2, 3, 4}},
         0},
        {"held, then shown by a read without alerts", {{{1}, true}, {{}, false}, {{2}}}, {{}, {1}, {2}}, 0},
        {"the newest three of many", {{{1, 2, 3}, true}, {{4, 5}, true}, {{}}}, {{}, {}, {3, 4, 5}}, 0},
        {"still held while the game runs", {{{1}, true}, {{2}, true}}, {{}, {}}, 2},
        {"no more than three kept", {{{1, 2, 3, 4, 5}, true}}, {{}}, 3},
    };
    for (const Case& c : cases) {
        AlertLog log;
        std::vector<Titles> shown;
        for (const Step& step : c.Steps) shown.push_back(TitlesOf(log.Take(Numbered(step.Alerts), step.GameRunning)));
        std::vector<Titles> expected;
        for (const std::vector<int>& numbers : c.Shown) expected.push_back(TitlesOf(numbers));
        EXPECT_EQ(shown, expected) << c.Name;
        EXPECT_EQ(log.Held(), c.Held) << c.Name;
    }
}

TEST(AlertLog, KeepsTheLastTenWithTheirTimeNewestFirst) {
    struct Case {
        const char* Name;
        std::vector<Step> Steps;
        std::vector<int> Recent;
    };
    // In the last case 1 to 7 are shown at once and 8 to 12 are held, yet both count: 1 and 2 drop
    // out of the twelve.
    const Case cases[] = {
        {"none", {}, {}},
        {"a few", {{{1, 2}}, {{3}}}, {3, 2, 1}},
        {"those held too", {{{1}}, {{2}, true}}, {2, 1}},
        {"ten of twelve", {{{1, 2, 3, 4, 5, 6, 7}}, {{8, 9, 10, 11, 12}, true}}, {12, 11, 10, 9, 8, 7, 6, 5, 4, 3}},
    };
    for (const Case& c : cases) {
        AlertLog log;
        for (const Step& step : c.Steps) (void)log.Take(Numbered(step.Alerts), step.GameRunning);
        EXPECT_EQ(TitlesOf(log.Recent()), TitlesOf(c.Recent)) << c.Name;
    }
}

}  // namespace

}  // namespace gw::servers
