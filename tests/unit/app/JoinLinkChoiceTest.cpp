/*
 * Checks how a tick box for join links is applied to two sides, the Windows registry and Linux.
 * Nothing is called unless the box changed. The registry's side goes first because its answer
 * decides whether the other side is called at all.
 */
#include "app/JoinLinkChoice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gw::app {

namespace {

// Each side records what it was asked to do; the registry's side answers as the case says.
TEST(ApplyJoinLinkChoice, ABoxLeftAsItWasTouchesNeitherSideAndANoKeepsBoth) {
    using desktop::LinkChange;
    struct Case {
        const char* what;
        bool shown, wanted;
        LinkChange windows;  // what the registry's side did
        std::vector<std::string> expected;
    };
    // Only Declined stops the second call. Unchanged does not: the registry may be ours already
    // while the Linux side still lacks the entry.
    const Case cases[] = {
        {"left ticked", true, true, LinkChange::Unchanged, {}},
        {"left unticked (another program's, or ours on one side only)", false, false, LinkChange::Unchanged, {}},
        {"ticked and taken over", false, true, LinkChange::Registered, {"windows 1", "linux 1"}},
        {"ticked, the registry ours already", false, true, LinkChange::Unchanged, {"windows 1", "linux 1"}},
        {"ticked and No to the registry's question", false, true, LinkChange::Declined, {"windows 1"}},
        {"unticked", true, false, LinkChange::Unregistered, {"windows 0", "linux 0"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> calls;
        ApplyJoinLinkChoice(
            c.shown, c.wanted,
            [&](bool wanted) {
                // to_string has no overload for bool, so the value is promoted to int and recorded
                // as 1 or 0.
                calls.push_back("windows " + std::to_string(wanted));
                return c.windows;
            },
            [&](bool wanted) { calls.push_back("linux " + std::to_string(wanted)); });
        EXPECT_EQ(calls, c.expected) << c.what;
    }
}

}  // namespace

}  // namespace gw::app
