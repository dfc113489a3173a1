#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "servers/Favourites.h"
#include "servers/ListSources.h"
#include "servers/ListedServer.h"
#include "servers/list/ListFetch.h"

namespace gw::servers {

// The server an alert is about, with all that joining it needs.
struct AlertTarget {
    std::string Ip{};              // dotted IPv4
    unsigned short Port = 0;       // the game port
    unsigned short QueryPort = 0;  // 0: not known
    std::string ModFolder{};       // the mod's folder, as the server gives it
    std::string ServerName{};
    bool Password = false;

    bool operator==(const AlertTarget&) const = default;
};

enum class AlertKind {
    FriendsPlaying,   // one or more friends went from no server onto one
    FavouriteFilled,  // a watched favourite reached its count
};

// One alert, in the words the player reads.
struct Alert {
    AlertKind Kind = AlertKind::FriendsPlaying;
    std::string Title{};  // "Bob is playing", "Kestrel Ridge has 24 players"
    std::string Text{};   // "Forgotten Hope 2 on Kestrel Ridge (31/64)", "Forgotten Hope 2, Giarabub"
    AlertTarget Target{};
    std::vector<std::string> Friends{};  // who started playing, as the friends list writes them
    std::uint64_t At = 0;                // when it was made, seconds since 1970 (set by whoever keeps the time)

    bool operator==(const Alert&) const = default;
};

// What the player asked to be told about.
struct AlertWatchList {
    std::vector<std::string> Friends{};   // as settings::ReadFriends gives them
    std::vector<std::string> Muted{};     // as settings::ReadMutedFriends gives them: never alerted
    std::vector<Favourite> Favourites{};  // those with a WatchAt are watched
    // The installed mods' titles by folder (letter case ignored), for the texts; a
    // server of another mod is named by its folder.
    std::map<std::string, std::string> ModTitles{};
};

// One read of the lists: their servers, with the favourites missing from them that
// were asked directly and answered.
struct AlertRead {
    // The lists' results as read (shared with the lists' cache, never copied), then
    // servers of their own (the favourites asked directly); a server on two of them
    // counts as the first one gives it.
    std::vector<std::shared_ptr<const ListResult>> Lists{};
    std::vector<ListedServer> Servers{};
    // The lists read for it (ListSourcesFor) and, for each, whether it was read. A mod
    // whose list was not read was not seen: what was known of its servers stays. No
    // sources: every mod was seen.
    std::vector<ListSource> Sources{};
    std::vector<bool> ListRead{};
    std::string Error{};  // when no list could be read: why; then nothing was seen
};

// What the comparison keeps of the reads so far.
struct AlertState {
    bool Started = false;                                 // a read was compared
    std::set<std::string> KnownFriends{};                 // folded names of the friends watched then
    std::map<std::string, std::string> PlayingFriends{};  // folded name -> the mod folder of their server
    std::set<std::string> WatchedFavourites{};            // "<address>/<N>" watched then
    std::set<std::string> FilledFavourites{};             // "<address>/<N>" at N or more then

    bool operator==(const AlertState&) const = default;
};

// What the notification area's menu shows of the last read.
struct AlertSnapshot {
    struct FriendOnServer {
        std::string Friend{};  // as the friends list writes it
        bool Muted = false;
        AlertTarget Server{};
        std::string ServerText{};  // "Forgotten Hope 2 on Kestrel Ridge (31/64)"

        bool operator==(const FriendOnServer&) const = default;
    };
    struct WatchedFavourite {
        Favourite Server{};  // its WatchAt is the count watched for
        AlertTarget Target{};
        std::optional<int> Players{};  // none: it was not seen
        std::optional<int> MaxPlayers{};

        bool operator==(const WatchedFavourite&) const = default;
    };
    std::vector<FriendOnServer> Friends{};    // the friends playing now, in the friends list's order
    std::vector<WatchedFavourite> Watched{};  // the watched favourites, in their order

    bool operator==(const AlertSnapshot&) const = default;
};

struct AlertOutcome {
    std::vector<Alert> Alerts{};  // the friends' one first, then each favourite's in their order
    AlertSnapshot Snapshot{};
    AlertState State{};  // to give the next comparison
};

// Compares a read with what `last` kept. The first read only learns the state: nobody
// is appearing and nothing filling at start. So too a friend or a watched favourite
// (or a favourite's new count) that was not watched at the last read. A friend who was
// on no server and is now on one is alerted (muted ones never), several in one read in
// one alert for the first of them in the friends list's order; a friend stays playing
// while on any server and is alerted again only after a read that found them on none.
// A friend on a server of a mod whose list was not read stays as they were. A watched
// favourite whose players reach its count is alerted, again only after a read that
// found fewer; one not seen (or whose count is unknown) stays as it was. A read with
// an Error changes nothing. Pure: the alerts' At is 0.
AlertOutcome CompareReads(const AlertState& last, const AlertRead& read, const AlertWatchList& watch);

// "<mod title> on <server name> (<players>/<max>)", each part left out where it is not
// known (the address stands for a name).
std::string ServerAlertText(const ListedServer& server, const AlertWatchList& watch);

}  // namespace gw::servers
