/*
 * Finds out which mod a server runs, along with its map, version and password flag. LookUpServer
 * resolves the host, searches the list, and asks the server itself only when the list names no
 * mod. It reaches the outside solely through the functions in LookupServices, which
 * NetworkLookupServices fills with the real ones.
 */
#include "servers/JoinLookup.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include "servers/Address.h"
#include "servers/ListSources.h"
#include "servers/query/StatusQuery.h"

namespace gw::servers {

// Addresses are compared as text, and the first match wins.
const ListedServer* ListedServerAt(const std::vector<ListedServer>& list, const std::string& ip, unsigned short port) {
    for (const ListedServer& server : list)
        if (server.Ip == ip && server.Port == port) return &server;
    return nullptr;
}

// The host is not resolved here, so a host name matches only if the list holds that very text;
// LookUpServer resolves first.
std::string ListedMod(const std::vector<ListedServer>& list, const JoinAddress& address) {
    const ListedServer* server = ListedServerAt(list, address.Host, address.Port);
    return server ? server->GameVariant : std::string();
}

FoundServer LookUpServer(const JoinAddress& address, const LookupServices& services) {
    FoundServer found;
    const std::optional<std::string> ip = services.Resolve(address.Host);
    if (!ip) return found;
    found.Ip = *ip;
    ListResult list = services.ReadList();
    // A list error does not end the lookup: the server can still be asked directly.
    found.ListError = list.Error;
    unsigned short listedQueryPort = 0;
    if (const ListedServer* server = ListedServerAt(list.Servers, *ip, address.Port)) {
        // These are kept even when the entry names no mod, so that the answer further down only
        // fills gaps.
        found.Password = server->Password;
        found.Facts = {.Map = server->MapName, .GameVersion = server->GameVersion};
        if (!server->GameVariant.empty()) {
            found.Found = true;
            found.Mod = server->GameVariant;
            if (server->QueryPort != 0) found.QueryPort = server->QueryPort;
            return found;
        }
        listedQueryPort = server->QueryPort;
    }
    // Not on the list, or the list names no mod: the server itself may tell.
    const bool queryPortKnown = listedQueryPort != 0;
    if (queryPortKnown) found.QueryPort = listedQueryPort;
    // The default port may belong to another server on the same address, so AnswerSpeaksFor is
    // told whether the port came from the list.
    std::optional<ServerStatus> answer = services.Ask(*ip, queryPortKnown ? listedQueryPort : DefaultQueryPort);
    if (answer && !answer->Mod.empty() && AnswerSpeaksFor(*answer, address.Port, queryPortKnown)) {
        found.Found = true;
        found.Mod = answer->Mod;
        // Either source is enough to set the flag; an answer without a password does not clear the
        // list's.
        found.Password = found.Password || answer->Password;
        if (found.Facts.Map.empty()) found.Facts.Map = answer->Map;
        if (found.Facts.GameVersion.empty()) found.Facts.GameVersion = answer->GameVersion;
    }
    return found;
}

std::optional<std::string> ResolveIpv4(const std::string& host) {
    if (IsDottedIpv4(host)) return host;
    if (!IsHostName(host)) return std::nullopt;
    WSADATA data{};
    // A successful start must be paired with WSACleanup, so a return added in between would have
    // to call it too.
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0) return std::nullopt;
    std::optional<std::string> result;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* first = nullptr;
    if (getaddrinfo(host.c_str(), nullptr, &hints, &first) == 0) {
        for (const addrinfo* entry = first; entry && !result; entry = entry->ai_next) {
            if (entry->ai_family != AF_INET || !entry->ai_addr) continue;
            const auto* in = reinterpret_cast<const sockaddr_in*>(entry->ai_addr);
            const auto* b = reinterpret_cast<const unsigned char*>(&in->sin_addr);
            result = std::to_string(b[0]) + "." + std::to_string(b[1]) + "." + std::to_string(b[2]) + "." +
                     std::to_string(b[3]);
        }
        freeaddrinfo(first);
    }
    WSACleanup();
    return result;
}

LookupServices NetworkLookupServices(const std::string& listUrl, const std::string& fh2ListUrl) {
    LookupServices services;
    // The addresses are captured by value because the function outlives this call's reference
    // parameters.
    services.ReadList = [listUrl, fh2ListUrl] {
        // The caller gives Forgotten Hope 2's list only when that mod is installed.
        const std::vector<ListSource> sources = ListSourcesFor(listUrl, fh2ListUrl, {Fh2Folder});
        CombinedList combined = CombineLists(sources, ReadListsTogether(sources, [](const ListSource& source) {
                                                 return std::make_shared<const ListResult>(ReadServerList(source.Url));
                                             }));
        ListResult list;
        list.Servers = std::move(combined.Servers);
        list.Cut = combined.Cut;
        // Unread is passed on only when Error is empty.
        list.Error = combined.Error.empty() ? std::move(combined.Unread) : std::move(combined.Error);
        return list;
    };
    services.Resolve = ResolveIpv4;
    services.Ask = [](const std::string& ip, unsigned short port) -> std::optional<ServerStatus> {
        try {
            return AskServerForStatus(ip, port);
        } catch (...) {
            // Whatever is thrown becomes "no answer", so LookUpServer still returns what the list
            // gave.
            return std::nullopt;
        }
    };
    return services;
}

}  // namespace gw::servers
