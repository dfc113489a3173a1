#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "servers/ServerRow.h"

namespace gw::servers {

// The columns of the servers window, in its order. The mod's column is last: it shows
// only while servers of more than one mod are in view (ModColumnShown).
enum class Column { Lock, Name, Players, Map, GameMode, Ping, Friends, LastPlayed, Mod };
inline constexpr int ColumnCount = 9;

// The column headings, by Column.
inline constexpr const char* ColumnTitles[ColumnCount] = {"",     "Name",    "Players",     "Map", "Game mode",
                                                          "Ping", "Friends", "Last played", "Mod"};

// The order of the rows: by one column, ascending unless Descending.
struct SortOrder {
    Column By = Column::Ping;
    bool Descending = false;

    bool operator==(const SortOrder&) const = default;
};

// A click on a heading: the column sorted by turns its order round; another column
// sorts the most first when it counts (players, friends) and the newest first by the
// last play, else ascending (ping, name, map, ...).
SortOrder NextSort(SortOrder current, Column clicked);

// Which rows show.
struct RowFilter {
    std::string Text{};  // in the name, map, game mode or address, letter case ignored
    bool HideEmpty = false;
    bool HideFull = false;
    bool FavouritesOnly = false;
    bool RecentOnly = false;      // only the servers the player joined lately (LastPlayed)
    bool FriendsPlaying = false;  // only servers with friends on them
    std::string Mod{};            // the installed mod's folder; empty: all installed mods
};

// What a row shows: its own answer's values where it gave them, else the list's.
std::string NameOf(const ServerRow& row);
std::string MapOf(const ServerRow& row);
std::string GameTypeOf(const ServerRow& row);
std::optional<int> PlayersOf(const ServerRow& row);
std::optional<int> MaxPlayersOf(const ServerRow& row);

// Whether the row shows under the filter. Only servers of installed mods show (of the
// filter's mod, when it names one); a favourite whose mod is not known yet (it has
// not answered, and the list does not name it) shows under every choice of mod, so a
// favourite is seen while the list is down.
bool PassesFilter(const ServerRow& row, const RowFilter& filter);

// The indices of the rows that pass the filter, in the order asked for. Rows without
// a value in the sorted column (no ping, no player count, no name) come last in both
// orders; equal rows keep the order of the name, then of the address.
std::vector<std::size_t> VisibleRows(const std::vector<ServerRow>& rows, const RowFilter& filter, SortOrder order);

// A cell's text: "locked" for a password server's lock, players as "12/64" ("12/" or
// "/64" when one count is unknown, empty when both are), the ping in milliseconds,
// empty while unanswered, the number of friends on it (empty for none), and the title
// of its installed mod (its ModTitle), and when it was last played (its LastPlayedText).
std::string CellText(const ServerRow& row, Column column);

// A moment of the local clock, as the "Last played" column reads it.
struct LocalMoment {
    int Year = 1970;
    int Month = 1;  // 1 to 12
    int Day = 1;    // 1 to 31
    int Hour = 0;
    int Minute = 0;
};

// When a server was last played, seen from `now`: "today 21:14" on the same day,
// "yesterday 20:05" on the day before, "3 days ago" up to six days before, and the date
// ("2026-12-24") before that, or for a time after `now` on another day (the clock was
// put back).
std::string LastPlayedText(const LocalMoment& played, const LocalMoment& now);

// The local clock's moment of a Unix time (in seconds).
LocalMoment LocalMomentOf(std::int64_t unixTime);

// Whether the rows that pass `filter`'s choice of mod (its other parts aside, so the
// column does not come and go as the player types) run more than one installed mod:
// the list then shows the mod's column, and the pane names the mod.
bool ModColumnShown(const std::vector<ServerRow>& rows, const RowFilter& filter);

// The index of the row of the server at ip:port; none when no row has it (a list that
// came meanwhile no longer lists it). A command that waited for the player (a menu, a
// dialog) finds its server again this way, since the rows may have changed under it.
std::optional<std::size_t> FindServerRow(const std::vector<ServerRow>& rows, const std::string& ip,
                                         unsigned short port);

// "bf2://<ip>:<port>" and "<ip>:<port>".
std::string JoinLinkOf(const ServerRow& row);
std::string AddressOf(const ServerRow& row);

// What the status line says about the last round.
struct StatusFacts {
    bool Loading = false;         // the list is being read
    bool Asking = false;          // the servers are being asked
    std::string Error{};          // why the list could not be read; empty when it was
    std::string Unread{};         // the lists that could not be read beside one that was, and why
    std::size_t Listed = 0;       // servers on the list
    bool Cut = false;             // the list had more than MaxListedServers; Listed were kept
    std::size_t Running = 0;      // of them, those running an installed mod
    std::size_t OfOtherMods = 0;  // of them, those of mods not installed, never asked
    std::size_t Favourites = 0;   // favourites asked directly
    std::uint64_t AgeMs = 0;      // since the list was read
    // Friends found playing; none while the player keeps no friends.
    std::optional<std::size_t> FriendsOnline{};
};

// "312 servers, 41 running your mods, updated 14 s ago" (with ", 2 friends online"
// when the player keeps friends, and ", asking servers..." while they are asked);
// "20000 servers (the list was cut at 20000), ..." when the list had more; ", 200 of
// other mods not asked" after the mods' count when there are such; "Reading the server
// list..." while it loads; the error, and how many favourites were asked all the same,
// when the list could not be read. A list that could not be read beside one that was is
// told at the end, in a sentence of its own.
std::string StatusText(const StatusFacts& facts);

}  // namespace gw::servers
