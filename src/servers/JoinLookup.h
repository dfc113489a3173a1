#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "servers/Address.h"
#include "servers/JoinCheck.h"
#include "servers/JoinLink.h"
#include "servers/ServerStatus.h"
#include "servers/list/ListFetch.h"

namespace gw::servers {

// The listed server with address `ip` and game port `port`; null when the list holds
// none.
const ListedServer* ListedServerAt(const std::vector<ListedServer>& list, const std::string& ip, unsigned short port);

// The mod of the server at `address` as the list gives it: the listed server with that
// address and game port (the port of a join link is never its query port). Empty when
// the list holds none, or names no mod for it.
std::string ListedMod(const std::vector<ListedServer>& list, const JoinAddress& address);

// What the list or the server itself says of a server to join.
struct FoundServer {
    bool Found = false;       // the list holds it with its mod, or it answered naming one
    std::string Mod{};        // the folder of the mod it runs
    bool Password = false;    // it asks for a password
    std::string ListError{};  // why the list could not be read; empty when it was
    std::string Ip{};         // the dotted IPv4 address asked; empty when the host name has none
    ServerFacts Facts{};      // its map and game version, as the list or its answer gives them
    // Its query port: the list's when it gives one, else the one it was asked on.
    unsigned short QueryPort = DefaultQueryPort;
};

// How a lookup reaches the outside, so that tests can stand in for it.
struct LookupServices {
    // The public list (ListResult::Error says why it could not be read).
    std::function<ListResult()> ReadList;
    // The dotted IPv4 address of a host name; none when it has none.
    std::function<std::optional<std::string>(const std::string& host)> Resolve;
    // The server's own answer on its query port; none when it does not answer.
    std::function<std::optional<ServerStatus>(const std::string& ip, unsigned short queryPort)> Ask;
};

// Finds the mod of the server at `address`: the listed server with that address and
// game port (a host name is resolved first, once: Ip is what the game must join), and
// when the list does not name its mod, the server's own answer on the query port the
// list gives. A server the list does not hold, or holds without a query port, is asked
// on DefaultQueryPort, and its answer counts only when its "hostport" is the game port
// being joined. Not found when neither tells a mod, or the host name resolves to
// nothing (then the list is not read). The facts come from the list's server, and
// what it leaves empty from an answer that counts.
FoundServer LookUpServer(const JoinAddress& address, const LookupServices& services);

// The dotted IPv4 address `host` stands for: itself when it is one, else the first
// IPv4 address the system's resolver gives; none when it gives none.
std::optional<std::string> ResolveIpv4(const std::string& host);

// The services of LookUpServer for real: the list at `listUrl` (and Forgotten Hope 2's
// at `fh2ListUrl` beside it, read together, when that address is given; either one's
// failure is the ListError), the system's resolver, the direct query with its 1.5 s
// deadline.
LookupServices NetworkLookupServices(const std::string& listUrl, const std::string& fh2ListUrl = {});

}  // namespace gw::servers
