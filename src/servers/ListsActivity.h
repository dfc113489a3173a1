#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "servers/FriendFinder.h"
#include "servers/ListSources.h"
#include "servers/ModActivity.h"
#include "servers/list/ListFetch.h"

namespace gw::servers {

// Who plays each installed mod on the lists that were read (ListSourcesFor's, with their
// results): CountModActivity over their servers together, a mod whose list could not
// be read not Known. Nothing when no list could be read.
std::optional<std::vector<ModActivity>> CountListsActivity(
    const std::vector<ListSource>& sources, const std::vector<std::shared_ptr<const ListResult>>& results,
    const std::vector<std::string>& installedFolders, const FriendFinder& friends = {});

}  // namespace gw::servers
