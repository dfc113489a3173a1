#include <gtest/gtest.h>

#include <windows.h>

#include "support/CodePage.h"

namespace gw {

namespace {

// The runs under other code pages prove nothing unless the process really has the
// code page the run is for.
TEST(AnsiCodePage, IsTheOneThisRunIsFor) {
    EXPECT_EQ(GetACP(), gw::test::ExpectedCodePage());
    CPINFO info{};
    ASSERT_TRUE(GetCPInfo(CP_ACP, &info));
    EXPECT_EQ(info.MaxCharSize, gw::test::ExpectedCodePage() == 1252 ? 1u : 2u);
}

}  // namespace

}  // namespace gw
