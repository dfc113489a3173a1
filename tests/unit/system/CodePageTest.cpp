#include <gtest/gtest.h>

#include <windows.h>

#include "support/CodePage.h"

namespace {

// The runs under other code pages prove nothing unless the process really has the
// code page the run is for.
TEST(AnsiCodePage, IsTheOneThisRunIsFor) {
    EXPECT_EQ(GetACP(), gwtest::ExpectedCodePage());
    CPINFO info{};
    ASSERT_TRUE(GetCPInfo(CP_ACP, &info));
    EXPECT_EQ(info.MaxCharSize, gwtest::ExpectedCodePage() == 1252 ? 1u : 2u);
}

}  // namespace
