#include <gtest/gtest.h>

#include <stdexcept>

#include "system/Error.h"
#include "window/Application.h"

namespace {

std::string BoxTextFor(auto error) {
    try {
        throw error;
    } catch (...) {
        return gw::ErrorBoxText(std::current_exception());
    }
}

TEST(ErrorBoxText, AppendsFullStopOnlyAfterCharactersAboveTheFullStop) {
    struct Case {
        const char* message;
        const char* shown;
    };
    static constexpr Case cases[] = {
        {"Mods folder not found", "Mods folder not found."},
        {"Already ends.", "Already ends."},
        {"Ends with a comma,", "Ends with a comma,"},  // ',' is below '.'
        {"Ends with a blank ", "Ends with a blank "},
        {"Cannot open file \"x\"", "Cannot open file \"x\""},  // '"' is below '.'
        {"Path C:\\Games\\", "Path C:\\Games\\."},
        {"Version 4", "Version 4."},  // digits are above '.'
        {"Ends with /", "Ends with /."},
        {"Umlaut \xe4", "Umlaut \xe4."},  // codes from 128 up are above '.'
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(BoxTextFor(gw::Error(c.message)), c.shown) << c.message;
}

TEST(ErrorBoxText, OtherErrorKindsShowAnEmptyMessage) {
    EXPECT_EQ(BoxTextFor(std::runtime_error("not ours")), "");
    EXPECT_EQ(BoxTextFor(std::exception()), "");
    EXPECT_EQ(BoxTextFor(42), "");
}

}  // namespace
