#include "servers/ServerList.h"

#include <nlohmann/json.hpp>

#include <cstdint>

#include "servers/Address.h"
#include "servers/JsonFields.h"
#include "servers/ServerText.h"
#include "system/Error.h"

namespace gw::servers {

namespace {

using Json = nlohmann::json;

std::string TextField(const Json& object, const char* key) {
    const Json* value = JsonField(object, key);
    return value && value->is_string() ? ServerTextFromUtf8(value->get_ref<const std::string&>()) : std::string();
}

std::optional<int> CountField(const Json& object, const char* key) {
    std::optional<long long> count = JsonWholeField(object, key, 0, MaxPlayerCount);
    return count ? std::optional<int>(static_cast<int>(*count)) : std::nullopt;
}

std::optional<ListedServer> ReadServer(const Json& entry) {
    if (!entry.is_object()) return std::nullopt;
    const Json* ip = JsonField(entry, "ip");
    if (!ip || !ip->is_string() || !IsDottedIpv4(ip->get_ref<const std::string&>())) return std::nullopt;
    std::optional<long long> port = JsonWholeField(entry, "port", 1, 65535);
    if (!port) return std::nullopt;

    ListedServer server;
    server.Ip = ip->get<std::string>();
    server.Port = static_cast<unsigned short>(*port);
    // A query port that is no port leaves the server unasked rather than asking 29900:
    // several servers often share an address, each with its own query port, and the
    // answer of another would show a wrong name, map and mod on this row.
    server.QueryPort = static_cast<unsigned short>(JsonWholeField(entry, "queryPort", 1, 65535).value_or(0));
    server.Name = TextField(entry, "name");
    server.Players = CountField(entry, "numPlayers");
    server.MaxPlayers = CountField(entry, "maxPlayers");
    server.MapName = TextField(entry, "mapName");
    server.GameType = TextField(entry, "gameType");
    server.GameVariant = TextField(entry, "gameVariant");
    const Json* password = JsonField(entry, "password");
    server.Password = password && password->is_boolean() && password->get<bool>();
    return server;
}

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

ListPage ParseListPage(const std::string& body) {
    const gw::Error notAList("the answer is not a server list");
    if (JsonNestingDepth(body) > MaxJsonDepth) throw notAList;
    Json answer = Json::parse(body, nullptr, false);
    if (answer.is_discarded() || !answer.is_object()) throw notAList;
    const Json* list = JsonField(answer, "servers");
    if (!list || !list->is_array()) throw notAList;

    ListPage page;
    for (const Json& entry : *list)
        if (std::optional<ListedServer> server = ReadServer(entry)) page.Servers.push_back(std::move(*server));
    if (const Json* cursor = JsonField(answer, "cursor")) {
        if (cursor->is_string() && cursor->get_ref<const std::string&>().size() <= 1024)
            page.Cursor = cursor->get<std::string>();
        else if (cursor->is_number_integer())
            page.Cursor = cursor->dump();
    }
    const Json* hasMore = JsonField(answer, "hasMore");
    page.HasMore = hasMore && hasMore->is_boolean() && hasMore->get<bool>();
    return page;
}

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
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 32 || static_cast<unsigned char>(c) >= 127 || c == '#' || c == '\\')
            throw bad;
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

std::string ReadListUrl(const gw::IniFile& ini, const std::string& publicList) {
    std::string url = ini.ReadString("Servers", "ListUrl", "");
    return url.empty() ? publicList : url;
}

std::string NextPagePath(const std::string& firstPage, const std::string& cursor, const std::string& afterIp,
                         unsigned short afterPort) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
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
