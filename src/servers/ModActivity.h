#pragma once

#include <string>
#include <vector>

#include "servers/FriendFinder.h"
#include "servers/ListedServer.h"

namespace gw::servers {

// Who is playing one installed mod right now, as the list tells it: values that the
// main window shows, with nothing that reads the list.
struct ModActivity {
    int Servers = 0;    // listed servers that run it
    int Players = 0;    // the players on them
    int Friends = 0;    // the player's friends among them
    bool Known = true;  // false: the list of its servers could not be read, nothing is told

    bool operator==(const ModActivity&) const = default;
};

// The players a listed server has: the list's count ("numPlayers"); where it gives
// none, the people in its players data (bots not counted).
int PlayersOn(const ListedServer& server);

// For each folder of `installedFolders`, in their order, the servers of `servers`
// whose mod ("gameVariant") is that folder, letter case ignored, the players on them,
// and the friends `friends` finds in their players data. A server naming no mod, or
// one that is not installed, counts for none.
std::vector<ModActivity> CountModActivity(const std::vector<ListedServer>& servers,
                                          const std::vector<std::string>& installedFolders,
                                          const FriendFinder& friends = {});

// The line the main window shows for a mod: "212 playing on 9 servers", "9 servers,
// no one playing" or "No servers online", with ", 2 friends" after it when friends
// play; nothing when it is not Known.
std::string ModActivityText(const ModActivity& activity);

}  // namespace gw::servers
