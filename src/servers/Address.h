#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace gw::servers {

// A server's address as it may reach the game's command line: four decimal numbers of
// 0 to 255 separated by dots, without signs, blanks or leading zeros (which some
// readers take for octal). The address's 32 bits, first number highest; none for
// anything else.
std::optional<std::uint32_t> ParseIpv4(std::string_view text);
inline bool IsDottedIpv4(std::string_view text) { return ParseIpv4(text).has_value(); }

// A host name as a join link may give it: 1 to 253 letters, digits, "-" and ".". A
// host with a label in hexadecimal form ("0x7f", "0X") or whose last label (before a
// closing dot) is digits alone is an address, and is taken only when it is a dotted
// IPv4 address: "127.1", "2130706433", "0x7f.1" and "1host.2" are refused.
bool IsHostName(std::string_view text);

// Whether a dotted IPv4 address can be a game server's: not in 0.0.0.0/8 ("this"
// network), not multicast (224.0.0.0/4), not reserved (240.0.0.0/4) and not the
// broadcast address. Such a server is dropped from the list and never asked.
bool CanBeGameServer(const std::string& ip);

// The game's usual query port: a server is asked on it when its own is not known.
inline constexpr unsigned short DefaultQueryPort = 29900;

// A port of 1 to 65535 written in decimal digits (at most five); none otherwise.
std::optional<unsigned short> ParsePort(std::string_view text);

// A port given as a whole number of any size: 1 to 65535, none otherwise.
std::optional<unsigned short> PortOf(long long number);

// "<ip>:<port>".
std::string AddressText(const std::string& host, unsigned short port);

}  // namespace gw::servers
