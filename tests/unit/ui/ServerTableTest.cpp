/*
 * Checks the server table's logic: which rows are visible and in what order, what each cell says,
 * how a click on a heading changes the sort, and what the status line reports. Most tests on order
 * and filters start from the same five rows, built by Rows, and compare the indexes that
 * VisibleRows returns. The rows themselves are not moved: sorting and filtering only produce a
 * list of indexes into them. An installed mod, a mod that is not installed and a mod not known yet
 * are three separate cases throughout, and the sample rows hold one or more of each.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "ui/servers/ServerTable.h"

namespace gw::servers {

namespace {

using servers::Column;
using servers::RowFilter;
using servers::ServerRow;
using servers::ServerStatus;
using servers::SortOrder;

ServerRow Row(std::string ip, std::string name, std::string mod, std::optional<int> players, std::optional<int> most,
              std::optional<int> ping, bool favourite = false) {
    // An empty InstalledMod has two meanings, told apart by GameVariant: with "pr" the mod is
    // known and not installed, with "" it is not known yet. Status stays unset without a ping,
    // which stands for a server that has not answered.
    ServerRow row;
    row.Listed.Ip = std::move(ip);
    row.Listed.Port = 16567;
    row.Listed.Name = std::move(name);
    row.Listed.GameVariant = mod;
    row.Listed.Players = players;
    row.Listed.MaxPlayers = most;
    row.Listed.MapName = "strike_at_karkand";
    row.Listed.GameType = "gpm_cq";
    row.OnList = true;
    row.Favourite = favourite;
    row.InstalledMod = mod == "pr" ? "" : mod;  // pr is the one mod not installed
    if (ping) row.Status = ServerStatus{.PingMs = *ping};
    return row;
}

// A small list: two fh2 servers, one bf2 server, one of a mod not installed, one
// unanswered favourite off the list whose mod is not known yet.
std::vector<ServerRow> Rows() {
    std::vector<ServerRow> rows = {
        Row("1.1.1.1", "Alpha", "fh2", 12, 64, 80),
        Row("2.2.2.2", "bravo", "fh2", 0, 32, std::nullopt),
        Row("3.3.3.3", "Charlie", "bf2", 64, 64, 20),
        Row("4.4.4.4", "Delta", "pr", 10, 100, 5),
        Row("5.5.5.5", "", "", std::nullopt, std::nullopt, std::nullopt, true),
    };
    // Row marks each server as listed and gives it a map and a game mode, so these are taken back
    // for the favourite, which then has no name, map, mode, mod or player count.
    rows[4].OnList = false;
    rows[4].Listed.MapName.clear();
    rows[4].Listed.GameType.clear();
    rows[1].Friends = 2;
    rows[2].Friends = 1;
    rows[3].Friends = 3;  // not shown: a mod not installed
    // Played lately: the first, the third, and the one not installed.
    rows[0].LastPlayed = 300;
    rows[2].LastPlayed = 100;
    rows[3].LastPlayed = 500;
    return rows;
}

// Names each row by the first digit of its address, so expected orders read as "3", "1", "5", "2".
// The entries of visible are indexes into rows, so both must belong to the same list.
std::vector<std::string> Ips(const std::vector<ServerRow>& rows, const std::vector<std::size_t>& visible) {
    std::vector<std::string> ips;
    for (std::size_t i : visible) ips.push_back(rows[i].Listed.Ip.substr(0, 1));
    return ips;
}

// Server 4 is missing from every expected order because its mod is not installed, although its
// ping of 5 would put it first.
TEST(ServerTable, SortsByEachColumnWithRowsWithoutAValueLast) {
    const std::vector<ServerRow> rows = Rows();
    struct Case {
        SortOrder Order;
        std::vector<std::string> Expected;
    };
    // Rows with a value are sorted by it, and those without one stay last in both directions: by
    // ping, 20 and 80 give "3", "1", then "5" and "2" follow by name. An empty name counts as
    // missing when Name is the sorted column, but comes first when the name only settles a tie.
    // That is why Lock, where all rows are equal, starts with "5" while Name ends with it.
    const Case cases[] = {
        {{Column::Ping, false}, {"3", "1", "5", "2"}},  // unanswered last, then by name ("" first)
        {{Column::Ping, true}, {"1", "3", "5", "2"}},   // still last when descending
        {{Column::Name, false}, {"1", "2", "3", "5"}},  // letter case ignored; no name last
        {{Column::Name, true}, {"3", "2", "1", "5"}},        {{Column::Players, false}, {"2", "1", "3", "5"}},
        {{Column::Players, true}, {"3", "1", "2", "5"}},     {{Column::Lock, false}, {"5", "1", "2", "3"}},
        {{Column::Friends, true}, {"2", "3", "5", "1"}},     // the most friends first; none then by name
        {{Column::LastPlayed, true}, {"1", "3", "5", "2"}},  // the newest first; never played last
        {{Column::LastPlayed, false}, {"3", "1", "5", "2"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Ips(rows, servers::VisibleRows(rows, {}, c.Order)), c.Expected)
            << "column " << static_cast<int>(c.Order.By) << (c.Order.Descending ? " descending" : "");
}

// Each filter runs with the default order, which on these rows gives the same result as ping
// ascending.
TEST(ServerTable, FiltersShowOnlyInstalledModsAndWhatTheChoicesLeave) {
    std::vector<ServerRow> rows = Rows();
    struct Case {
        const char* What;
        RowFilter Filter;
        std::vector<std::string> Expected;
    };
    // An unknown value does not count against a row in the mod, empty and full filters: the
    // favourite has no player count, so it survives both "hide empty", which drops 0/32, and "hide
    // full", which drops 64/64. The other filters need a match, and filters combine, so recent
    // favourites leave nothing. Server 4 has the most friends and the latest play, yet neither
    // filter brings it back.
    const Case cases[] = {
        {"all installed mods: never the mod not installed", {}, {"3", "1", "5", "2"}},
        {"one mod, and the favourite not known yet", {.Mod = "FH2"}, {"1", "5", "2"}},
        {"hide empty", {.HideEmpty = true}, {"3", "1", "5"}},
        {"hide full", {.HideFull = true}, {"1", "5", "2"}},
        {"favourites only", {.FavouritesOnly = true}, {"5"}},
        {"friends playing", {.FriendsPlaying = true}, {"3", "2"}},
        {"recent servers", {.RecentOnly = true}, {"3", "1"}},
        {"recent favourites", {.FavouritesOnly = true, .RecentOnly = true}, {}},
        {"text in the name, case ignored", {.Text = "ALP"}, {"1"}},
        {"text in the map", {.Text = "karkand"}, {"3", "1", "2"}},
        {"text in the address", {.Text = "5.5.5"}, {"5"}},
        {"text found nowhere", {.Text = "zulu"}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(Ips(rows, servers::VisibleRows(rows, c.Filter, {})), c.Expected) << c.What;

    // Once the favourite answers with a mod that is not installed, it goes.
    servers::ApplyStatus(rows[4], {.PingMs = 30, .Mod = "pr"}, {"fh2", "bf2"});
    // The third argument of ApplyStatus lists the installed mods, and "pr" is not among them. The
    // favourite is now known to be of a mod that is not installed, so "5" drops out and the others
    // keep their order.
    EXPECT_EQ(Ips(rows, servers::VisibleRows(rows, {}, {})), (std::vector<std::string>{"3", "1", "2"}));
}

TEST(ServerTable, LastPlayedSaysTheDayAndTimeOrHowLongAgo) {
    using servers::LocalMoment;
    // The fields are year, month, day, hour and minute, so this is 4 January 2027, 18:05.
    const LocalMoment now{2027, 1, 4, 18, 5};
    struct Case {
        LocalMoment Played;
        const char* Expected;
    };
    // Days are counted by the calendar, not in spans of 24 hours: 20:05 on 3 January is only 22
    // hours back and already "yesterday". From 29 December to 4 January is 6 days, the last to be
    // given as a count; 28 December is 7 days back and gets its date. A later day gets its date as
    // well, so no negative count is shown.
    const Case cases[] = {
        {{2027, 1, 4, 21, 14}, "today 21:14"},  // later today: the clock was put back
        {{2027, 1, 4, 0, 0}, "today 00:00"},       {{2027, 1, 3, 20, 5}, "yesterday 20:05"},
        {{2027, 1, 3, 23, 59}, "yesterday 23:59"}, {{2027, 1, 2, 9, 1}, "2 days ago"},
        {{2026, 12, 29, 9, 1}, "6 days ago"},  // across the year's end
        {{2026, 12, 28, 23, 59}, "2026-12-28"},    {{2025, 3, 1, 12, 0}, "2025-03-01"},
        {{2027, 1, 5, 0, 1}, "2027-01-05"},  // tomorrow: the clock was put back
    };
    for (const Case& c : cases)
        EXPECT_EQ(servers::LastPlayedText(c.Played, now), c.Expected)
            << c.Played.Year << "-" << c.Played.Month << "-" << c.Played.Day << " " << c.Played.Hour << ":"
            << c.Played.Minute;
    // Across a leap day, and the cell shows the row's text.
    EXPECT_EQ(servers::LastPlayedText({2028, 2, 28, 10, 0}, {2028, 3, 1, 10, 0}), "2 days ago");
    // The cell shows the text stored in the row and does not work it out from LastPlayed, which is
    // 300 in this row. Code that changes the time has to renew the text as well.
    ServerRow row = Rows()[0];
    row.LastPlayedText = servers::LastPlayedText({2027, 1, 4, 9, 30}, now);
    EXPECT_EQ(servers::CellText(row, Column::LastPlayed), "today 09:30");
    // The local clock's reading of a Unix time, as the system gives it.
    const std::int64_t time = 1767558840;
    const __time64_t raw = time;
    std::tm local{};
    // _localtime64_s returns 0 on success. On failure the fields of local mean nothing, so the
    // test stops here.
    ASSERT_EQ(_localtime64_s(&local, &raw), 0);
    const LocalMoment moment = servers::LocalMomentOf(time);
    // tm_year counts from 1900 and tm_mon from 0, whereas LocalMoment holds the calendar's own
    // numbers.
    EXPECT_EQ(moment.Year, local.tm_year + 1900);
    EXPECT_EQ(moment.Month, local.tm_mon + 1);
    EXPECT_EQ(moment.Day, local.tm_mday);
    EXPECT_EQ(moment.Hour, local.tm_hour);
    EXPECT_EQ(moment.Minute, local.tm_min);
}

// The same row is changed step by step, so each expectation depends on the changes above it.
TEST(ServerTable, CellsShowTheServersOwnAnswerOverTheList) {
    ServerRow row = Row("1.2.3.4", "Listed name", "fh2", 3, 64, std::nullopt);
    row.Listed.Password = true;
    EXPECT_EQ(servers::CellText(row, Column::Lock), "locked");
    EXPECT_EQ(servers::CellText(row, Column::Players), "3/64");
    EXPECT_EQ(servers::CellText(row, Column::Ping), "");
    EXPECT_EQ(servers::CellText(row, Column::Friends), "") << "no friends on it";
    row.Friends = 2;
    EXPECT_EQ(servers::CellText(row, Column::Friends), "2");
    // The answer gives a count of 5 but no maximum, so the cell joins it with the list's 64. The
    // empty map name is treated like no answer.
    row.Status = ServerStatus{.PingMs = 42, .Name = "Own name", .Map = "", .Players = 5};
    EXPECT_EQ(servers::CellText(row, Column::Name), "Own name");
    EXPECT_EQ(servers::CellText(row, Column::Map), "strike_at_karkand") << "an empty answer keeps the list's";
    EXPECT_EQ(servers::CellText(row, Column::Players), "5/64");
    EXPECT_EQ(servers::CellText(row, Column::Ping), "42");
    // An unknown maximum leaves the slash in place, "5/", so that the 5 is still read as a count
    // of players.
    row.Listed.MaxPlayers.reset();
    EXPECT_EQ(servers::CellText(row, Column::Players), "5/");
    // The count has two sources, the answer and the list, and both are cleared to make it unknown.
    // The cell is then empty, without a lone slash.
    row.Status->Players.reset();
    row.Listed.Players.reset();
    EXPECT_EQ(servers::CellText(row, Column::Players), "");
    EXPECT_EQ(servers::JoinLinkOf(row), "bf2://1.2.3.4:16567");
    EXPECT_EQ(servers::AddressOf(row), "1.2.3.4:16567");
}

// Address and port must both match, since the first two rows share an address and differ only in
// port. Index 0 is a valid find, so a caller must ask whether there is a value and not whether it
// is zero.
TEST(ServerTable, FindsARowAgainByItsServersAddress) {
    std::vector<ServerRow> rows(3);
    rows[0].Listed = {.Ip = "1.1.1.1", .Port = 16567};
    rows[1].Listed = {.Ip = "1.1.1.1", .Port = 16568};
    rows[2].Listed = {.Ip = "2.2.2.2", .Port = 16567};
    struct Case {
        const char* ip;
        unsigned short port;
        std::optional<std::size_t> row;
    };
    const Case cases[] = {{"1.1.1.1", 16567, 0},
                          {"1.1.1.1", 16568, 1},
                          {"2.2.2.2", 16567, 2},
                          {"2.2.2.2", 16568, std::nullopt},
                          {"3.3.3.3", 16567, std::nullopt}};
    for (const Case& c : cases) EXPECT_EQ(servers::FindServerRow(rows, c.ip, c.port), c.row) << c.ip << ":" << c.port;
}

// A click on another column does not carry the direction over: from Ping descending, Name starts
// ascending.
TEST(ServerTable, HeadingClicksTurnTheOrderOfTheSameColumnRound) {
    EXPECT_EQ(servers::NextSort({Column::Ping, false}, Column::Ping), (SortOrder{Column::Ping, true}));
    EXPECT_EQ(servers::NextSort({Column::Ping, true}, Column::Ping), (SortOrder{Column::Ping, false}));
    EXPECT_EQ(servers::NextSort({Column::Ping, true}, Column::Name), (SortOrder{Column::Name, false}));
}

TEST(ServerTable, AFirstClickSortsACountTheMostFirstAndTheOthersAscending) {
    struct Case {
        SortOrder Current;
        Column Clicked;
        SortOrder Expected;
    };
    // Players, Friends and LastPlayed start descending, the other columns tried here ascending.
    // Friends ascending becomes descending on a click because it is the same column turned round,
    // not because it starts afresh.
    const Case cases[] = {
        {{Column::Ping, false}, Column::Players, {Column::Players, true}},
        {{Column::Ping, false}, Column::Friends, {Column::Friends, true}},
        {{Column::Players, true}, Column::Players, {Column::Players, false}},  // the second click: the fewest first
        {{Column::Friends, false}, Column::Friends, {Column::Friends, true}},
        {{Column::Players, true}, Column::Friends, {Column::Friends, true}},
        {{Column::Players, true}, Column::Ping, {Column::Ping, false}},
        {{Column::Friends, true}, Column::Name, {Column::Name, false}},
        {{Column::Ping, false}, Column::Map, {Column::Map, false}},
        {{Column::Ping, false}, Column::GameMode, {Column::GameMode, false}},
        {{Column::Ping, false}, Column::Mod, {Column::Mod, false}},
        {{Column::Ping, false}, Column::LastPlayed, {Column::LastPlayed, true}},  // the newest first
        {{Column::LastPlayed, true}, Column::LastPlayed, {Column::LastPlayed, false}},
    };
    for (const Case& c : cases) {
        const SortOrder next = servers::NextSort(c.Current, c.Clicked);
        // ColumnTitles is indexed by the value of Column, so the titles must stay in the order of
        // the enumeration.
        EXPECT_EQ(next, c.Expected) << servers::ColumnTitles[static_cast<int>(c.Clicked)] << " clicked after "
                                    << servers::ColumnTitles[static_cast<int>(c.Current.By)]
                                    << (c.Current.Descending ? " descending" : " ascending");
    }
    // The first click on Players shows the fullest server first.
    const std::vector<ServerRow> rows = Rows();
    EXPECT_EQ(Ips(rows, servers::VisibleRows(rows, {}, servers::NextSort({}, Column::Players))),
              (std::vector<std::string>{"3", "1", "2", "5"}));
}

// The column depends on the mods in the list and on the mod chosen, not on the rows a text filter
// leaves; otherwise it would come and go while someone types.
TEST(ServerTable, TheModColumnShowsWhileServersOfMoreThanOneModAreInView) {
    std::vector<ServerRow> rows = Rows();
    rows[0].ModTitle = rows[1].ModTitle = "Forgotten Hope 2";
    rows[2].ModTitle = "Battlefield 2";
    struct Case {
        const char* Name;
        std::vector<std::size_t> Kept;  // the rows of the list
        RowFilter Filter;
        bool Shown;
        bool SecondInCapitals = false;  // the second row's folder in other letters
    };
    // With rows 0, 1, 3 and 4 only "fh2" counts: the row with "pr" and the favourite both have an
    // empty InstalledMod. Folder names are compared without regard to case, so "fh2" and "FH2" are
    // one mod.
    const Case cases[] = {
        {"all installed mods, two of them on the list", {0, 1, 2, 3, 4}, {}, true},
        {"one mod chosen", {0, 1, 2, 3, 4}, {.Mod = "fh2"}, false},
        {"a filter's text that leaves one mod: the column stays", {0, 1, 2}, {.Text = "alpha"}, true},
        {"one installed mod on the list, with a mod not installed and an unknown favourite", {0, 1, 3, 4}, {}, false},
        {"the same mod in other letters", {0, 1}, {}, false, true},
        {"no rows", {}, {}, false},
    };
    for (const Case& c : cases) {
        std::vector<ServerRow> kept;
        // The rows are copied, so the capitals set below do not reach the next case. That switch
        // needs a case that keeps at least two rows.
        for (std::size_t i : c.Kept) kept.push_back(rows[i]);
        if (c.SecondInCapitals) kept[1].InstalledMod = "FH2";
        EXPECT_EQ(servers::ModColumnShown(kept, c.Filter), c.Shown) << c.Name;
    }
    EXPECT_EQ(servers::CellText(rows[2], Column::Mod), "Battlefield 2");
    // The favourite has no title and goes last, as rows without a value do in the other columns.
    EXPECT_EQ(Ips(rows, servers::VisibleRows(rows, {}, {Column::Mod, false})),
              (std::vector<std::string>{"3", "1", "2", "5"}))
        << "by the mod's title, then by name; the favourite without a mod last";
}

// Each case names only the facts it needs and leaves the others at their defaults. C++ requires
// the named fields in the order of their declaration, so a new case must keep that order.
TEST(ServerTable, StatusLineSaysWhatTheRoundGave) {
    struct Case {
        servers::StatusFacts Facts;
        const char* Expected;
    };
    // The age is cut to whole seconds, so 14999 ms reads "14 s". FriendsOnline left unset says
    // nothing about friends, while 0 says "no friends online". An Error takes the place of the
    // counts and the age, and what follows it is joined by a semicolon. Unread keeps the counts
    // and comes last as a sentence of its own, even after "asking servers...". Its full stop is
    // added only when the text does not already end in one.
    const Case cases[] = {
        {{.Loading = true}, "Reading the server list..."},
        {{.Listed = 312, .Running = 41, .AgeMs = 14999}, "312 servers, 41 running your mods, updated 14 s ago"},
        {{.Asking = true, .Listed = 1, .Running = 0},
         "1 server, 0 running your mods, updated 0 s ago, asking servers..."},
        {{.Error = "The server list could not be read: timed out", .Favourites = 2},
         "The server list could not be read: timed out; 2 favourites asked directly"},
        {{.Error = "The server list could not be read: 404"}, "The server list could not be read: 404"},
        {{.Listed = 3, .Running = 2, .FriendsOnline = 2},
         "3 servers, 2 running your mods, updated 0 s ago, 2 friends online"},
        {{.Asking = true, .Listed = 3, .Running = 2, .FriendsOnline = 1},
         "3 servers, 2 running your mods, updated 0 s ago, 1 friend online, asking servers..."},
        {{.Listed = 3, .Running = 2, .FriendsOnline = 0},
         "3 servers, 2 running your mods, updated 0 s ago, no friends online"},
        {{.Error = "The server list could not be read: 404", .Favourites = 1, .FriendsOnline = 1},
         "The server list could not be read: 404; 1 favourite asked directly, 1 friend online"},
        {{.Listed = 20000, .Cut = true, .Running = 41, .AgeMs = 3000},
         "20000 servers (the list was cut at 20000), 41 running your mods, updated 3 s ago"},
        {{.Listed = 312, .Running = 41, .OfOtherMods = 200, .AgeMs = 3000},
         "312 servers, 41 running your mods, 200 of other mods not asked, updated 3 s ago"},
        {{.Asking = true, .Listed = 20000, .Cut = true, .Running = 1, .OfOtherMods = 19999},
         "20000 servers (the list was cut at 20000), 1 running your mods, 19999 of other mods not asked, updated 0 s "
         "ago, asking servers..."},
        {{.Unread = "Forgotten Hope 2's list could not be read: status 503", .Listed = 3, .Running = 2},
         "3 servers, 2 running your mods, updated 0 s ago. Forgotten Hope 2's list could not be read: status 503."},
        {{.Asking = true,
          .Unread = "Battlefield 2's list could not be read: no connection to api.bflist.io.",
          .Listed = 1,
          .Running = 1,
          .FriendsOnline = 0},
         "1 server, 1 running your mods, updated 0 s ago, no friends online, asking servers... Battlefield 2's list "
         "could not be read: no connection to api.bflist.io."},
    };
    for (const Case& c : cases) EXPECT_EQ(servers::StatusText(c.Facts), c.Expected);
}

}  // namespace

}  // namespace gw::servers
