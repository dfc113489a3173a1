/*
 * Checks the menu that ui::RowMenuItems builds for one mod, reading it by position: five fixed
 * items come first, and the rejoin items for recent servers start at index 5. The first test
 * passes the controller window's address filter and varies the URL; the second passes an empty
 * filter and varies the server list, then maps commands back with ui::RejoinIndex.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/LauncherController.h"

namespace gw::app {

namespace {

// The row menu's "Open homepage" follows the homepage button's own address filter.
TEST(LauncherControllerRowMenu, OffersTheHomepageOnlyForAddressesTheButtonOpens) {
    // Made for its window's CanOpenHomepage, so the menu is tested with the filter the window
    // really holds, not with a copy.
    LauncherController form;
    struct Case {
        const char* url;
        bool enabled;
    };
    const Case cases[] = {
        {"http://www.mod.invalid/", true},
        {"HTTPS://mod.invalid/news", true},
        {"www.mod.invalid", true},
        {"", false},
        {"http://", false},
        {"C:\\Windows\\System32\\calc.exe", false},
        {"\\\\server\\share\\setup.exe", false},
        {"file:///C:/Windows/notepad.exe", false},
        {"mod.invalid", false},
    };
    for (const Case& c : cases) {
        const catalogue::Mod mod("Title", "folder", "", c.url, "");
        const std::vector<ui::RowMenuItem> items = ui::RowMenuItems(mod, form.Window().CanOpenHomepage);
        // A refused address leaves the item in place but disabled, so the count stays five and the
        // positions do not shift.
        ASSERT_EQ(items.size(), 5u);
        EXPECT_EQ(std::string(items[1].Text), "Open homepage");
        EXPECT_EQ(items[1].Enabled, c.enabled) << c.url;
    }
}

// The mod's recent servers follow its commands, each "Rejoin <server>", at most five.
TEST(LauncherControllerRowMenu, OffersToRejoinTheModsRecentServers) {
    const catalogue::Mod mod("Title", "folder", "", "", "");
    struct Case {
        std::vector<std::string> Servers;
        std::size_t Offered;
    };
    const Case cases[] = {{{}, 0},
                          {{"1.2.3.4:16567"}, 1},
                          {{"1.0.0.1:1", "1.0.0.2:1", "1.0.0.3:1", "1.0.0.4:1", "1.0.0.5:1"}, 5},
                          {{"1.0.0.1:1", "1.0.0.2:1", "1.0.0.3:1", "1.0.0.4:1", "1.0.0.5:1", "1.0.0.6:1"}, 5}};
    for (const Case& c : cases) {
        const std::vector<ui::RowMenuItem> items = ui::RowMenuItems(mod, {}, c.Servers);
        // Stops the test on a wrong count, because the checks below index up to items[4 +
        // Offered].
        ASSERT_EQ(items.size(), 5u + c.Offered) << c.Servers.size() << " servers";
        EXPECT_EQ(items[4].Text, "Find servers");
        for (std::size_t i = 0; i < c.Offered; ++i) {
            EXPECT_EQ(items[5 + i].Text, "Rejoin " + c.Servers[i]) << i;
            EXPECT_TRUE(items[5 + i].Enabled) << i;
            EXPECT_EQ(ui::RejoinIndex(items[5 + i].Command), i) << i;
        }
    }
    // FirstRejoin + 5 is one past the last of the five rejoin places (0 to 4), so it must give no
    // index, just like the ordinary commands.
    for (ui::RowCommand command : {ui::RowCommand::Start, ui::RowCommand::FindServers,
                                   static_cast<ui::RowCommand>(static_cast<int>(ui::RowCommand::FirstRejoin) + 5)})
        EXPECT_EQ(ui::RejoinIndex(command), std::nullopt) << static_cast<int>(command);
}

}  // namespace

}  // namespace gw::app
