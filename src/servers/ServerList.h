#pragma once

#include <optional>
#include <string>
#include <vector>

#include "system/Http.h"
#include "system/IniFile.h"

namespace gw::servers {

// One server of the public list, as far as it could be trusted. Ip and Port are
// always valid (a server without them is dropped); every other field may be empty.
struct ListedServer {
    std::string Ip{};              // dotted IPv4
    unsigned short Port = 0;       // the game port, 1-65535
    unsigned short QueryPort = 0;  // 0: unknown, the server is not asked directly
    std::string Name{};
    std::optional<int> Players{};
    std::optional<int> MaxPlayers{};
    std::string MapName{};
    std::string GameType{};
    std::string GameVariant{};  // the mod's folder name, as the server gives it
    bool Password = false;

    bool operator==(const ListedServer&) const = default;
};

// The most players a server can have; a larger count is shown empty.
inline constexpr int MaxPlayerCount = 999;

// One page of the list's answer.
struct ListPage {
    std::vector<ListedServer> Servers{};
    std::string Cursor{};  // the snapshot the next page belongs to
    bool HasMore = false;
};

// Reads one page: a JSON object with "servers" (an array), "cursor" and "hasMore".
// A server whose "ip" is not a dotted IPv4 address or whose "port" is not a whole
// number of 1-65535 is dropped; any other field that is missing, null, of another type
// or out of bounds stays empty (a "queryPort" that is no valid port: not asked
// directly). Unknown fields are ignored. Throws gw::Error when the text is not JSON or
// not such an object.
ListPage ParseListPage(const std::string& body);

// Where the list is read: http or https, the server, and the path with its query.
struct ListAddress {
    bool Secure = false;
    gw::HttpServer Server;
    std::string PathAndQuery{};  // begins with "/"
};

// The public list, when settings.ini names no other.
inline constexpr const char* DefaultListUrl = "https://api.bflist.io/v2/bf2/servers";

// "http://host[:port][/path][?query]" or "https://...": the scheme in any letter case,
// a host name or dotted IPv4 address, an optional port of 1-65535 (80 and 443 by
// default). Throws gw::Error naming the address for anything else (another scheme,
// user names, fragments, blanks or control characters).
ListAddress ParseListUrl(const std::string& url);

// The list's address from settings.ini: [Servers] ListUrl, `publicList` when the key
// is missing or empty. Read only: nothing is ever written there.
std::string ReadListUrl(const gw::IniFile& ini, const std::string& publicList = DefaultListUrl);

// The path and query of the page after one ending with the server afterIp:afterPort,
// for the snapshot `cursor`: the first page's with "cursor=<c>&after=<ip>:<port>"
// added, after "&" when it already has a query and "?" when it has none. The cursor is
// percent-encoded.
std::string NextPagePath(const std::string& firstPage, const std::string& cursor, const std::string& afterIp,
                         unsigned short afterPort);

}  // namespace gw::servers
