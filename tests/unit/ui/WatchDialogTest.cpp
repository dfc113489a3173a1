/*
 * Checks with a table of typed texts which ones ParseWatchCount accepts as a count and which give
 * no value.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "ui/servers/WatchDialog.h"

namespace gw::ui {

namespace {

TEST(ParseWatchCount, TakesAWholeNumberWithinItsBounds) {
    struct Case {
        const char* Typed;
        std::optional<int> Count;
    };
    // Blanks and tabs around the number and leading zeros are accepted; a sign is not, even in
    // "+3".
    const Case cases[] = {
        {"24", 24},
        {"1", 1},
        {"128", 128},
        {" 7\t", 7},
        {"007", 7},
        {"0", std::nullopt},
        {"129", std::nullopt},
        {"-3", std::nullopt},
        {"+3", std::nullopt},
        {"", std::nullopt},
        {"  ", std::nullopt},
        {"2 4", std::nullopt},
        {"12a", std::nullopt},
        {"99999", std::nullopt},
        {"1e2", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseWatchCount(c.Typed, 128), c.Count) << '"' << c.Typed << '"';
    // 64 would fit the 128 used above, so only the smaller second argument can refuse it.
    EXPECT_EQ(ParseWatchCount("64", 32), std::nullopt) << "the bound is the caller's";
}

}  // namespace

}  // namespace gw::ui
