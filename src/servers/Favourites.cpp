#include "servers/Favourites.h"

#include <set>
#include <string_view>
#include <utility>

#include "servers/Address.h"
#include "system/Error.h"

namespace gw::servers {

namespace {

constexpr const char* kSection = "Favourites";

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

}  // namespace

std::vector<Favourite> Favourites::Read() const {
    // One pass over the section's lines: a section written by hand may be long, and
    // each key read on its own would read the section again from its start.
    std::vector<Favourite> favourites;
    std::set<std::pair<std::string, unsigned short>> known;
    for (const std::string& line : ini_.ReadSection(kSection)) {
        const std::size_t equals = line.find('=');
        const std::string_view key = Trimmed(std::string_view(line).substr(0, equals));
        std::size_t colon = key.rfind(':');
        if (colon == std::string_view::npos) continue;
        Favourite favourite;
        favourite.Ip = std::string(key.substr(0, colon));
        std::optional<unsigned short> port = ParsePort(key.substr(colon + 1));
        // Only the form Add writes, so that Remove finds the line again.
        if (!IsDottedIpv4(favourite.Ip) || !port || key != AddressText(favourite.Ip, *port)) continue;
        favourite.Port = *port;
        // The first line of a server counts, as the system reads a key given twice.
        if (!known.emplace(favourite.Ip, *port).second) continue;
        std::string_view value = equals == std::string::npos ? std::string_view()
                                                             : Trimmed(std::string_view(line).substr(equals + 1));
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        favourite.QueryPort = ParsePort(value).value_or(DefaultQueryPort);
        favourites.push_back(std::move(favourite));
    }
    return favourites;
}

bool Favourites::Contains(const std::string& ip, unsigned short port) const {
    for (const Favourite& favourite : Read())
        if (favourite.Ip == ip && favourite.Port == port) return true;
    return false;
}

void Favourites::Add(const Favourite& favourite) {
    if (!IsDottedIpv4(favourite.Ip) || favourite.Port == 0)
        throw gw::Error("\"" + AddressText(favourite.Ip, favourite.Port) + "\" is not a server address.");
    unsigned short queryPort = favourite.QueryPort != 0 ? favourite.QueryPort : DefaultQueryPort;
    ini_.WriteString(kSection, AddressText(favourite.Ip, favourite.Port), std::to_string(queryPort));
}

void Favourites::Remove(const std::string& ip, unsigned short port) { ini_.DeleteKey(kSection, AddressText(ip, port)); }

}  // namespace gw::servers
