#pragma once

#include <optional>
#include <string>
#include <vector>

#include "servers/JoinLink.h"
#include "servers/Query.h"
#include "servers/ServerList.h"

namespace gw::servers {

// The mod of the server at `address` as the list gives it: the listed server with that
// address and game port (the port of a join link is never its query port). Empty when
// the list holds none, or names no mod for it.
std::string ListedMod(const std::vector<ListedServer>& list, const JoinAddress& address);

// Asks the server at dotted IPv4 address `ip` on `queryPort` directly; none when it
// does not answer within the deadline (or `ip` is no such address). Throws gw::Error
// when no socket can be made.
std::optional<ServerStatus> AskServer(const std::string& ip, unsigned short queryPort, int deadlineMs = 1500);

}  // namespace gw::servers
