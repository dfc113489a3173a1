/*
 * Decides which servers the table shows, in what order and with what texts. The small accessors
 * choose between the server's own answer (Status) and the list's entry (Listed); filter, sort keys
 * and cells all read through them, so what is searched and sorted is what is seen. VisibleRows
 * gives indexes into the caller's vector, which hold only while that vector keeps its order. The
 * rest builds the texts for dates and for the status line.
 */
#include "ui/servers/ServerTable.h"

#include <windows.h>

#include <algorithm>
#include <ctime>
#include <tuple>

#include "catalogue/Mod.h"
#include "servers/Address.h"
#include "text/TextOps.h"

namespace gw::servers {

namespace {

// The needle must be in upper case already; only the text is converted here.
bool Contains(const std::string& upperNeedle, const std::string& text) {
    return text::Upper(text).find(upperNeedle) != std::string::npos;
}

std::string Plural(std::size_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

}  // namespace

// A click on the current column turns its direction round. A new column starts ascending, except
// the three named below: a first click on Players gives the highest count first, a second the
// lowest.
SortOrder NextSort(SortOrder current, Column clicked) {
    if (current.By == clicked) return {clicked, !current.Descending};
    // A player looks for the full servers and those of friends first.
    const bool count = clicked == Column::Players || clicked == Column::Friends || clicked == Column::LastPlayed;
    return {clicked, count};
}

// Each field falls back on its own, here and in the accessors below: an answer with a name but no
// map gives the answer's name beside the list's map.
std::string NameOf(const ServerRow& row) {
    return row.Status && !row.Status->Name.empty() ? row.Status->Name : row.Listed.Name;
}

std::string MapOf(const ServerRow& row) {
    return row.Status && !row.Status->Map.empty() ? row.Status->Map : row.Listed.MapName;
}

std::string GameTypeOf(const ServerRow& row) {
    return row.Status && !row.Status->GameType.empty() ? row.Status->GameType : row.Listed.GameType;
}

std::optional<int> PlayersOf(const ServerRow& row) {
    return row.Status && row.Status->Players ? row.Status->Players : row.Listed.Players;
}

std::optional<int> MaxPlayersOf(const ServerRow& row) {
    return row.Status && row.Status->MaxPlayers ? row.Status->MaxPlayers : row.Listed.MaxPlayers;
}

// A row must pass every condition that is set. The cheap tests come first and the text search
// last.
bool PassesFilter(const ServerRow& row, const RowFilter& filter) {
    if (row.InstalledMod.empty()) {
        // A favourite not yet known stays in sight; any other server of a mod that is
        // not installed is never shown.
        if (!(row.Favourite && row.Mod().empty())) return false;
    } else if (!filter.Mod.empty() && !catalogue::SameModFolder(row.InstalledMod, filter.Mod)) {
        return false;
    }
    if (filter.FavouritesOnly && !row.Favourite) return false;
    if (filter.FriendsPlaying && row.Friends <= 0) return false;
    if (filter.RecentOnly && row.LastPlayed <= 0) return false;
    const std::optional<int> players = PlayersOf(row);
    const std::optional<int> most = MaxPlayersOf(row);
    // A server whose player count is unknown is not taken for an empty one.
    if (filter.HideEmpty && players && *players == 0) return false;
    // A limit of 0 does not count as full, or 0 of 0 would be hidden. 64 of 64 is hidden, and so
    // is 65 of 64.
    if (filter.HideFull && players && most && *most > 0 && *players >= *most) return false;
    if (!filter.Text.empty()) {
        const std::string needle = text::Upper(filter.Text);
        // One match among name, map, game mode and address is enough.
        if (!Contains(needle, NameOf(row)) && !Contains(needle, MapOf(row)) && !Contains(needle, GameTypeOf(row)) &&
            !Contains(needle, AddressOf(row)))
            return false;
    }
    return true;
}

namespace {

// A row's key in a column: whether it has a value, and the value as a number or text.
struct SortKey {
    // Rows without a value go last in both directions.
    bool Missing = false;
    long long Number = 0;
    std::string Text{};
};

// A numeric column leaves Text empty and a text column leaves Number at 0, so VisibleRows can
// compare both fields for any column. Texts are in upper case so that sorting ignores case.
SortKey KeyOf(const ServerRow& row, Column column) {
    switch (column) {
        case Column::Lock:
            return {false, row.HasPassword() ? 1 : 0, {}};
        case Column::Name: {
            std::string name = NameOf(row);
            return {name.empty(), 0, text::Upper(name)};
        }
        case Column::Players: {
            std::optional<int> players = PlayersOf(row);
            return {!players, players.value_or(0), {}};
        }
        case Column::Map: {
            std::string map = MapOf(row);
            return {map.empty(), 0, text::Upper(map)};
        }
        case Column::GameMode: {
            std::string type = GameTypeOf(row);
            return {type.empty(), 0, text::Upper(type)};
        }
        case Column::Ping:
            // A ping comes only from the server's own answer, so a row without one has no value
            // here.
            return {!row.Status, row.Status ? row.Status->PingMs : 0, {}};
        case Column::Friends:
            return {false, row.Friends, {}};
        case Column::LastPlayed:
            // Sorts by the time itself, since LastPlayedText reads "today" or "3 days ago" and
            // would not sort by age.
            return {row.LastPlayed <= 0, row.LastPlayed, {}};
        case Column::Mod:
            return {row.ModTitle.empty(), 0, text::Upper(row.ModTitle)};
    }
    return {true, 0, {}};
}

std::uint64_t AddressKey(const ServerRow& row) {
    // The port fills the low 16 bits and the IP address those above, so the order is by IP address
    // first and port second. An address that cannot be parsed counts as 0.
    return (static_cast<std::uint64_t>(ParseIpv4(row.Listed.Ip).value_or(0)) << 16) | row.Listed.Port;
}

}  // namespace

// The keys are worked out once for each row that passes, before sorting, so the comparisons do not
// build upper-case texts again and again.
std::vector<std::size_t> VisibleRows(const std::vector<ServerRow>& rows, const RowFilter& filter, SortOrder order) {
    struct Entry {
        std::size_t Index;
        SortKey Key;
        std::string Name;
        std::uint64_t Address;
    };
    std::vector<Entry> entries;
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (PassesFilter(rows[i], filter))
            entries.push_back({i, KeyOf(rows[i], order.By), text::Upper(NameOf(rows[i])), AddressKey(rows[i])});
    std::stable_sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) {
        // Decided before the direction is looked at, which keeps rows without a value at the end
        // even when descending.
        if (a.Key.Missing != b.Key.Missing) return b.Key.Missing;
        if (!a.Key.Missing) {
            auto ka = std::tie(a.Key.Number, a.Key.Text);
            auto kb = std::tie(b.Key.Number, b.Key.Text);
            // Descending swaps only this comparison; rows with equal keys still go by name and
            // address, ascending.
            if (ka != kb) return order.Descending ? kb < ka : ka < kb;
        }
        return std::tie(a.Name, a.Address) < std::tie(b.Name, b.Address);
    });
    std::vector<std::size_t> visible;
    visible.reserve(entries.size());
    for (const Entry& entry : entries) visible.push_back(entry.Index);
    return visible;
}

std::string CellText(const ServerRow& row, Column column) {
    switch (column) {
        case Column::Lock:
            return row.HasPassword() ? "locked" : "";
        case Column::Name:
            return NameOf(row);
        case Column::Players: {
            std::optional<int> players = PlayersOf(row);
            std::optional<int> most = MaxPlayersOf(row);
            if (!players && !most) return {};
            // One known count is still shown: 12 players with an unknown limit give "12/", and a
            // limit of 64 alone gives "/64".
            return (players ? std::to_string(*players) : "") + "/" + (most ? std::to_string(*most) : "");
        }
        case Column::Map:
            return MapOf(row);
        case Column::GameMode:
            return GameTypeOf(row);
        case Column::Ping:
            return row.Status ? std::to_string(row.Status->PingMs) : "";
        case Column::Friends:
            return row.Friends > 0 ? std::to_string(row.Friends) : "";
        case Column::LastPlayed:
            return row.LastPlayedText;
        case Column::Mod:
            return row.ModTitle;
    }
    return {};
}

namespace {

// The days from 1970-01-01 to a date of the Gregorian calendar.
long long DaysFromCivil(int year, int month, int day) {
    // Years are counted from March, so that a leap day is the last day of its year; January 2024
    // belongs to 2023.
    const long long y = month <= 2 ? year - 1 : year;
    // C++ division rounds towards zero, so negative years are shifted first to round down.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yearOfEra = y - era * 400;
    // Days since 1 March: that date gives (0 + 2) / 5 = 0, and 1 January, as month 10, gives (1530
    // + 2) / 5 = 306.
    const long long dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const long long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // 400 years have 146097 days. For 1970-01-01 the era is 4 and the day within it 135080, so
    // 584388 + 135080 - 719468 = 0.
    return era * 146097 + dayOfEra - 719468;
}

std::string TwoDigits(int value) { return (value < 10 ? "0" : "") + std::to_string(value); }

}  // namespace

// Counts calendar days, not spans of 24 hours: played at 23:50 and seen at 00:10 the next day, it
// reads "yesterday 23:50".
std::string LastPlayedText(const LocalMoment& played, const LocalMoment& now) {
    const long long days = DaysFromCivil(now.Year, now.Month, now.Day) -
                           DaysFromCivil(played.Year, played.Month, played.Day);
    const std::string time = TwoDigits(played.Hour) + ":" + TwoDigits(played.Minute);
    if (days == 0) return "today " + time;
    if (days == 1) return "yesterday " + time;
    if (days > 1 && days < 7) return std::to_string(days) + " days ago";
    // Seven days ago or more, and also a date later than now, whose difference is negative.
    return std::to_string(played.Year) + "-" + TwoDigits(played.Month) + "-" + TwoDigits(played.Day);
}

LocalMoment LocalMomentOf(std::int64_t unixTime) {
    const __time64_t time = unixTime;
    std::tm local{};
    // A time the C library cannot convert gives a default LocalMoment.
    if (_localtime64_s(&local, &time) != 0) return {};
    // tm_year counts from 1900 and tm_mon from 0.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min};
}

// The column is worth its room only when rows of at least two installed mods are in scope; a
// filter on one mod rules that out at once.
bool ModColumnShown(const std::vector<ServerRow>& rows, const RowFilter& filter) {
    if (!filter.Mod.empty()) return false;
    // The player's other filters are left out, so the column does not come and go as they change.
    const RowFilter scope{.Mod = filter.Mod};
    std::string first;
    for (const ServerRow& row : rows) {
        // A favourite whose mod is not yet known passes the filter but does not count as another
        // mod.
        if (row.InstalledMod.empty() || !PassesFilter(row, scope)) continue;
        const std::string mod = text::Upper(row.InstalledMod);
        if (first.empty())
            first = mod;
        else if (mod != first)
            return true;
    }
    return false;
}

// The IP address is compared as text, so it must be written just as in the row. The first match
// wins.
std::optional<std::size_t> FindServerRow(const std::vector<ServerRow>& rows, const std::string& ip,
                                         unsigned short port) {
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].Listed.Port == port && rows[i].Listed.Ip == ip) return i;
    return std::nullopt;
}

std::string JoinLinkOf(const ServerRow& row) { return "bf2://" + AddressOf(row); }

std::string AddressOf(const ServerRow& row) { return AddressText(row.Listed.Ip, row.Listed.Port); }

// Loading hides every other fact. An error takes the place of the counts, but friends, asking and
// unread notes can still follow it.
std::string StatusText(const StatusFacts& facts) {
    if (facts.Loading) return "Reading the server list...";
    std::string text;
    if (!facts.Error.empty()) {
        text = facts.Error;
        if (facts.Favourites > 0)
            text += "; " + Plural(facts.Favourites, "favourite", "favourites") + " asked directly";
    } else {
        text = Plural(facts.Listed, "server", "servers");
        if (facts.Cut) text += " (the list was cut at " + std::to_string(facts.Listed) + ")";
        text += ", " + std::to_string(facts.Running) + " running your mods";
        if (facts.OfOtherMods > 0) text += ", " + std::to_string(facts.OfOtherMods) + " of other mods not asked";
        text += ", updated " + std::to_string(facts.AgeMs / 1000) + " s ago";
    }
    // No value means the number of friends is not known and nothing is said; 0 is known and reads
    // "no friends online".
    if (facts.FriendsOnline)
        text += *facts.FriendsOnline == 0 ? ", no friends online"
                                          : ", " + Plural(*facts.FriendsOnline, "friend", "friends") + " online";
    if (facts.Asking) text += ", asking servers...";
    if (!facts.Unread.empty()) {
        // Unread becomes a sentence of its own, so the text before it needs a full stop. After
        // "asking servers..." there is one already, and none is added.
        if (!text.ends_with('.')) text += '.';
        text += " " + facts.Unread;
        if (!text.ends_with('.')) text += '.';
    }
    return text;
}

}  // namespace gw::servers
