#pragma once

#include <string>

#include "system/Http.h"

namespace gw::servers {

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

// Forgotten Hope 2's own list on the public service, in the same form as the game's.
inline constexpr const char* DefaultFh2ListUrl = "https://api.bflist.io/v2/fh2/servers";

// Forgotten Hope 2's list beside the game's list at `listUrl`: that address with the
// first "/bf2/" segment of its path (letter case ignored) made "/fh2/", so that a mirror
// of the public list serves both; `publicFh2List` when its path has no such segment.
std::string Fh2ListUrlBeside(const std::string& listUrl, const std::string& publicFh2List = DefaultFh2ListUrl);

// The path and query of the page after one ending with the server afterIp:afterPort,
// for the snapshot `cursor`: the first page's with "cursor=<c>&after=<ip>:<port>"
// added, after "&" when it already has a query and "?" when it has none. The cursor is
// percent-encoded.
std::string NextPagePath(const std::string& firstPage, const std::string& cursor, const std::string& afterIp,
                         unsigned short afterPort);

}  // namespace gw::servers
