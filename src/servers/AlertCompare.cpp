/*
 * Compares one read of the server lists with the state kept from the read before, and yields
 * alerts, a snapshot of what is watched now, and the state for the next comparison. An alert marks
 * a change: a friend who was not playing before, or a favourite whose player count has reached its
 * threshold. CompareReads builds the new state from nothing, carrying over old entries just where
 * the read cannot settle them. Each outcome's State must therefore be handed back as `last` for
 * the next read. The helpers above it match names without regard to case, find servers and word
 * the texts.
 */
#include "servers/AlertCompare.h"

#include <algorithm>
#include <cstddef>
#include <unordered_map>
#include <utility>

#include "servers/Address.h"
#include "servers/FriendFinder.h"

namespace gw::servers {

namespace {

// Folds A to Z alone, whatever the locale; other bytes must match exactly.
char AsciiLower(char c) noexcept { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string Folded(std::string_view text) {
    std::string folded(text);
    for (char& c : folded) c = AsciiLower(c);
    return folded;
}

std::string ModTitle(const std::string& folder, const AlertWatchList& watch) {
    auto title = watch.ModTitles.find(folder);
    if (title == watch.ModTitles.end()) {
        // The map is written by its owner; letter case is not its business.
        title = std::find_if(watch.ModTitles.begin(), watch.ModTitles.end(),
                             [&](const auto& entry) { return Folded(entry.first) == Folded(folder); });
    }
    return title != watch.ModTitles.end() && !title->second.empty() ? title->second : folder;
}

std::string ServerName(const ListedServer& server) {
    return server.Name.empty() ? AddressText(server.Ip, server.Port) : server.Name;
}

AlertTarget TargetOf(const ListedServer& server) {
    return {server.Ip, server.Port, server.QueryPort, server.GameVariant, ServerName(server), server.Password};
}

// How many play on the server, when known: its count, else those the roster names.
std::optional<int> PlayerCount(const ListedServer& server) {
    if (server.Players) return server.Players;
    // An empty roster means "unknown", not zero. A roster's size includes its bots.
    if (!server.Roster.Players.empty()) return static_cast<int>(server.Roster.Players.size());
    return std::nullopt;
}

// The threshold is part of the key, so changing it from 8 to 4 makes a new watch, which raises no
// alert on its first read.
std::string WatchKey(const Favourite& favourite) {
    return AddressText(favourite.Ip, favourite.Port) + "/" + std::to_string(favourite.WatchAt);
}

// Whether the read saw the servers of the mod in `folder`: its own list's read when it
// has one, else the game's.
bool Seen(const AlertRead& read, const std::string& folder) {
    if (!read.Error.empty()) return false;
    if (read.Sources.empty()) return true;
    // An index beyond the end of ListRead counts as not read.
    auto wasRead = [&](std::size_t i) { return i < read.ListRead.size() && read.ListRead[i]; };
    for (std::size_t i = 0; i < read.Sources.size(); ++i)
        if (!read.Sources[i].OnlyMod.empty() && Folded(read.Sources[i].OnlyMod) == Folded(folder)) return wasRead(i);
    for (std::size_t i = 0; i < read.Sources.size(); ++i)
        if (read.Sources[i].OnlyMod.empty()) return wasRead(i);
    // No source covers this mod, so a player's absence proves nothing.
    return false;
}

// Each server of the read, the lists' first, then its own.
template <typename Visit>
void ForEachServer(const AlertRead& read, const Visit& visit) {
    // Servers are passed by reference into `read`, so callers may keep their addresses as long as
    // the read lives. A server listed twice is visited twice.
    for (const auto& list : read.Lists)
        if (list)
            for (const ListedServer& server : list->Servers) visit(server);
    for (const ListedServer& server : read.Servers) visit(server);
}

const ListedServer* FindServer(const AlertRead& read, const std::string& ip, unsigned short port) {
    const ListedServer* found = nullptr;
    ForEachServer(read, [&](const ListedServer& server) {
        if (!found && server.Ip == ip && server.Port == port) found = &server;
    });
    return found;
}

std::string FriendsTitle(const std::vector<std::string>& appeared) {
    // Needs at least one name: with none, front() is invalid and the subtraction below wraps.
    // Three names give "<first> and 2 more friends are playing".
    if (appeared.size() == 1) return appeared.front() + " is playing";
    const std::size_t more = appeared.size() - 1;
    return appeared.front() + " and " + std::to_string(more) + (more == 1 ? " more friend" : " more friends") +
           " are playing";
}

std::string FavouriteText(const ListedServer& server, const AlertWatchList& watch) {
    const std::string title = server.GameVariant.empty() ? std::string() : ModTitle(server.GameVariant, watch);
    if (title.empty()) return server.MapName;
    return server.MapName.empty() ? title : title + ", " + server.MapName;
}

}  // namespace

std::string ServerAlertText(const ListedServer& server, const AlertWatchList& watch) {
    std::string text = server.GameVariant.empty() ? std::string() : ModTitle(server.GameVariant, watch) + " on ";
    text += ServerName(server);
    // Uses the reported count alone; unlike PlayerCount, it does not fall back on the roster. With
    // 3 of 16 the text ends in " (3/16)".
    if (server.Players && server.MaxPlayers)
        text += " (" + std::to_string(*server.Players) + "/" + std::to_string(*server.MaxPlayers) + ")";
    else if (server.Players)
        text += " (" + std::to_string(*server.Players) + ")";
    return text;
}

AlertOutcome CompareReads(const AlertState& last, const AlertRead& read, const AlertWatchList& watch) {
    AlertOutcome outcome;
    if (!read.Error.empty()) {
        // A failed read leaves the state as it was, so the next good read is compared with the
        // last good one and nobody seems to have left and come back.
        outcome.State = last;
        return outcome;
    }
    AlertState& next = outcome.State;
    next.Started = true;

    // Each friend's first server in the read.
    const FriendFinder finder(watch.Friends);
    std::unordered_map<std::string, const ListedServer*> serverOf;  // folded friend name -> server
    if (!finder.Empty()) {
        ForEachServer(read, [&](const ListedServer& server) {
            for (const Player& player : server.Roster.Players) {
                if (player.Bot) continue;
                // emplace keeps the first server found for a friend; later ones are ignored.
                if (const std::string* name = finder.FriendOf(player.Name)) serverOf.emplace(Folded(*name), &server);
            }
        });
    }

    std::vector<std::string> appeared;
    const ListedServer* firstServer = nullptr;
    std::set<std::string> counted;
    for (const std::string& name : watch.Friends) {
        const std::string folded = Folded(name);
        // "Bob" and "bob" are one friend, reported under the spelling that comes first.
        if (!counted.insert(folded).second) continue;
        next.KnownFriends.insert(folded);
        const bool muted = std::any_of(watch.Muted.begin(), watch.Muted.end(),
                                       [&](const std::string& m) { return Folded(m) == folded; });
        const auto found = serverOf.find(folded);
        const auto before = last.PlayingFriends.find(folded);
        if (found == serverOf.end()) {
            // Not found: gone, unless their server's list was not read this time.
            if (before != last.PlayingFriends.end() && !Seen(read, before->second)) next.PlayingFriends.insert(*before);
            continue;
        }
        const ListedServer& server = *found->second;
        // Muted friends are recorded as playing too, so unmuting one in the middle of a game
        // raises no late alert.
        next.PlayingFriends.emplace(folded, server.GameVariant);
        outcome.Snapshot.Friends.push_back({name, muted, TargetOf(server), ServerAlertText(server, watch)});
        // A friend just added to the list, or any friend on the very first read, is noted without
        // an alert.
        const bool watchedBefore = last.Started && last.KnownFriends.contains(folded);
        if (watchedBefore && before == last.PlayingFriends.end() && !muted) {
            // The alert's text and target follow the first friend named, even when the others play
            // elsewhere.
            if (appeared.empty()) firstServer = &server;
            appeared.push_back(name);
        }
    }
    if (!appeared.empty()) {
        Alert alert{AlertKind::FriendsPlaying, FriendsTitle(appeared), ServerAlertText(*firstServer, watch),
                    TargetOf(*firstServer), appeared};
        outcome.Alerts.push_back(std::move(alert));
    }

    for (const Favourite& favourite : watch.Favourites) {
        if (favourite.WatchAt <= 0) continue;
        const std::string key = WatchKey(favourite);
        if (!next.WatchedFavourites.insert(key).second) continue;
        const ListedServer* server = FindServer(read, favourite.Ip, favourite.Port);
        AlertSnapshot::WatchedFavourite shown{favourite};
        shown.Target = {
            favourite.Ip, favourite.Port, favourite.QueryPort, {}, AddressText(favourite.Ip, favourite.Port)};
        const std::optional<int> players = server ? PlayerCount(*server) : std::nullopt;
        if (server) {
            shown.Target = TargetOf(*server);
            // A listed server without a query port keeps the one stored with the favourite.
            if (shown.Target.QueryPort == 0) shown.Target.QueryPort = favourite.QueryPort;
            shown.Players = players;
            shown.MaxPlayers = server->MaxPlayers;
        }
        outcome.Snapshot.Watched.push_back(shown);
        // With the count unknown, a filled favourite stays filled, so a gap in the data does not
        // repeat its alert.
        if (!players) {
            if (last.FilledFavourites.contains(key)) next.FilledFavourites.insert(key);
            continue;
        }
        // Falling below the threshold drops the filled mark and arms the alert again. With WatchAt
        // 4, successive counts of 3, 5, unknown, 6, 2 and 4 alert at 5 and at the last 4.
        if (*players < favourite.WatchAt) continue;
        next.FilledFavourites.insert(key);
        const bool watchedBefore = last.Started && last.WatchedFavourites.contains(key);
        if (!watchedBefore || last.FilledFavourites.contains(key)) continue;
        // `server` cannot be null here, since `players` has a value only when the server was
        // found.
        Alert alert{AlertKind::FavouriteFilled,
                    ServerName(*server) + " has " + std::to_string(*players) + (*players == 1 ? " player" : " players"),
                    FavouriteText(*server, watch), shown.Target};
        outcome.Alerts.push_back(std::move(alert));
    }
    return outcome;
}

}  // namespace gw::servers
