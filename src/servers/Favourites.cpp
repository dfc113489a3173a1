#include "servers/Favourites.h"

#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <utility>

#include "servers/Address.h"
#include "system/Error.h"

namespace gw::servers {

namespace {

constexpr const char* kSection = "Favourites";
constexpr std::string_view kWatch = "Watch ";

std::string WatchKey(const std::string& ip, unsigned short port) { return std::string(kWatch) + AddressText(ip, port); }

std::string_view Unquoted(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return value;
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

}  // namespace

std::optional<int> ParseWatchCount(std::string_view text, int most) {
    text = Trimmed(text);
    // More digits than a count has are no count (and would not fit in an int).
    if (text.empty() || text.size() > 4) return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value < 1 || value > most) return std::nullopt;
    return value;
}

std::vector<Favourite> Favourites::Read() const {
    // One pass over the section's lines: a section written by hand may be long, and
    // each key read on its own would read the section again from its start.
    std::vector<Favourite> favourites;
    std::set<std::pair<std::string, unsigned short>> known;
    std::map<std::string, int, std::less<>> watches;  // by the server's address, its first line
    for (const std::string& line : ini_.ReadSection(kSection)) {
        const std::size_t equals = line.find('=');
        std::string_view key = Trimmed(std::string_view(line).substr(0, equals));
        std::string_view value = equals == std::string::npos
                                     ? std::string_view()
                                     : Unquoted(Trimmed(std::string_view(line).substr(equals + 1)));
        if (key.starts_with(kWatch)) {
            if (std::optional<int> players = ParseWatchCount(value))
                watches.emplace(std::string(Trimmed(key.substr(kWatch.size()))), *players);
            continue;
        }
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
        // "<query port>,<N>", written by hand.
        const std::size_t comma = value.find(',');
        if (comma != std::string_view::npos) {
            favourite.WatchAt = ParseWatchCount(value.substr(comma + 1)).value_or(0);
            value = Trimmed(value.substr(0, comma));
        }
        favourite.QueryPort = ParsePort(value).value_or(DefaultQueryPort);
        favourites.push_back(std::move(favourite));
    }
    for (Favourite& favourite : favourites)
        if (auto watch = watches.find(AddressText(favourite.Ip, favourite.Port)); watch != watches.end())
            favourite.WatchAt = watch->second;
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

void Favourites::Remove(const std::string& ip, unsigned short port) {
    ini_.DeleteKey(kSection, WatchKey(ip, port));
    ini_.DeleteKey(kSection, AddressText(ip, port));
}

void Favourites::Watch(const std::string& ip, unsigned short port, int players) {
    if (!IsDottedIpv4(ip) || port == 0) throw gw::Error("\"" + AddressText(ip, port) + "\" is not a server address.");
    if (players < 0 || players > MaxWatchPlayers)
        throw gw::Error("The number of players to wait for must be between 1 and " + std::to_string(MaxWatchPlayers) +
                        ".");
    if (players == 0)
        ini_.DeleteKey(kSection, WatchKey(ip, port));
    else
        ini_.WriteString(kSection, WatchKey(ip, port), std::to_string(players));
    // A count written by hand into the server's own line goes, so that it neither
    // outlives a stop nor stands beside the new one.
    const std::string own = ini_.ReadString(kSection, AddressText(ip, port), "");
    if (const std::size_t comma = own.find(','); comma != std::string::npos)
        ini_.WriteString(kSection, AddressText(ip, port), std::string(Trimmed(std::string_view(own).substr(0, comma))));
}

}  // namespace gw::servers
