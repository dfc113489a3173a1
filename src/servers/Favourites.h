#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "servers/Address.h"
#include "system/IniFile.h"

namespace gw::servers {

struct Favourite {
    std::string Ip{};                             // dotted IPv4
    unsigned short Port = 0;                      // the game port
    unsigned short QueryPort = DefaultQueryPort;  // its own when known
    int WatchAt = 0;                              // tell the player once this many play; 0: not watched

    bool operator==(const Favourite&) const = default;
};

// The most players a favourite can be watched for.
inline constexpr int MaxWatchPlayers = 128;

// A count of players to watch a favourite for, as the player types it or a line of
// the section gives it: a whole number from 1 to `most`, blanks and tabs around it
// allowed; none for anything else.
std::optional<int> ParseWatchCount(std::string_view text, int most = MaxWatchPlayers);

// The player's favourite servers, kept in settings.ini as the lines of a [Favourites]
// section, "<ip>:<game port>=<query port>". Each change is written at once; no other
// section or key is touched.
//
// A watched favourite (the player is told once N play on it) has a second line,
// "Watch <ip>:<game port>=<N>": a launcher that knows no watching reads the value
// after the address as a port, whole, so the number kept in the server's own line
// ("<query port>,<N>") would cost it the query port; a line whose key is no address
// it skips. That form is still read when written by hand.
class Favourites {
public:
    explicit Favourites(gw::IniFile ini) : ini_(std::move(ini)) {}

    // In the file's order. A line whose key is no dotted IPv4 address and port is
    // skipped; a query port that is no port reads as DefaultQueryPort.
    [[nodiscard]] std::vector<Favourite> Read() const;
    [[nodiscard]] bool Contains(const std::string& ip, unsigned short port) const;
    // Adds the server, or gives one already there the new query port. Throws gw::Error
    // for an address that is not a dotted IPv4 address or a port of 0, and "Unable to
    // write to %s" when the file cannot be written.
    void Add(const Favourite& favourite);
    // Removes the server's line and its watch, when there are.
    void Remove(const std::string& ip, unsigned short port);
    // Watches the server for `players` (1 to MaxWatchPlayers), or stops watching it for
    // 0. Throws gw::Error for a count out of that range or an address that is no
    // dotted IPv4 address and port, and "Unable to write to %s" as Add does.
    void Watch(const std::string& ip, unsigned short port, int players);

private:
    gw::IniFile ini_;
};

}  // namespace gw::servers
