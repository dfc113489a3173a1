#include <gtest/gtest.h>

#include <windows.h>

#include "support/CodePage.h"

namespace gw {

namespace {

// Built into the test exe of every layer with code-page suites, each time under a
// suite name of that layer's (CatalogueAnsiCodePage ...), so that no two tests share a
// name and every one keeps its own properties.
#ifndef GATEWRIGHT_CODE_PAGE_SUITE
#define GATEWRIGHT_CODE_PAGE_SUITE AnsiCodePage
#endif

// The runs under other code pages prove nothing unless the process really has the
// code page the run is for.
TEST(GATEWRIGHT_CODE_PAGE_SUITE, IsTheOneThisRunIsFor) {
    EXPECT_EQ(GetACP(), gw::test::ExpectedCodePage());
    CPINFO info{};
    ASSERT_TRUE(GetCPInfo(CP_ACP, &info));
    EXPECT_EQ(info.MaxCharSize, gw::test::ExpectedCodePage() == 1252 ? 1u : 2u);
}

}  // namespace

}  // namespace gw
