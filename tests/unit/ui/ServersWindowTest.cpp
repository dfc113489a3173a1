/*
 * Drives real ServersWindow objects as their owner and Windows would, and checks the menu items
 * and titles as plain functions. Lists, answers and players go in through the Show methods, clicks
 * and keys as messages to the window or its controls, and results are read from accessors,
 * callbacks and the controls themselves. The tests run on the thread that made the window, so a
 * sent message has taken effect when the call returns, while posted work waits for Pump. Rows are
 * known by index and the selected server by address, and many checks see that the two still agree
 * after a new list replaces the rows.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ui/servers/ServersWindow.h"
#include "window/Window.h"

namespace gw::ui {

namespace {

using servers::ServerRow;
using servers::ServerStatus;

// Builds a row as if it came from the server list, not yet answered by the server itself. The
// ports are fixed, so the address the window shows is the ip followed by ":16567". An empty
// installedMod stands for a server whose mod is not installed here.
ServerRow Listed(const std::string& ip, const std::string& name, const std::string& installedMod) {
    ServerRow row;
    row.Listed.Ip = ip;
    row.Listed.Port = 16567;
    row.Listed.QueryPort = 29900;
    row.Listed.Name = name;
    // The server still runs some mod when that mod is not installed, so the variant is filled in
    // while InstalledMod stays empty.
    row.Listed.GameVariant = installedMod.empty() ? "pr" : installedMod;
    row.OnList = true;
    row.InstalledMod = installedMod;
    return row;
}

// Dispatches what waits for the window's thread.
void Pump() {
    // The loop ends as soon as the queue is empty, so it does not wait for work that comes later:
    // what a test depends on has to be queued before the call. PeekMessageA sees the calling
    // thread's messages, so this must run on the thread that made the window.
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
        // A favourite has one item more, the watch command at index 6. ASSERT ends the test on a
        // wrong count, so the indexes used below are within the vector.
        ASSERT_EQ(items.size(), c.Favourite ? 7u : 6u);
        EXPECT_EQ(std::string(items[0].Text), "Join");
        EXPECT_EQ(items[0].Enabled, c.JoinEnabled);
        EXPECT_EQ(std::string(items[1].Text), c.FavouriteText);
        EXPECT_EQ(std::string(items[2].Text), "Copy join link");
        EXPECT_EQ(std::string(items[3].Text), "Copy address");
        if (c.Favourite) {
            EXPECT_EQ(std::string(items[6].Text), "Tell me when N play...");
            EXPECT_EQ(items[6].Command, ui::ServerCommand::WatchFavourite);
            EXPECT_TRUE(items[6].Enabled);
        }
        EXPECT_EQ(std::string(items[4].Text), "Remove from recent servers");
        EXPECT_EQ(std::string(items[5].Text), "Clear recent servers");
        EXPECT_TRUE(items[5].Enabled);
        // Only a server played lately can leave the recent ones.
        for (const std::int64_t playedAt : {std::int64_t{0}, std::int64_t{1767558840}}) {
            // The items are built again for each time, since the vector above was made from the
            // row before this change. A time of 0 means never played and leaves item 4 disabled.
            row.LastPlayed = playedAt;
            EXPECT_EQ(ui::ServerMenuItems(row)[4].Enabled, playedAt > 0) << playedAt;
        }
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
    // ReadAt is the present time on the list's clock, which is why the status line can be compared
    // with a fixed "updated 0 s ago".
    window.ShowList({.Listed = 4, .ReadAt = servers::ListClockMs()},
                    {Listed("1.1.1.1", "One", "fh2"), Listed("2.2.2.2", "Two", "fh2"),
                     Listed("3.3.3.3", "Not installed", ""), Listed("4.4.4.4", "Other mod", "xpack")});
    // Shown gives indexes into the rows, in display order. Row 2 has no installed mod and row 3
    // runs another one, so with "fh2" chosen both are left out.
    EXPECT_EQ(window.Shown(), (std::vector<std::size_t>{0, 1})) << "unanswered, by name";
    // The three are the two "fh2" servers and the "xpack" one: the count covers the installed mods
    // and not just the chosen one. The last words stay until ShowDone.
    EXPECT_EQ(window.StatusLine(), "4 servers, 3 running your mods, updated 0 s ago, asking servers...");

    // Answers come from the browser's thread, through the window's queue.
    std::thread([&] {
        // The work is queued here and runs later on the window's thread. The thread is joined
        // before Pump, so both pieces are in the queue by then, and the references they capture
        // are still alive.
        window.Post([&] {
            window.ShowAnswers({{1, ServerStatus{.PingMs = 30}}, {0, ServerStatus{.PingMs = 90}}}, {});
        });
        window.Post([&] { window.ShowDone(); });
    }).join();
    EXPECT_EQ(window.Shown(), (std::vector<std::size_t>{0, 1})) << "nothing changes before the window's thread runs";
    Pump();
    // Answers name rows by index: row 1 answered in 30 ms and row 0 in 90 ms, so row 1 comes
    // first.
    EXPECT_EQ(window.Shown(), (std::vector<std::size_t>{1, 0}));
    EXPECT_EQ(window.StatusLine(), "4 servers, 3 running your mods, updated 0 s ago");
    EXPECT_FALSE(window.SelectedRow());

    // Changes the row in place, with no new list needed.
    window.SetFavourite(0, true);
    EXPECT_TRUE(window.Rows()[0].Favourite);

    // Without a mod, all installed mods show.
    window.SetMod("", "");
    GetWindowTextA(window.Handle(), title, sizeof title);
    EXPECT_STREQ(title, "Servers - all installed mods");
    // The answered servers come first by ping, 30 then 90, and the unanswered row 3 after them.
    // Row 2 stays out, since its mod is not installed.
    EXPECT_EQ(window.Shown(), (std::vector<std::size_t>{1, 0, 3}));
}

// A servers window whose row menu and password box, while they are open, let a
// round's new list in (as their own message loops do) and then give what the player
// chose.
class WindowWithMenu : public ui::ServersWindow {
public:
    // The overrides stand in for the two places where the window would wait for a person, so a
    // test can run a command through from the click to the callback without blocking.
    WindowWithMenu() : ServersWindow(nullptr) {}
    std::function<void()> WhileMenuOpen;
    std::function<void()> WhileAsked;
    ServerCommand Chosen = ServerCommand::Join;
    // No value stands for a password box that was cancelled; an empty string would be a password.
    std::optional<std::string> Password;
    // Counts how often the password was asked for, which shows whether the question or a refusal
    // came before it.
    int Asked = 0;
    // The texts of the last menu opened.
    std::vector<std::string> MenuTexts;

protected:
    // Records the items, runs the hook, then returns the chosen command's number without showing a
    // menu. The order matters: the texts are those the menu was opened with, and a list shown by
    // the hook arrives before the window learns what was chosen.
    UINT TrackRowMenu(HMENU menu) override {
        MenuTexts.clear();
        for (int i = 0; i < GetMenuItemCount(menu); ++i) {
            // GetMenuStringA cuts a text to the buffer, so items longer than 63 characters would
            // be recorded short.
            char text[64] = {};
            GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
            MenuTexts.push_back(text);
        }
        if (WhileMenuOpen) WhileMenuOpen();
        return static_cast<UINT>(Chosen);
    }
    std::optional<std::string> AskPassword(const ServerRow&) override {
        ++Asked;
        if (WhileAsked) WhileAsked();
        return Password;
    }
};

// Follows a command from the click to the callback while the rows change under it. A callback gets
// a row index, and the index for the same server differs between lists, so the window has to find
// the server again after each point where it waited. For a join these points come in the order
// menu, refusal, question, password.
TEST(ServersWindow, ARowsCommandActsOnTheServerItWasGivenForWhateverListCameMeanwhile) {
    enum class Came { Never, WhileTheMenuIsOpen, WhileThePasswordIsAsked, WhileTheQuestionIsAsked };
    // Whether the owner asks the player before the join (a map the mod lacks, say), and the answer.
    enum class Answer { NotAsked, Yes, No };
    struct Case {
        const char* name;
        bool locked;                       // "One", the row acted on, is a password server
        Came came;                         // when the new list comes
        std::vector<const char*> newList;  // the servers of the new list, by address
        ServerCommand chosen;
        std::optional<std::string> password;  // what the password box gives; none: cancelled
        // Counts in the rows that are current when the callback runs: with the new list {"2", "3",
        // "1"}, server "1" is at index 2. No value means that neither a join nor a change of
        // favourite is raised.
        std::optional<std::size_t> acted;     // the row index the command is raised for
        bool refused = false;                 // the owner cannot join "One" whatever the password
        Answer answer = Answer::NotAsked;
    };
    const Case cases[] = {
        {"no new list", false, Came::Never, {}, ServerCommand::Join, {}, 0},
        {"another order", false, Came::WhileTheMenuIsOpen, {"2", "3", "1"}, ServerCommand::Join, {}, 2},
        {"another order", false, Came::WhileTheMenuIsOpen, {"2", "3", "1"}, ServerCommand::ToggleFavourite, {}, 2},
        {"the server gone", false, Came::WhileTheMenuIsOpen, {"2", "3"}, ServerCommand::Join, {}, std::nullopt},
        {"the server gone",
         false,
         Came::WhileTheMenuIsOpen,
         {"2", "3"},
         ServerCommand::ToggleFavourite,
         {},
         std::nullopt},
        {"a password, no new list", true, Came::Never, {}, ServerCommand::Join, "pw", 0},
        {"a password cancelled", true, Came::Never, {}, ServerCommand::Join, std::nullopt, std::nullopt},
        {"a password, another order", true, Came::WhileThePasswordIsAsked, {"3", "1"}, ServerCommand::Join, "pw", 1},
        {"a password, the server gone",
         true,
         Came::WhileThePasswordIsAsked,
         {"2", "3"},
         ServerCommand::Join,
         "pw",
         std::nullopt},
        // The owner says why at once, rather than after a password was typed for nothing.
        {"a password server that cannot be joined", true, Came::Never, {}, ServerCommand::Join, "pw", 0, true},
        {"a question answered yes", false, Came::Never, {}, ServerCommand::Join, {}, 0, false, Answer::Yes},
        {"a question answered no", false, Came::Never, {}, ServerCommand::Join, {}, std::nullopt, false, Answer::No},
        {"a question, another order",
         false,
         Came::WhileTheQuestionIsAsked,
         {"2", "3", "1"},
         ServerCommand::Join,
         {},
         2,
         false,
         Answer::Yes},
        {"a question, the server gone",
         false,
         Came::WhileTheQuestionIsAsked,
         {"2", "3"},
         ServerCommand::Join,
         {},
         std::nullopt,
         false,
         Answer::Yes},
        // The question comes before the password: a No asks for none.
        {"a password server, yes", true, Came::Never, {}, ServerCommand::Join, "pw", 0, false, Answer::Yes},
        {"a password server, no", true, Came::Never, {}, ServerCommand::Join, "pw", std::nullopt, false, Answer::No},
        {"a password server, another order",
         true,
         Came::WhileTheQuestionIsAsked,
         {"3", "1"},
         ServerCommand::Join,
         "pw",
         1,
         false,
         Answer::Yes},
        // A server that cannot be joined is not asked about: the owner says why.
        {"a question for a server that cannot be joined",
         false,
         Came::Never,
         {},
         ServerCommand::Join,
         {},
         0,
         true,
         Answer::No},
    };
    auto row = [](const std::string& n, bool locked) {
        ServerRow made = Listed(n + "." + n + "." + n + "." + n, n == "1" ? "One" : n == "2" ? "Two" : "Three", "fh2");
        made.Listed.Password = locked;
        return made;
    };
    for (const Case& c : cases) {
        // A fresh window for each case, so callbacks, counters and the selection do not carry
        // over.
        WindowWithMenu window;
        window.SetMod("fh2", "Forgotten Hope 2");
        window.ShowList({.Listed = 2, .ReadAt = servers::ListClockMs()}, {row("1", c.locked), row("2", false)});
        std::optional<std::size_t> joined, toggled;
        std::string joinedWith;
        window.OnJoin = [&](std::size_t at, const std::string& password) {
            joined = at;
            joinedWith = password;
        };
        window.OnToggleFavourite = [&](std::size_t at) { toggled = at; };
        // Refuses "One" alone, and looks at the address because the index may have changed.
        window.JoinRefused = [&](const ServerRow& at) { return c.refused && at.Listed.Ip == "1.1.1.1"; };
        int questions = 0;
        std::function<void()> whileQuestioned;
        // The callback is left unset when the case has no question, so those cases also cover a
        // window whose owner never set it.
        if (c.answer != Answer::NotAsked) {
            window.JoinConfirmed = [&](const ServerRow& at) {
                ++questions;
                EXPECT_EQ(at.Listed.Ip, "1.1.1.1") << c.name;
                EXPECT_EQ(window.Asked, 0) << c.name << ": the password is asked after the question";
                // whileQuestioned is captured by reference and is still empty when this lambda is
                // made. It is filled further down, before the click, so the hook is in place when
                // the question comes.
                if (whileQuestioned) whileQuestioned();
                return c.answer == Answer::Yes;
            };
        }
        // The rows of the new list are built before the click. The lambda below refers to them and
        // may run in the middle of the menu, the question or the password box.
        std::vector<ServerRow> newRows;
        for (const char* n : c.newList) newRows.push_back(row(n, c.locked && std::string(n) == "1"));
        auto newList = [&] { window.ShowList({.Listed = newRows.size(), .ReadAt = servers::ListClockMs()}, newRows); };
        // At most one hook is set, so the new list comes at exactly one point; with Came::Never
        // there is none.
        if (c.came == Came::WhileTheMenuIsOpen) window.WhileMenuOpen = newList;
        if (c.came == Came::WhileThePasswordIsAsked) window.WhileAsked = newList;
        if (c.came == Came::WhileTheQuestionIsAsked) whileQuestioned = newList;
        window.Chosen = c.chosen;
        window.Password = c.password;

        // The player selects "One", the first row shown, and opens its menu.
        HWND list = FindWindowExA(window.Handle(), nullptr, WC_LISTVIEWA, nullptr);
        ASSERT_NE(list, nullptr);
        LVITEMA item{};
        item.state = item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        SendMessageA(list, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&item));
        // The unanswered rows are in order of name, "One" before "Two", so display position 0 is
        // row 0. The test ends here if the selection did not take, since the menu would then be
        // for no server.
        ASSERT_EQ(window.SelectedRow(), std::optional<std::size_t>(0));
        // A list view reports a right click to its parent as WM_NOTIFY, and the test sends that
        // message itself. SendMessageA returns after the menu, the question, the password and the
        // callback have run, so the results can be read straight away without Pump.
        NMHDR click{list, static_cast<UINT_PTR>(GetDlgCtrlID(list)), static_cast<UINT>(NM_RCLICK)};
        SendMessageA(window.Handle(), WM_NOTIFY, click.idFrom, reinterpret_cast<LPARAM>(&click));

        const std::optional<std::size_t>& raised = c.chosen == ServerCommand::Join ? joined : toggled;
        EXPECT_EQ(raised, c.acted) << c.name;
        // The index is looked up in the rows as they are now, which proves that it was translated
        // to the new list and not kept from the old one.
        if (raised) {
            EXPECT_EQ(window.Rows()[*raised].Listed.Ip, "1.1.1.1") << c.name;
        }
        // The other callback must stay silent: a join does not change a favourite, and the
        // reverse.
        EXPECT_FALSE(c.chosen == ServerCommand::Join ? toggled : joined) << c.name;
        // A refused join still reaches OnJoin, so that the owner can say why, but it skips both
        // the question and the password.
        const bool joinWanted = c.chosen == ServerCommand::Join && !c.refused;
        // False when the server vanished during the question. There is then nothing left to ask a
        // password for, even after a Yes.
        const bool stillThere = !(c.came == Came::WhileTheQuestionIsAsked && !c.acted);
        EXPECT_EQ(questions, joinWanted && c.answer != Answer::NotAsked ? 1 : 0) << c.name;
        // Traced through the cases: "a password cancelled" was asked, so 1; "a password, the
        // server gone" was asked too, as the server went while the box was open; "a password
        // server, no" stopped at the question, so 0.
        EXPECT_EQ(window.Asked, c.locked && joinWanted && c.answer != Answer::No && stillThere ? 1 : 0) << c.name;
        if (joined) {
            // The refused case has "pw" ready in the password box, so an empty string here shows
            // that the box was not opened.
            EXPECT_EQ(joinedWith, c.refused ? "" : c.password.value_or("")) << c.name;
        }
    }
}

TEST(ServersWindow, AListThatCannotBeReadIsSaidInTheStatusLine) {
    ui::ServersWindow window(nullptr);
    // A favourite known by its address alone, with no name and no installed mod. It is shown all
    // the same, unlike a server of the list whose mod is not installed.
    ServerRow favourite;
    favourite.Listed.Ip = "5.5.5.5";
    favourite.Listed.Port = 16567;
    favourite.Favourite = true;
    window.ShowList({.Error = "The server list could not be read: no answer", .ReadAt = servers::ListClockMs()},
                    {favourite});
    window.ShowDone();
    // The error takes the place of the counts, followed by how many favourites are asked without
    // the list.
    EXPECT_EQ(window.StatusLine(), "The server list could not be read: no answer; 1 favourite asked directly");
    EXPECT_EQ(window.Shown(), (std::vector<std::size_t>{0}));
}

// Selects the shown row `item` of the servers list as a click does.
void SelectShown(const ui::ServersWindow& window, int item) {
    // The window makes the servers' list before the players' one, so the first list view found is
    // the servers'. `item` is a display position and not a row index: with Shown() at {2, 1, 0},
    // item 0 selects row 2.
    HWND list = FindWindowExA(window.Handle(), nullptr, WC_LISTVIEWA, nullptr);
    LVITEMA state{};
    // The list view changes the state bits named in the mask, so both fields carry the same flags.
    state.state = state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageA(list, LVM_SETITEMSTATE, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&state));
    // The window takes the new selection in a message of its own.
    Pump();
}

TEST(ServersWindow, KeepsTheSelectedServerByAddressAndAsksForPlayersOnlyForANewSelectionOrList) {
    ui::ServersWindow window(nullptr);
    window.SetMod("fh2", "Forgotten Hope 2");
    std::vector<std::string> wanted;  // the addresses whose players were asked for
    // Keeps addresses instead of row indexes, because an index means another server after the next
    // list. The rows are read during the callback, while the index still fits them.
    window.OnPlayersWanted = [&](std::size_t row) { wanted.push_back(servers::AddressOf(window.Rows()[row])); };
    window.ShowList(
        {.Listed = 3, .ReadAt = servers::ListClockMs()},
        {Listed("1.1.1.1", "Alpha", "fh2"), Listed("2.2.2.2", "Bravo", "fh2"), Listed("3.3.3.3", "Charlie", "fh2")});
    ASSERT_EQ(window.Shown(), (std::vector<std::size_t>{0, 1, 2}));
    EXPECT_EQ(window.PaneNote(), "Select a server to see who is playing on it.");
    SelectShown(window, 1);
    EXPECT_EQ(window.SelectedAddress(), "2.2.2.2:16567");
    EXPECT_EQ(wanted, (std::vector<std::string>{"2.2.2.2:16567"}));

    // Answers reorder the rows: the selection follows Bravo, and nothing is asked.
    window.ShowAnswers(
        {{0, ServerStatus{.PingMs = 90}}, {1, ServerStatus{.PingMs = 80}}, {2, ServerStatus{.PingMs = 10}}}, {});
    // By ping: row 2 with 10 ms, row 1 with 80, row 0 with 90.
    EXPECT_EQ(window.Shown(), (std::vector<std::size_t>{2, 1, 0}));
    // SelectedRow is an index into the rows, which an answer does not reorder. Bravo stays row 1,
    // and here it is at display position 1 as well.
    EXPECT_EQ(window.SelectedRow(), std::optional<std::size_t>(1));
    EXPECT_EQ(wanted.size(), 1u) << "a refill asks for nothing";

    // The answer for the selected server shows; one for another server does not.
    window.ShowPlayers("1.1.1.1:16567", {.Players = {{.Name = "elsewhere"}}});
    // Players are shown by address, so an answer that arrives late for a server no longer selected
    // is dropped.
    EXPECT_TRUE(window.PaneLines().empty());
    window.ShowAskingPlayers("2.2.2.2:16567");
    EXPECT_EQ(window.PaneNote(), "Asking the server who is playing...");
    window.ShowPlayers("2.2.2.2:16567", {.Players = {{.Name = "here", .Score = 3}}}, 32);
    ASSERT_EQ(window.PaneLines().size(), 1u);
    EXPECT_EQ(window.PaneLines()[0].Name, "here");
    // The 32 passed with the answer appears as the map size. The other values are empty because
    // neither the list nor the server gave them for this row.
    EXPECT_EQ(window.PaneHeader(), (std::vector<std::string>{"Bravo", "Address: 2.2.2.2:16567",
                                                             "Map: ", "Game mode: ", "Map size: 32", "Players: "}));

    // A new list with Bravo elsewhere in it: still selected, and its players asked again.
    window.ShowList(
        {.Listed = 3, .ReadAt = servers::ListClockMs()},
        {Listed("4.4.4.4", "Delta", "fh2"), Listed("3.3.3.3", "Charlie", "fh2"), Listed("2.2.2.2", "Bravo", "fh2")});
    EXPECT_EQ(window.SelectedRow(), std::optional<std::size_t>(2));
    // The same address twice: once for the click and once for the new list, which brings new rows
    // even though the server is the same.
    EXPECT_EQ(wanted, (std::vector<std::string>{"2.2.2.2:16567", "2.2.2.2:16567"}));

    // A filter hides it and brings it back: selected again, nothing asked.
    HWND filter = FindWindowExA(window.Handle(), nullptr, WC_EDITA, nullptr);
    SetWindowTextA(filter, "charlie");
    // Setting the text applies the filter within the call, with no Pump. Bravo is out of view, so
    // there is no selected row, yet the address is kept, and that is how the server is found again
    // when the filter is cleared.
    EXPECT_FALSE(window.SelectedRow());
    EXPECT_EQ(window.SelectedAddress(), "2.2.2.2:16567");
    SetWindowTextA(filter, "");
    EXPECT_EQ(window.SelectedRow(), std::optional<std::size_t>(2));
    EXPECT_EQ(wanted.size(), 2u);

    // Another server selected: the pane starts afresh, and that server is asked for.
    ASSERT_EQ(window.Shown(), (std::vector<std::size_t>{2, 1, 0})) << "by name: Bravo, Charlie, Delta";
    // Position 1 in {2, 1, 0} is row 1, Charlie. The new rows have no pings, so the order is by
    // name again.
    SelectShown(window, 1);
    EXPECT_EQ(window.SelectedAddress(), "3.3.3.3:16567");
    EXPECT_EQ(wanted.size(), 3u);
    EXPECT_EQ(wanted.back(), window.SelectedAddress());
    // The earlier player belonged to Bravo and must not be shown under Charlie's name.
    EXPECT_TRUE(window.PaneLines().empty());
    window.ShowNoPlayers(window.SelectedAddress());
    EXPECT_EQ(window.PaneNote(), "The server did not say who is playing.");
}

TEST(ServersWindow, CountsFriendsAndTellsAShortListByTheAnswerThePaneShows) {
    ui::ServersWindow window(nullptr);
    window.SetMod("fh2", "Forgotten Hope 2");
    window.SetFriends({"hekutooo"});
    ServerRow full = Listed("1.1.1.1", "Alpha", "fh2");
    // The list's own count is 100 of 100, while the answer further down names 64 players.
    full.Listed.Players = 100;
    full.Listed.MaxPlayers = 100;
    // Shows the same list each time, so that the second call below changes nothing except that the
    // rows are new.
    const auto list = [&] { window.ShowList({.Listed = 1, .ReadAt = servers::ListClockMs()}, {full}); };
    list();
    SelectShown(window, 0);
    servers::Roster listed;
    for (int i = 0; i < 63; ++i) listed.Players.push_back({.Name = "p" + std::to_string(i)});
    // The 64th name carries a clan tag before the friend's name, and it still counts as that
    // friend.
    listed.Players.push_back({.Name = "=ABC= hekutooo"});
    window.ShowPlayers(window.SelectedAddress(), listed, std::nullopt, 100);
    EXPECT_EQ(window.PaneHeader().back(), "Players: 100/100");
    // 63 numbered names and the friend make 64, less than the 100 who are playing, so the note
    // tells the player that names are missing.
    EXPECT_EQ(window.PaneNote(), "The server lists 64 of its 100 players.");
    EXPECT_EQ(window.Rows()[0].Friends, 1);
    // A new list keeps what the pane showed until the server is asked again: an answer
    // that is none of its own leaves no friend counted on it.
    list();
    // The rows were replaced, so the count has to be carried over to the new row for the server
    // the pane shows.
    EXPECT_EQ(window.Rows()[0].Friends, 1);
    window.ShowNoPlayers(window.SelectedAddress());
    EXPECT_EQ(window.PaneNote(), "The server did not say who is playing.");
    // An answer without players clears the count along with the lines; otherwise the status line
    // would go on reporting a friend nobody can see.
    EXPECT_EQ(window.Rows()[0].Friends, 0);
}

// The line under the menu can move while the menu is open, so the window has to remember the
// player's name and not the line's position. The cases cross this with whether the player is
// already a friend, which decides the item's text.
TEST(ServersWindow, APlayersMenuActsOnThePlayerItWasOpenedForWhateverAnswerCameMeanwhile) {
    struct Case {
        const char* name;
        std::vector<std::string> friends;
        bool answerWhileOpen;  // another answer, in another order, while the menu is open
        const char* menuText;
    };
    const Case cases[] = {
        {"not a friend", {}, false, "Add to friends"},
        {"a friend by the name after its clan tag", {"bob"}, false, "Remove from friends"},
        {"not a friend, the lines changed meanwhile", {}, true, "Add to friends"},
        {"a friend, the lines changed meanwhile", {"bob"}, true, "Remove from friends"},
    };
    for (const Case& c : cases) {
        WindowWithMenu window;
        window.SetMod("fh2", "Forgotten Hope 2");
        window.ShowList({.Listed = 1, .ReadAt = servers::ListClockMs()}, {Listed("1.1.1.1", "One", "fh2")});
        window.SetFriends(c.friends);
        window.OnPlayersWanted = [](std::size_t) {};
        SelectShown(window, 0);
        // No team: the lines are the players alone, the best first ("=ABC= Bob" on top
        // unless a friend is first anyway).
        const servers::Roster first{.Players = {{.Name = "=ABC= Bob", .Score = 90}, {.Name = "Ann", .Score = 10}}};
        window.ShowPlayers("1.1.1.1:16567", first);
        std::vector<std::string> toggled;
        window.OnToggleFriend = [&](const std::string& name) { toggled.push_back(name); };
        if (c.answerWhileOpen)
            window.WhileMenuOpen = [&] {
                window.ShowPlayers("1.1.1.1:16567",
                                   {.Players = {{.Name = "Ann", .Score = 500}, {.Name = "=ABC= Bob", .Score = 90}}});
            };
        // The override returns this number as the menu's result; the enum is used here just to
        // carry it.
        window.Chosen = static_cast<ServerCommand>(1);  // the menu's one item

        // The player selects Bob, the first line, and opens its menu.
        HWND servers = FindWindowExA(window.Handle(), nullptr, WC_LISTVIEWA, nullptr);
        // The search goes on after the servers' list, so it finds the second list view, the
        // players'.
        HWND players = FindWindowExA(window.Handle(), servers, WC_LISTVIEWA, nullptr);
        ASSERT_NE(players, nullptr);
        ASSERT_EQ(window.PaneLines().at(0).Name, "=ABC= Bob") << c.name;
        LVITEMA item{};
        item.state = item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        SendMessageA(players, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&item));
        NMHDR click{players, static_cast<UINT_PTR>(GetDlgCtrlID(players)), static_cast<UINT>(NM_RCLICK)};
        SendMessageA(window.Handle(), WM_NOTIFY, click.idFrom, reinterpret_cast<LPARAM>(&click));

        // Compares the whole vector, so an additional item fails as well as a wrong text.
        EXPECT_EQ(window.MenuTexts, (std::vector<std::string>{c.menuText})) << c.name;
        // The callback gets the name as the server wrote it, clan tag included, even where the
        // friend is kept without the tag.
        EXPECT_EQ(toggled, (std::vector<std::string>{"=ABC= Bob"})) << c.name;
        if (c.answerWhileOpen) {
            // Searched by name because Ann's position depends on the case: a friend comes first
            // whatever the score. Finding 500 proves that the answer was taken in while the menu
            // was open.
            const auto ann = std::find_if(window.PaneLines().begin(), window.PaneLines().end(),
                                          [](const PaneLine& line) { return line.Name == "Ann"; });
            ASSERT_NE(ann, window.PaneLines().end());
            EXPECT_EQ(ann->Cells[1], "500") << c.name << ": the new answer shows";
        }
    }
}

// Separates what the pane keeps from what it drops. The address and name stay in each case; the
// join button and a new request for players depend on whether the server is among the new rows;
// the old players stay after one kind of list alone.
TEST(ServersWindow, ASelectedServerThatLeavesTheListIsSaidGoneAndCannotBeJoined) {
    enum class Next { Without, Failed, FailedAsFavourite, AsFavourite };
    struct Case {
        const char* What;
        Next Then;
        const char* Note;  // the pane's note after the new list
        bool JoinEnabled;
        bool Back = false;  // a list after that holds the server again
        // A list that was read leaves what the pane showed until the new answer comes,
        // as for any server still on it; nothing else keeps the old answer.
        bool OldAnswerStays = false;
    };
    const Case cases[] = {
        {"a list without it", Next::Without, "This server is no longer on the list.", false},
        {"a list without it, then one with it again", Next::Without, "", true, true},
        {"a list that could not be read", Next::Failed, "The server list could not be read: this server is not known.",
         false},
        {"a favourite, off a list that could not be read", Next::FailedAsFavourite, "", true},
        {"a favourite, off the list", Next::AsFavourite, "", true, false, true},
    };
    for (const Case& c : cases) {
        ui::ServersWindow window(nullptr);
        window.SetMod("fh2", "Forgotten Hope 2");
        window.SetFriends({"bob"});
        std::vector<std::string> wanted;
        // Records the request and shows nothing, so the pane's state after the new list is the
        // window's own and not that of an answer.
        window.OnPlayersWanted = [&](std::size_t row) { wanted.push_back(servers::AddressOf(window.Rows()[row])); };
        std::vector<std::size_t> joined;
        window.OnJoin = [&](std::size_t row, const std::string&) { joined.push_back(row); };
        const ServerRow alpha = Listed("1.1.1.1", "Alpha", "fh2");
        const ServerRow bravo = Listed("2.2.2.2", "Bravo", "fh2");
        window.ShowList({.Listed = 2, .ReadAt = servers::ListClockMs()}, {alpha, bravo});
        SelectShown(window, 0);
        window.ShowPlayers("1.1.1.1:16567", {.Players = {{.Name = "Bob", .Score = 5}, {.Name = "Ann", .Score = 1}}});
        // Makes sure there are players and a counted friend to lose. Without this, the later
        // checks that they are gone could pass on a pane that never had them.
        ASSERT_EQ(window.PaneLines().size(), 2u) << c.What;
        ASSERT_NE(window.StatusLine().find("1 friend online"), std::string::npos) << c.What;

        // The same server as Alpha, kept by being a favourite and no longer by the list.
        ServerRow favourite = alpha;
        favourite.OnList = false;
        favourite.Favourite = true;
        const std::string error = "The server list could not be read: no connection to 127.0.0.1.";
        switch (c.Then) {
            case Next::Without:
                window.ShowList({.Listed = 1, .ReadAt = servers::ListClockMs()}, {bravo});
                break;
            case Next::Failed:
                // A failed read with no favourites leaves no rows at all, so the selected server
                // cannot be looked up.
                window.ShowList({.Error = error, .ReadAt = servers::ListClockMs()}, {});
                break;
            case Next::FailedAsFavourite:
                window.ShowList({.Error = error, .ReadAt = servers::ListClockMs()}, {favourite});
                break;
            case Next::AsFavourite:
                window.ShowList({.Listed = 1, .ReadAt = servers::ListClockMs()}, {bravo, favourite});
                break;
        }
        // The server was missing from one list in between, and that was enough to drop the old
        // answer: its return asks for the players again but does not bring the old lines back.
        if (c.Back) window.ShowList({.Listed = 2, .ReadAt = servers::ListClockMs()}, {bravo, alpha});
        EXPECT_EQ(window.SelectedAddress(), "1.1.1.1:16567") << c.What;
        EXPECT_EQ(window.PaneNote(), c.Note) << c.What;
        EXPECT_EQ(window.JoinEnabled(), c.JoinEnabled) << c.What;
        HWND join = FindWindowExA(window.Handle(), nullptr, "BUTTON", "Join");
        ASSERT_NE(join, nullptr);
        // The accessor and the real button are both checked, so they cannot drift apart.
        EXPECT_EQ(IsWindowEnabled(join) != FALSE, c.JoinEnabled) << c.What;
        // Nothing of the old answer shows, nor counts its friend, until the server answers again.
        EXPECT_EQ(window.PaneLines().empty(), !c.OldAnswerStays) << c.What;
        // Both sides are about absence: when the old answer stays, the text is found, the left
        // side is false, and so is !OldAnswerStays.
        EXPECT_EQ(window.StatusLine().find("1 friend online") == std::string::npos, !c.OldAnswerStays)
            << c.What << ": " << window.StatusLine();
        const std::vector<std::string> header = window.PaneHeader();
        // Ends the test before the two lines below are read from a shorter header.
        ASSERT_GE(header.size(), 2u) << c.What;
        EXPECT_EQ(header[0], "Alpha") << c.What << ": the pane still names its server";
        EXPECT_EQ(header[1], "Address: 1.1.1.1:16567") << c.What;
        // The server is asked again whenever it is on the new rows.
        EXPECT_EQ(wanted.size(), 1u + (c.JoinEnabled ? 1u : 0u)) << c.What;
        // Enter does nothing for a server that has gone.
        SendMessageA(window.Handle(), WM_COMMAND, IDOK, 0);
        // Expects one join when the server is known and its row is in view. The click handler was
        // never used here, so the list holds nothing but what Enter caused.
        EXPECT_EQ(joined.size(), c.JoinEnabled && window.SelectedRow() ? 1u : 0u) << c.What;
    }
}

TEST(ServersWindow, ANewlySelectedServersPlayersShowFromTheTop) {
    struct Case {
        const char* What;
        bool Asked;  // the second server's players come from its own answer, after asking
    };
    const Case cases[] = {{"from the list", false}, {"from the server's answer", true}};
    servers::Roster many;
    // The scores fall from 100 to 1, so the best-first order is P0 to P99, and a hundred lines are
    // more than the pane can show at once.
    for (int i = 0; i < 100; ++i) many.Players.push_back({.Name = "P" + std::to_string(i), .Score = 100 - i});
    for (const Case& c : cases) {
        ui::ServersWindow window(nullptr);
        window.SetMod("fh2", "Forgotten Hope 2");
        window.ShowList({.Listed = 2, .ReadAt = servers::ListClockMs()},
                        {Listed("1.1.1.1", "Alpha", "fh2"), Listed("2.2.2.2", "Bravo", "fh2")});
        // Runs while the selection is being handled. In the first case it fills the pane at once,
        // so one full list directly replaces another and the scroll position could carry over; in
        // the second the pane is empty in between while Bravo is asked.
        window.OnPlayersWanted = [&](std::size_t row) {
            const std::string address = servers::AddressOf(window.Rows()[row]);
            if (c.Asked && address == "2.2.2.2:16567")
                window.ShowAskingPlayers(address);
            else
                window.ShowPlayers(address, many);
        };
        HWND servers = FindWindowExA(window.Handle(), nullptr, WC_LISTVIEWA, nullptr);
        HWND players = FindWindowExA(window.Handle(), servers, WC_LISTVIEWA, nullptr);
        SelectShown(window, 0);
        ASSERT_EQ(window.PaneLines().size(), 100u) << c.What;
        // Brings the last line wholly into view, since FALSE does not accept a line that shows in
        // part.
        SendMessageA(players, LVM_ENSUREVISIBLE, 99, FALSE);
        // The final check for 0 means something only if the first server's list had really been
        // scrolled.
        ASSERT_GT(SendMessageA(players, LVM_GETTOPINDEX, 0, 0), 0) << c.What << ": scrolled down";
        SelectShown(window, 1);
        // Bravo's answer comes after the selection was handled, the other path by which a full
        // list reaches the pane.
        if (c.Asked) window.ShowPlayers("2.2.2.2:16567", many);
        ASSERT_EQ(window.PaneLines().size(), 100u) << c.What;
        EXPECT_EQ(SendMessageA(players, LVM_GETTOPINDEX, 0, 0), 0) << c.What;
    }
}

TEST(ServersWindow, ShowsTheModsTitleAsAColumnWhileServersOfMoreThanOneModAreInView) {
    struct Case {
        const char* What;
        const char* Mod;  // the window's mod; empty: all installed mods
        std::vector<const char*> Folders;
        bool Shown;
    };
    const Case cases[] = {
        {"all installed mods, two in view", "", {"fh2", "XPACK"}, true},
        {"all installed mods, one in view", "", {"fh2", "fh2"}, false},
        {"one mod chosen", "fh2", {"fh2", "xpack"}, false},
    };
    for (const Case& c : cases) {
        ui::ServersWindow window(nullptr);
        // Titles are looked up by folder whatever the case of its letters: the first case's
        // "XPACK" gets the title given for "xpack".
        window.SetModTitles({{"fh2", "Forgotten Hope 2"}, {"xpack", "Special Forces"}});
        window.SetMod(c.Mod, std::string(c.Mod).empty() ? "" : "Forgotten Hope 2");
        std::vector<ServerRow> rows;
        for (std::size_t i = 0; i < c.Folders.size(); ++i)
            rows.push_back(Listed(std::to_string(i + 1) + ".1.1.1", "Server " + std::to_string(i + 1), c.Folders[i]));
        window.ShowList({.Listed = rows.size(), .ReadAt = servers::ListClockMs()}, rows);
        HWND list = FindWindowExA(window.Handle(), nullptr, WC_LISTVIEWA, nullptr);
        HWND header = reinterpret_cast<HWND>(SendMessageA(list, LVM_GETHEADER, 0, 0));
        EXPECT_EQ(window.ModColumnShown(), c.Shown) << c.What;
        // Counts the real columns in the header control: nine with the mod's, eight without, so
        // the column is absent and not just narrow.
        EXPECT_EQ(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0), c.Shown ? 9 : 8) << c.What;
        window.OnPlayersWanted = [](std::size_t) {};
        SelectShown(window, 1);
        const std::vector<std::string> pane = window.PaneHeader();
        const std::string title = std::string(c.Folders[1]) == "fh2" ? "Forgotten Hope 2" : "Special Forces";
        // The pane follows the same rule as the column: it names the mod when the list does, and
        // leaves it out otherwise.
        EXPECT_EQ(std::count(pane.begin(), pane.end(), "Mod: " + title), c.Shown ? 1 : 0) << c.What;
        if (c.Shown) {
            char text[64] = {};
            LVITEMA item{};
            // The column's enum value serves as the list view's subitem number, so the two orders
            // must stay the same.
            item.iSubItem = static_cast<int>(servers::Column::Mod);
            item.pszText = text;
            item.cchTextMax = sizeof text;
            // Item 1 is "Server 2": neither server has answered, and the names put it second. Its
            // folder is the "XPACK" one.
            SendMessageA(list, LVM_GETITEMTEXTA, 1, reinterpret_cast<LPARAM>(&item));
            EXPECT_EQ(std::string(text), title) << c.What;
        }
    }
}

// Two installed folders that a linguistic comparison takes for one ("straße" and
// "strasse") each name their own servers.
TEST(ServersWindow, NamesEachServersModByItsOwnFolder) {
    struct Case {
        const char* Server;
        const char* Folder;
        const char* Title;
    };
    // The "e" is written as \x65 because a hex escape takes in every hex digit after it: "\xdfe"
    // would be read as one number too big for a char.
    const Case cases[] = {
        {"Server 1", "stra\xdf\x65", "Street B"},
        {"Server 2", "strasse", "Street A"},
        {"Server 3", "fh2", "Forgotten Hope 2"},
    };
    ui::ServersWindow window(nullptr);
    // The titles are given in another order than the servers, so a match by position would fail.
    // "FH2" here and "fh2" on the server still meet: letter case is ignored, but the two spellings
    // of the street stay apart.
    window.SetModTitles({{"strasse", "Street A"}, {"stra\xdf\x65", "Street B"}, {"FH2", "Forgotten Hope 2"}});
    window.SetMod("", "");
    std::vector<ServerRow> rows;
    for (std::size_t i = 0; i < std::size(cases); ++i)
        rows.push_back(Listed(std::to_string(i + 1) + ".1.1.1", cases[i].Server, cases[i].Folder));
    window.ShowList({.Listed = rows.size(), .ReadAt = servers::ListClockMs()}, rows);
    HWND list = FindWindowExA(window.Handle(), nullptr, WC_LISTVIEWA, nullptr);
    // The cells are read from the mod's column below, which exists only while it is shown.
    ASSERT_TRUE(window.ModColumnShown());
    auto cell = [list](int item, servers::Column column) {
        char text[64] = {};
        LVITEMA cellItem{};
        cellItem.iSubItem = static_cast<int>(column);
        cellItem.pszText = text;
        cellItem.cchTextMax = sizeof text;
        SendMessageA(list, LVM_GETITEMTEXTA, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&cellItem));
        return std::string(text);
    };
    const int shown = static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
    ASSERT_EQ(shown, static_cast<int>(std::size(cases)));
    for (const Case& c : cases) {
        // Finds the server by its name, so the test does not depend on the order of the rows. When
        // no cell matches, item ends equal to shown and the next check fails before a cell is
        // read.
        int item = 0;
        while (item < shown && cell(item, servers::Column::Name) != c.Server) ++item;
        ASSERT_LT(item, shown) << c.Server;
        EXPECT_EQ(cell(item, servers::Column::Mod), c.Title) << c.Server;
    }
}

// A child control's place in the window's client area.
RECT PlaceOf(HWND window, HWND control) {
    RECT rect{};
    GetWindowRect(control, &rect);
    // GetWindowRect gives screen coordinates. A null source window means the screen, and the count
    // of 2 treats the RECT as its two corner points, so both are converted.
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

TEST(ServersWindow, AtItsSmallestSizeTheFilterRowThePaneAndTheButtonsStillFit) {
    ui::ServersWindow window(nullptr);
    // The window is asked for its own least size, as Windows asks before resizing it. The answer
    // is the size with the frame, which is what SetWindowPos takes; the client area is read
    // afterwards for the checks.
    MINMAXINFO info{};
    SendMessageA(window.Handle(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    SetWindowPos(window.Handle(), nullptr, 0, 0, info.ptMinTrackSize.x, info.ptMinTrackSize.y,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    RECT client{};
    GetClientRect(window.Handle(), &client);
    // The controls by class and text, in the order the window makes them.
    auto find = [&](const char* className, const char* text) {
        // With a null text it finds the first child of the class, which is enough for the one
        // combo box; the buttons need their captions.
        return FindWindowExA(window.Handle(), nullptr, className, text);
    };
    HWND lists[2] = {FindWindowExA(window.Handle(), nullptr, WC_LISTVIEWA, nullptr), nullptr};
    lists[1] = FindWindowExA(window.Handle(), lists[0], WC_LISTVIEWA, nullptr);
    const RECT friendsBox = PlaceOf(window.Handle(), find("BUTTON", "Friends playing"));
    const RECT scope = PlaceOf(window.Handle(), find(WC_COMBOBOXA, nullptr));
    const RECT servers = PlaceOf(window.Handle(), lists[0]);
    const RECT players = PlaceOf(window.Handle(), lists[1]);
    const RECT friendsButton = PlaceOf(window.Handle(), find("BUTTON", "Friends..."));
    const RECT close = PlaceOf(window.Handle(), find("BUTTON", "Close"));
    EXPECT_LE(friendsBox.right, scope.left) << "the filter row's boxes end before the choice of mods";
    // The limits from here on are plain pixels, not scaled to the dpi, so at a higher dpi they are
    // easier to meet.
    EXPECT_GE(scope.right - scope.left, 150) << "the choice of mods keeps room for a mod's title";
    EXPECT_LE(scope.right, client.right);
    EXPECT_GE(servers.bottom - servers.top, 150) << "the list shows some rows";
    EXPECT_LE(servers.bottom, players.top) << "the pane is under the list";
    EXPECT_GE(players.bottom - players.top, 150) << "the pane shows some players";
    EXPECT_GE(players.right - players.left, 300) << "the players' columns fit";
    EXPECT_LE(players.bottom, friendsButton.top) << "the buttons are under the pane";
    EXPECT_LE(close.right, client.right);
    // The first button's left edge bounds the room for the status line when that line stands
    // beside the buttons.
    EXPECT_GE(friendsButton.left, 200) << "the status line keeps room left of the buttons";
}

TEST(ServersWindow, TheStatusLineShowsItsWholeTextBesideTheButtonsOrOnARowOfItsOwn) {
    struct Case {
        const char* What;
        std::string Error;  // the list's error; empty: a list read
        bool Least;         // at the window's least size
    };
    const std::string longError =
        "The server list could not be read: no connection to a-rather-long-mirror-name.api.bflist.example.";
    const Case cases[] = {
        {"a list read", "", false},
        {"a list read, at the least size", "", true},
        {"a long error", longError, false},
        {"a long error, at the least size", longError, true},
    };
    for (const Case& c : cases) {
        ui::ServersWindow window(nullptr);
        // The size is set before the list is shown, so the status line's text arrives when the
        // window already has its final width.
        if (c.Least) {
            MINMAXINFO info{};
            SendMessageA(window.Handle(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
            SetWindowPos(window.Handle(), nullptr, 0, 0, info.ptMinTrackSize.x, info.ptMinTrackSize.y,
                         SWP_NOZORDER | SWP_NOACTIVATE);
        }
        window.SetFriends({"bob"});
        ServerRow favourite = Listed("5.5.5.5", "Fav", "fh2");
        favourite.Favourite = true;
        // Both names count as the friend "bob", one in another letter case and one after a clan
        // tag. That gives "2 friends online", which also makes the status line longer.
        favourite.Listed.Roster.Players = {{.Name = "Bob"}, {.Name = "=X= bob"}};
        window.ShowList({.Error = c.Error, .Listed = 312, .OfOtherMods = 200, .ReadAt = servers::ListClockMs()},
                        {favourite});
        // Makes sure the long form of the text is being measured.
        ASSERT_NE(window.StatusLine().find("2 friends online"), std::string::npos)
            << c.What << ": " << window.StatusLine();
        // The label whose text is the status line, and the room its text needs at its width.
        HWND label = nullptr;
        // The label is found by its text, not by an id. This works because the control's text
        // equals StatusLine().
        for (HWND child = GetWindow(window.Handle(), GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
            if (gw::WindowText(child) == window.StatusLine()) label = child;
        ASSERT_NE(label, nullptr) << c.What;
        const RECT place = PlaceOf(window.Handle(), label);
        HDC dc = GetDC(label);
        // Text is measured in the font selected into the device context, and a fresh one does not
        // hold the label's font. The old font is kept to be put back before the context is
        // released.
        HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(label, WM_GETFONT, 0, 0)));
        // Starts with the label's width and no height. With DT_CALCRECT nothing is drawn: the
        // height grows to fit the text wrapped at that width, and the width grows if a single word
        // is wider than the label.
        RECT needed{0, 0, place.right - place.left, 0};
        DrawTextA(dc, window.StatusLine().c_str(), -1, &needed, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
        SelectObject(dc, old);
        ReleaseDC(label, dc);
        // In a label 300 wide, a text that wraps to two lines of 13 needs a height of 26; if the
        // label had one line, the second would be cut off.
        EXPECT_LE(needed.bottom, place.bottom - place.top) << c.What << ": the whole text shows";
        // Fails when one unbreakable word, such as a long host name in the error, is wider than
        // the label.
        EXPECT_LE(needed.right, place.right - place.left) << c.What;
        const RECT friends = PlaceOf(window.Handle(), FindWindowExA(window.Handle(), nullptr, "BUTTON", "Friends..."));
        // Either place will do: ending left of the first button, or ending above the row of
        // buttons.
        EXPECT_TRUE(place.right <= friends.left || place.bottom <= friends.top) << c.What << ": clear of the buttons";
        RECT client{};
        GetClientRect(window.Handle(), &client);
        EXPECT_LE(place.right, client.right) << c.What;
    }
}

}  // namespace

}  // namespace gw::ui
