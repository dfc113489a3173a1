#pragma once

#include <memory>
#include <string>
#include <vector>

#include "servers/RecentServers.h"
#include "servers/list/ListFetch.h"

namespace gw::servers {

// How a menu names a recent server (the row menu's "Rejoin <server>", the notification
// area's recent servers): the name that one of `lists` (the shared cache's last
// answers, ListCache::LastResults) gives its address and game port, as the window
// shows a server's name (CleanServerText) and without blanks at either end;
// "<ip>:<port>" where none lists it or names it with blanks alone. Nothing is read for
// it. The menu itself doubles an "&" (gw::MenuText), so the name keeps its own.
std::string RecentServerLabel(const RecentServer& server, const std::vector<std::shared_ptr<const ListResult>>& lists);

}  // namespace gw::servers
