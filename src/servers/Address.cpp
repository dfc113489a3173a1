/*
 * Checks and converts the parts of a server address: IPv4 text, host names and ports. The parsers
 * return an empty optional for bad input and do not throw, which leaves the message to the caller.
 */
#include "servers/Address.h"

namespace gw::servers {

namespace {
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
}  // namespace

std::optional<std::uint32_t> ParseIpv4(std::string_view text) {
    std::uint32_t address = 0;
    std::size_t pos = 0;
    for (int part = 0; part < 4; ++part) {
        if (part > 0) {
            if (pos >= text.size() || text[pos] != '.') return std::nullopt;
            ++pos;
        }
        std::size_t begin = pos;
        unsigned value = 0;
        // Stops after three digits, so value stays at 999 or less. A fourth digit then fails as a
        // missing dot, or as trailing text after the last number.
        while (pos < text.size() && IsDigit(text[pos]) && pos - begin < 3)
            value = value * 10 + static_cast<unsigned>(text[pos++] - '0');
        std::size_t digits = pos - begin;
        if (digits == 0 || value > 255 || (digits > 1 && text[begin] == '0')) return std::nullopt;
        address = (address << 8) | value;
    }
    if (pos != text.size()) return std::nullopt;
    return address;
}

bool IsHostName(std::string_view text) {
    if (text.empty() || text.size() > 253) return false;
    bool onlyDigitsAndDots = true;
    for (char c : text) {
        if (!IsLetter(c) && !IsDigit(c) && c != '-' && c != '.') return false;
        if (!IsDigit(c) && c != '.') onlyDigitsAndDots = false;
    }
    // "1.2.3.999" is no name: a mistyped address must not go to the name resolver.
    return !onlyDigitsAndDots || IsDottedIpv4(text);
}

// Leading zeros are accepted within the five digits, so "00080" gives 80 and different texts can
// mean the same port.
std::optional<unsigned short> ParsePort(std::string_view text) {
    if (text.empty() || text.size() > 5) return std::nullopt;
    long long value = 0;
    for (char c : text) {
        if (!IsDigit(c)) return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return PortOf(value);
}

std::optional<unsigned short> PortOf(long long number) {
    // The range is tested before the cast, which would turn 65536 into 0 and 65537 into 1.
    if (number < 1 || number > 65535) return std::nullopt;
    return static_cast<unsigned short>(number);
}

std::string AddressText(const std::string& host, unsigned short port) { return host + ":" + std::to_string(port); }

}  // namespace gw::servers
