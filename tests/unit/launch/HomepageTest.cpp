/*
 * Checks which homepage texts become an address to open and which are refused.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "launch/Homepage.h"

namespace gw::launch {

namespace {

TEST(HomepageAddress, LetsOnlyWebAddressesThrough) {
    struct Case {
        const char* url;
        // nullopt means refused, which is not the same as an empty address.
        std::optional<std::string> opened;
    };
    // The prefix has to stand at the very start and be complete: a blank before it, or "http:"
    // without its slashes, is enough to refuse.
    const Case cases[] = {
        {"http://www.example.invalid/mod", "http://www.example.invalid/mod"},
        {"https://example.invalid", "https://example.invalid"},
        {"HTTP://EXAMPLE.INVALID", "HTTP://EXAMPLE.INVALID"},
        {"hTTpS://x.invalid/?a=1&b=2", "hTTpS://x.invalid/?a=1&b=2"},
        {"www.example.invalid", "http://www.example.invalid"},
        {"WWW.Example.invalid/page", "http://WWW.Example.invalid/page"},
        {"", std::nullopt},
        {"http://", std::nullopt},
        {"https://", std::nullopt},
        {"www.", std::nullopt},
        {"C:\\Windows\\System32\\calc.exe", std::nullopt},
        {"calc.exe", std::nullopt},
        {"..\\..\\tools\\run.bat", std::nullopt},
        {"\\\\server\\share\\setup.exe", std::nullopt},
        {"file:///C:/Windows/notepad.exe", std::nullopt},
        {"javascript:alert(1)", std::nullopt},
        {"ftp://example.invalid", std::nullopt},
        {"mailto:team@example.invalid", std::nullopt},
        {"httpx://example.invalid", std::nullopt},
        {"http:example.invalid", std::nullopt},
        {" http://example.invalid", std::nullopt},
        {"example.invalid", std::nullopt},
        {"wwwexample.invalid", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(launch::HomepageAddress(c.url), c.opened) << c.url;
}

}  // namespace

}  // namespace gw::launch
