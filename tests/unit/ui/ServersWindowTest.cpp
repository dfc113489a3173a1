#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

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
    window.ShowList({}, 4, servers::ListCache::SystemClock(),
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
    window.ShowList("The server list could not be read: no answer", 0, servers::ListCache::SystemClock(), {favourite});
    window.ShowDone();
    EXPECT_EQ(window.StatusLine(), "The server list could not be read: no answer; 1 favourite asked directly");
    EXPECT_EQ(window.Shown(), (std::vector<std::size_t>{0}));
}

// Selects the shown row `item` of the servers list as a click does.
void SelectShown(const ui::ServersWindow& window, int item) {
    HWND list = FindWindowExA(window.Handle(), nullptr, WC_LISTVIEWA, nullptr);
    LVITEMA state{};
    state.state = state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageA(list, LVM_SETITEMSTATE, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&state));
    // The window takes the new selection in a message of its own.
    Pump();
}

TEST(ServersWindow, KeepsTheSelectedServerByAddressAndAsksForPlayersOnlyForANewSelectionOrList) {
    ui::ServersWindow window(nullptr);
    window.SetMod("fh2", "Forgotten Hope 2");
    std::vector<std::string> wanted;  // the addresses whose players were asked for
    window.OnPlayersWanted = [&](std::size_t row) { wanted.push_back(servers::AddressOf(window.Rows()[row])); };
    window.ShowList(
        {}, 3, servers::ListCache::SystemClock(),
        {Listed("1.1.1.1", "Alpha", "fh2"), Listed("2.2.2.2", "Bravo", "fh2"), Listed("3.3.3.3", "Charlie", "fh2")});
    ASSERT_EQ(window.Shown(), (std::vector<std::size_t>{0, 1, 2}));
    EXPECT_EQ(window.PaneNote(), "Select a server to see who is playing on it.");
    SelectShown(window, 1);
    EXPECT_EQ(window.SelectedAddress(), "2.2.2.2:16567");
    EXPECT_EQ(wanted, (std::vector<std::string>{"2.2.2.2:16567"}));

    // Answers reorder the rows: the selection follows Bravo, and nothing is asked.
    window.ShowAnswers(
        {{0, ServerStatus{.PingMs = 90}}, {1, ServerStatus{.PingMs = 80}}, {2, ServerStatus{.PingMs = 10}}}, {});
    EXPECT_EQ(window.Shown(), (std::vector<std::size_t>{2, 1, 0}));
    EXPECT_EQ(window.SelectedRow(), std::optional<std::size_t>(1));
    EXPECT_EQ(wanted.size(), 1u) << "a refill asks for nothing";

    // The answer for the selected server shows; one for another server does not.
    window.ShowPlayers("1.1.1.1:16567", {.Players = {{.Name = "elsewhere"}}});
    EXPECT_TRUE(window.PaneLines().empty());
    window.ShowAskingPlayers("2.2.2.2:16567");
    EXPECT_EQ(window.PaneNote(), "Asking the server who is playing...");
    window.ShowPlayers("2.2.2.2:16567", {.Players = {{.Name = "here", .Score = 3}}}, 32);
    ASSERT_EQ(window.PaneLines().size(), 1u);
    EXPECT_EQ(window.PaneLines()[0].Name, "here");
    EXPECT_EQ(window.PaneHeader(), (std::vector<std::string>{"Bravo", "Address: 2.2.2.2:16567",
                                                             "Map: ", "Game mode: ", "Map size: 32", "Players: "}));

    // A new list with Bravo elsewhere in it: still selected, and its players asked again.
    window.ShowList(
        {}, 3, servers::ListCache::SystemClock(),
        {Listed("4.4.4.4", "Delta", "fh2"), Listed("3.3.3.3", "Charlie", "fh2"), Listed("2.2.2.2", "Bravo", "fh2")});
    EXPECT_EQ(window.SelectedRow(), std::optional<std::size_t>(2));
    EXPECT_EQ(wanted, (std::vector<std::string>{"2.2.2.2:16567", "2.2.2.2:16567"}));

    // A filter hides it and brings it back: selected again, nothing asked.
    HWND filter = FindWindowExA(window.Handle(), nullptr, WC_EDITA, nullptr);
    SetWindowTextA(filter, "charlie");
    EXPECT_FALSE(window.SelectedRow());
    EXPECT_EQ(window.SelectedAddress(), "2.2.2.2:16567");
    SetWindowTextA(filter, "");
    EXPECT_EQ(window.SelectedRow(), std::optional<std::size_t>(2));
    EXPECT_EQ(wanted.size(), 2u);

    // Another server selected: the pane starts afresh, and that server is asked for.
    ASSERT_EQ(window.Shown(), (std::vector<std::size_t>{2, 1, 0})) << "by name: Bravo, Charlie, Delta";
    SelectShown(window, 1);
    EXPECT_EQ(window.SelectedAddress(), "3.3.3.3:16567");
    EXPECT_EQ(wanted.size(), 3u);
    EXPECT_EQ(wanted.back(), window.SelectedAddress());
    EXPECT_TRUE(window.PaneLines().empty());
    window.ShowNoPlayers(window.SelectedAddress());
    EXPECT_EQ(window.PaneNote(), "The server did not say who is playing.");
}

}  // namespace

}  // namespace gw::ui
