/*
 * Looks up a single server, either in a list already read or by asking the server itself through
 * QueryServers.
 */
#include "servers/ServerLookup.h"

#include "servers/Pinger.h"

namespace gw::servers {

std::string ListedMod(const std::vector<ListedServer>& list, const JoinAddress& address) {
    for (const ListedServer& server : list)
        if (server.Ip == address.Host && server.Port == address.Port) return server.GameVariant;
    return {};
}

std::optional<ServerStatus> AskServer(const std::string& ip, unsigned short queryPort, int deadlineMs) {
    std::optional<ServerStatus> answer;
    PingOptions options;
    options.DeadlineMs = deadlineMs;
    // QueryServers calls back on this thread and before it returns, so writing to the local
    // `answer` by reference needs no lock.
    QueryServers({{ip, queryPort}}, options, [&](std::size_t, const ServerStatus& status) { answer = status; });
    return answer;
}

}  // namespace gw::servers
