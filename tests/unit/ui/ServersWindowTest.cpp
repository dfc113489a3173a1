#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "ui/servers/ServersWindow.h"

namespace gw::ui {

namespace {

using servers::ServerRow;
using servers::ServerStatus;

ServerRow Listed(const std::string& ip, const std::string& name, const std::string& installedMod) {
    ServerRow row;
    row.Listed.Ip = ip;
    row.Listed.Port = 16567;
    row.Listed.QueryPort = 29900;
    row.Listed.Name = name;
    row.Listed.GameVariant = installedMod.empty() ? "pr" : installedMod;
    row.OnList = true;
    row.InstalledMod = installedMod;
    return row;
}

// Dispatches what waits for the window's thread.
void Pump() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
}

TEST(ServerMenuItems, OffersJoinOnlyForAnInstalledModAndTheFavouriteChangeThatApplies) {
    struct Case {
        bool Installed;
        bool Favourite;
        bool JoinEnabled;
        const char* FavouriteText;
    };
    const Case cases[] = {{true, false, true, "Add to favourites"},
                          {true, true, true, "Remove from favourites"},
                          {false, false, false, "Add to favourites"},
                          {false, true, false, "Remove from favourites"}};
    for (const Case& c : cases) {
        ServerRow row = Listed("1.2.3.4", "A", c.Installed ? "fh2" : "");
        row.Favourite = c.Favourite;
        const std::vector<ui::ServerMenuItem> items = ui::ServerMenuItems(row);
        ASSERT_EQ(items.size(), 4u);
        EXPECT_EQ(std::string(items[0].Text), "Join");
        EXPECT_EQ(items[0].Enabled, c.JoinEnabled);
        EXPECT_EQ(std::string(items[1].Text), c.FavouriteText);
        EXPECT_EQ(std::string(items[2].Text), "Copy join link");
        EXPECT_EQ(std::string(items[3].Text), "Copy address");
    }
    EXPECT_EQ(ui::ServersWindowTitle("Forgotten Hope 2"), "Servers - Forgotten Hope 2");
    EXPECT_EQ(ui::ServersWindowTitle(""), "Servers - all installed mods");
}

TEST(ServersWindow, ShowsTheModsServersInPingOrderAsAnswersArrive) {
    ui::ServersWindow window(nullptr);
    window.SetMod("fh2", "Forgotten Hope 2");
    char title[128] = {};
    GetWindowTextA(window.Handle(), title, sizeof title);
    EXPECT_STREQ(title, "Servers - Forgotten Hope 2");

    window.ShowLoading();
    EXPECT_EQ(window.StatusLine(), "Reading the server list...");
    window.ShowList({.Listed = 4, .ReadAt = servers::ListCache::SystemClock()},
                    {Listed("1.1.1.1", "One", "fh2"), Listed("2.2.2.2", "Two", "fh2"),
                     Listed("3.3.3.3", "Not installed", ""), Listed("4.4.4.4", "Other mod", "xpack")});
    EXPECT_EQ(window.Shown(), (std::vector<std::size_t>{0, 1})) << "unanswered, by name";
    EXPECT_EQ(window.StatusLine(), "4 servers, 3 running your mods, updated 0 s ago, asking servers...");

    // Answers come from the browser's thread, through the window's queue.
    std::thread([&] {
        window.Post([&] {
            window.ShowAnswers({{1, ServerStatus{.PingMs = 30}}, {0, ServerStatus{.PingMs = 90}}}, {});
        });
        window.Post([&] { window.ShowDone(); });
    }).join();
    EXPECT_EQ(window.Shown(), (std::vector<std::size_t>{0, 1})) << "nothing changes before the window's thread runs";
    Pump();
    EXPECT_EQ(window.Shown(), (std::vector<std::size_t>{1, 0}));
    EXPECT_EQ(window.StatusLine(), "4 servers, 3 running your mods, updated 0 s ago");
    EXPECT_FALSE(window.SelectedRow());

    window.SetFavourite(0, true);
    EXPECT_TRUE(window.Rows()[0].Favourite);

    // Without a mod, all installed mods show.
    window.SetMod("", "");
    GetWindowTextA(window.Handle(), title, sizeof title);
    EXPECT_STREQ(title, "Servers - all installed mods");
    EXPECT_EQ(window.Shown(), (std::vector<std::size_t>{1, 0, 3}));
}

TEST(ServersWindow, AListThatCannotBeReadIsSaidInTheStatusLine) {
    ui::ServersWindow window(nullptr);
    ServerRow favourite;
    favourite.Listed.Ip = "5.5.5.5";
    favourite.Listed.Port = 16567;
    favourite.Favourite = true;
    window.ShowList(
        {.Error = "The server list could not be read: no answer", .ReadAt = servers::ListCache::SystemClock()},
        {favourite});
    window.ShowDone();
    EXPECT_EQ(window.StatusLine(), "The server list could not be read: no answer; 1 favourite asked directly");
    EXPECT_EQ(window.Shown(), (std::vector<std::size_t>{0}));
}

}  // namespace

}  // namespace gw::ui
