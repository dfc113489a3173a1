#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <functional>
#include <optional>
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

// A servers window whose row menu, while it is open, lets a round's new list in (as
// the menu's own message loop does) and then gives the command chosen.
class WindowWithMenu : public ui::ServersWindow {
public:
    WindowWithMenu() : ServersWindow(nullptr) {}
    std::function<void()> WhileOpen;
    ServerCommand Chosen = ServerCommand::Join;

protected:
    UINT TrackRowMenu(HMENU) override {
        if (WhileOpen) WhileOpen();
        return static_cast<UINT>(Chosen);
    }
};

TEST(ServersWindow, ARowMenuActsOnTheServerItWasOpenedOnWhateverListCameMeanwhile) {
    struct Case {
        const char* name;
        std::vector<ServerRow> newRows;  // the list that comes while the menu is open; none: no list
        ServerCommand chosen;
        std::optional<std::size_t> acted;  // the row index the command is raised for
    };
    const ServerRow one = Listed("1.1.1.1", "One", "fh2");
    const ServerRow two = Listed("2.2.2.2", "Two", "fh2");
    const ServerRow three = Listed("3.3.3.3", "Three", "fh2");
    const Case cases[] = {
        {"no new list", {}, ServerCommand::Join, 0},
        {"the same servers in another order", {two, three, one}, ServerCommand::Join, 2},
        {"the same servers in another order", {two, three, one}, ServerCommand::ToggleFavourite, 2},
        {"the server gone", {two, three}, ServerCommand::Join, std::nullopt},
        {"the server gone", {two, three}, ServerCommand::ToggleFavourite, std::nullopt},
    };
    for (const Case& c : cases) {
        WindowWithMenu window;
        window.SetMod("fh2", "Forgotten Hope 2");
        window.ShowList({.Listed = 2, .ReadAt = servers::ListCache::SystemClock()}, {one, two});
        std::optional<std::size_t> joined, toggled;
        window.OnJoin = [&](std::size_t row) { joined = row; };
        window.OnToggleFavourite = [&](std::size_t row) { toggled = row; };
        if (!c.newRows.empty())
            window.WhileOpen = [&] {
                window.ShowList({.Listed = c.newRows.size(), .ReadAt = servers::ListCache::SystemClock()}, c.newRows);
            };
        window.Chosen = c.chosen;

        // The player selects "One", the first row shown, and opens its menu.
        HWND list = FindWindowExA(window.Handle(), nullptr, WC_LISTVIEWA, nullptr);
        ASSERT_NE(list, nullptr);
        LVITEMA item{};
        item.state = item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        SendMessageA(list, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&item));
        ASSERT_EQ(window.SelectedRow(), std::optional<std::size_t>(0));
        NMHDR click{list, static_cast<UINT_PTR>(GetDlgCtrlID(list)), static_cast<UINT>(NM_RCLICK)};
        SendMessageA(window.Handle(), WM_NOTIFY, click.idFrom, reinterpret_cast<LPARAM>(&click));

        const std::optional<std::size_t>& raised = c.chosen == ServerCommand::Join ? joined : toggled;
        EXPECT_EQ(raised, c.acted) << c.name;
        if (raised) {
            EXPECT_EQ(window.Rows()[*raised].Listed.Ip, "1.1.1.1") << c.name;
        }
        EXPECT_FALSE(c.chosen == ServerCommand::Join ? toggled : joined) << c.name;
    }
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
