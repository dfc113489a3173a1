/*
 * Runs ActivityReadDue over a table of clock readings: a new read is due only after an earlier
 * one, with none under way and more than the maximum age gone by.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "app/LauncherController.h"

namespace gw::app {

namespace {

TEST(ActivityReadDue, ReadsAgainOnlyAfterAMinuteWithNoReadUnderWay) {
    constexpr std::uint64_t kMinute = LauncherController::ActivityMaxAgeMs;
    struct Case {
        const char* what;
        std::uint64_t lastReadAt;
        bool reading;
        std::uint64_t now;
        bool expected;
    };
    // The bound is exclusive: with a last read at 5000, 5000 + kMinute is not yet due and one
    // millisecond later is. In the last row now lies before lastReadAt, where a plain unsigned
    // subtraction would wrap to a huge age and ask for a read.
    const Case cases[] = {
        {"never read (the line is off, or nothing was shown yet)", 0, false, 10 * kMinute, false},
        {"read a moment ago", 5000, false, 5000 + 1000, false},
        {"read a minute ago to the millisecond", 5000, false, 5000 + kMinute, false},
        {"read more than a minute ago", 5000, false, 5000 + kMinute + 1, true},
        {"read long ago", 5000, false, 5000 + 90 * kMinute, true},
        {"a read under way, begun long ago", 5000, true, 5000 + 90 * kMinute, false},
        {"a clock that went back", 5000 + kMinute * 3, false, 5000, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ActivityReadDue(c.lastReadAt, c.reading, c.now, kMinute), c.expected) << c.what;
}

}  // namespace

}  // namespace gw::app
