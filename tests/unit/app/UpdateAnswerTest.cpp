/*
 * Checks how the body of a version answer becomes a number, and the text of the message about a
 * newer version. ParseVersionAnswer trims the ends, then takes an optional sign and decimal or
 * hexadecimal digits ("$" or "0x"), and gives nullopt for anything else.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/UpdateAnswer.h"

namespace gw::app {

namespace {

using app::ParseVersionAnswer;

TEST(ParseVersionAnswer, AcceptsExactlyOneSigned32BitInteger) {
    struct Case {
        std::string body;
        std::optional<int> version;
    };
    // The row with "7" passes its length because a string built from a bare literal ends at the
    // first NUL; its literal is split so that "\0" and "7" are not read as one octal escape.
    // Hexadecimal values do not wrap to negative: "$80000000" is 2147483648 and is refused, while
    // "-0x80000000" just fits.
    const Case cases[] = {
        {"5", 5},
        {" 5\r\n", 5},
        {"\t\x01 5 \x1f\x00", 5},  // every code up to 32 is trimmed, NUL included
        {std::string("\0"
                     "7\0",
                     3),
         7},
        {"4", 4},
        {"0", 0},
        {"-1", -1},
        {"+12", 12},
        {"007", 7},
        {"$A", 10},
        {"$ff", 255},
        {"0x1F", 31},
        {"-$10", -16},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"$7FFFFFFF", 2147483647},
        {"-0x80000000", -2147483647 - 1},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999", std::nullopt},
        {"99999999999999999999999999", std::nullopt},
        {"$80000000", std::nullopt},
        {"$FFFFFFFF", std::nullopt},
        {"", std::nullopt},
        {" \r\n", std::nullopt},
        {"v5", std::nullopt},
        {"5a", std::nullopt},
        {"5 6", std::nullopt},
        {"5.0", std::nullopt},
        {"- 5", std::nullopt},
        {"+-5", std::nullopt},
        {"-", std::nullopt},
        {"$", std::nullopt},
        {"0x", std::nullopt},
        {"$-5", std::nullopt},
        {"0xG", std::nullopt},
        {"12\xA0", std::nullopt},  // a no-break space (code 160) is not trimmed
        {"<html>5</html>", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseVersionAnswer(c.body), c.version) << '"' << c.body << '"';
}

TEST(UpdateMessageText, JoinsTheTwoLinesWithALineFeed) {
    // The second line begins with a space, which is part of the expected text.
    EXPECT_EQ(app::UpdateMessageText("http://site.invalid"),
              "There is a newer version of the PWT Gatewright available.\n"
              " Please visit http://site.invalid to download the update");
}

}  // namespace

}  // namespace gw::app
