#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "servers/ListedServer.h"
#include "servers/list/ListFetch.h"

namespace gw::servers {

// The folder of Forgotten Hope 2, whose servers are on a list of their own.
inline constexpr const char* Fh2Folder = "fh2";

// One list a player's servers are on: what the player calls it, where it is, and the
// one mod it lists (empty: the game's list, of every mod).
struct ListSource {
    std::string Name{};
    std::string Url{};
    std::string OnlyMod{};
};

// The lists to read for the mods in `installedFolders`: the game's at `listUrl`, and
// Forgotten Hope 2's at `fh2ListUrl` beside it when a folder is "fh2" (letter case
// ignored) and that address is not empty. A player without that mod never asks its list.
std::vector<ListSource> ListSourcesFor(const std::string& listUrl, const std::string& fh2ListUrl,
                                       const std::vector<std::string>& installedFolders);

// Each list's result, in the order of `sources`: `read` is called for every source at
// once, each on a thread of its own but the first, which runs on the caller's; all are
// over when this returns. A thread that cannot be started reads on the caller's, after
// the others; a read that throws gives a result whose Error says so.
std::vector<std::shared_ptr<const ListResult>> ReadListsTogether(
    const std::vector<ListSource>& sources,
    const std::function<std::shared_ptr<const ListResult>(const ListSource&)>& read);

// The lists through `cache` (each its own entry, named by its address), together.
std::vector<std::shared_ptr<const ListResult>> ReadListsTogether(ListCache& cache,
                                                                 const std::vector<ListSource>& sources,
                                                                 const FetchLimits& limits = {});

// What the lists gave, together.
struct CombinedList {
    std::vector<ListedServer> Servers{};  // the first list's, then each next one's not yet listed
    bool Cut = false;                     // a list had more servers than are kept
    std::string Error{};                  // when no list could be read: why ("The server list could not be read: ..."
                                          // for one list, else each list named); empty when one was
    std::string Unread{};                 // when one was read: the others that could not be, named, and why
    std::uint64_t ReadAt = 0;             // when the oldest of the lists read was read
};

// The servers of all lists, a server (its address and game port) on two of them kept
// once, as the first one lists it. One list failing leaves the others' servers. A
// source without a result counts as a list that could not be read.
CombinedList CombineLists(const std::vector<ListSource>& sources,
                          const std::vector<std::shared_ptr<const ListResult>>& results);

// Whether the result for the mod in `folder` is there: the list that lists that mod
// alone when there is one, else the game's list, was read.
bool ListReadFor(const std::string& folder, const std::vector<ListSource>& sources,
                 const std::vector<std::shared_ptr<const ListResult>>& results);

}  // namespace gw::servers
