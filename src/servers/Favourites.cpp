/*
 * Keeps favourite servers as keys of one ini section, with the address as the key and the query
 * port as its value. No list is held between calls: lookups build it anew from the section, and
 * changes go straight to the ini object. Adding and removing form the key with the same function,
 * so they meet on the same line.
 */
#include "servers/Favourites.h"

#include "servers/Address.h"
#include "system/Error.h"

namespace gw::servers {

namespace {
constexpr const char* kSection = "Favourites";
}  // namespace

std::vector<Favourite> Favourites::Read() const {
    std::vector<Favourite> favourites;
    for (const std::string& key : ini_.ReadKeys(kSection)) {
        std::size_t colon = key.rfind(':');
        if (colon == std::string::npos) continue;
        Favourite favourite;
        favourite.Ip = key.substr(0, colon);
        std::optional<unsigned short> port = ParsePort(std::string_view(key).substr(colon + 1));
        // Only the form Add writes, so that Remove finds the line again.
        if (!IsDottedIpv4(favourite.Ip) || !port || key != AddressText(favourite.Ip, *port)) continue;
        favourite.Port = *port;
        favourite.QueryPort = ParsePort(ini_.ReadString(kSection, key, "")).value_or(DefaultQueryPort);
        // When a server is listed twice, the first line wins.
        bool known = false;
        for (const Favourite& other : favourites) known = known || (other.Ip == favourite.Ip && other.Port == *port);
        if (!known) favourites.push_back(std::move(favourite));
    }
    return favourites;
}

// Comparing the text is enough, because ParseIpv4 refuses leading zeros and so leaves each address
// one spelling.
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
