/*
 * Turns a list's address from text into the pieces a request needs, and derives further addresses
 * from it. ParseListUrl either yields a complete ListAddress or throws, and the PathAndQuery it
 * fills is the base from which NextPagePath builds each later page's path. Fh2ListUrlBeside works
 * on the raw text instead and checks little of it, so its result still has to go through
 * ParseListUrl before use.
 */
#include "servers/list/ListAddress.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "servers/Address.h"
#include "system/Error.h"

namespace gw::servers {

namespace {

bool StartsWithIgnoringCase(const std::string& text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

}  // namespace

ListAddress ParseListUrl(const std::string& url) {
    const gw::Error bad("the address \"" + url + "\" is not an http or https address");
    ListAddress address;
    std::size_t schemeEnd = 0;
    if (StartsWithIgnoringCase(url, "https://")) {
        address.Secure = true;
        schemeEnd = 8;
    } else if (StartsWithIgnoringCase(url, "http://")) {
        schemeEnd = 7;
    } else {
        throw bad;
    }
    // The whole address is checked before it is cut up, so the path and query are covered as well
    // as the host. The casts matter where char is signed: bytes from 0x80 up would otherwise count
    // as negative.
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 32 || static_cast<unsigned char>(c) >= 127 || c == '#' || c == '\\')
            throw bad;
    // A query may follow the host directly, so "?" ends the authority as "/" does.
    std::size_t authorityEnd = url.find_first_of("/?", schemeEnd);
    if (authorityEnd == std::string::npos) authorityEnd = url.size();
    std::string authority = url.substr(schemeEnd, authorityEnd - schemeEnd);
    if (authority.find('@') != std::string::npos) throw bad;
    std::size_t colon = authority.find(':');
    address.Server.Host = authority.substr(0, colon);
    address.Server.Port = address.Secure ? 443 : 80;
    if (colon != std::string::npos) {
        std::optional<unsigned short> port = ParsePort(std::string_view(authority).substr(colon + 1));
        if (!port) throw bad;
        address.Server.Port = *port;
    }
    if (!IsHostName(address.Server.Host)) throw bad;
    address.PathAndQuery = url.substr(authorityEnd);
    if (address.PathAndQuery.empty() || address.PathAndQuery[0] == '?') address.PathAndQuery.insert(0, "/");
    return address;
}

std::string Fh2ListUrlBeside(const std::string& listUrl, const std::string& publicFh2List) {
    const std::size_t scheme = listUrl.find("://");
    if (scheme == std::string::npos) return publicFh2List;
    const std::size_t pathStart = listUrl.find_first_of("/?", scheme + 3);
    if (pathStart == std::string::npos || listUrl[pathStart] != '/') return publicFh2List;
    // The search stops at the query, so a "/bf2/" inside a parameter is never replaced. Without a
    // "?", find gives npos, the largest value, and min picks the text's length.
    const std::size_t pathEnd = std::min(listUrl.find('?', pathStart), listUrl.size());
    static constexpr std::string_view kSegment = "/bf2/";
    for (std::size_t at = pathStart; at + kSegment.size() <= pathEnd; ++at) {
        if (!StartsWithIgnoringCase(listUrl.substr(at, kSegment.size()), kSegment)) continue;
        std::string url = listUrl;
        url.replace(at, kSegment.size(), "/fh2/");
        return url;
    }
    return publicFh2List;
}

// `firstPage` has to be the first page's own path each time, not an earlier result of this
// function, or the cursor parameters would pile up.
std::string NextPagePath(const std::string& firstPage, const std::string& cursor, const std::string& afterIp,
                         unsigned short afterPort) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    // Taking each byte as unsigned keeps the shift within kHex: 0xE9 gives "%E9".
    for (unsigned char c : cursor) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
            c == '_' || c == '~') {
            encoded += static_cast<char>(c);
        } else {
            encoded += '%';
            encoded += kHex[c >> 4];
            encoded += kHex[c & 15];
        }
    }
    char separator = firstPage.find('?') == std::string::npos ? '?' : '&';
    return firstPage + separator + "cursor=" + encoded + "&after=" + AddressText(afterIp, afterPort);
}

}  // namespace gw::servers
