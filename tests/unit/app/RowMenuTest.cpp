/*
 * Builds the row menu for mods with different homepage addresses and checks when its homepage
 * entry is enabled. The filter is the CanOpenHomepage of the controller's own window, so the test
 * covers that wiring as well as the rule.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/LauncherController.h"

namespace gw::app {

namespace {

// The row menu's "Open homepage" follows the homepage button's own address filter.
TEST(LauncherControllerRowMenu, OffersTheHomepageOnlyForAddressesTheButtonOpens) {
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
        // Stops the test before items[1] could be read from a shorter list.
        ASSERT_EQ(items.size(), 5u);
        EXPECT_EQ(std::string(items[1].Text), "Open homepage");
        EXPECT_EQ(items[1].Enabled, c.enabled) << c.url;
    }
}

}  // namespace

}  // namespace gw::app
