#pragma once

#include <string>
#include <vector>

#include "servers/Address.h"
#include "system/IniFile.h"

namespace gw::servers {

struct Favourite {
    std::string Ip{};                             // dotted IPv4
    unsigned short Port = 0;                      // the game port
    unsigned short QueryPort = DefaultQueryPort;  // its own when known

    bool operator==(const Favourite&) const = default;
};

// The player's favourite servers, kept in settings.ini as the lines of a [Favourites]
// section, "<ip>:<game port>=<query port>". Each change is written at once; no other
// section or key is touched.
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
    // Removes the server's line, when there is one.
    void Remove(const std::string& ip, unsigned short port);

private:
    gw::IniFile ini_;
};

}  // namespace gw::servers
