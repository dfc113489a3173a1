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

namespace {

bool IsHexDigit(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// "0x", "0X1f": a number the system's address readers take in hexadecimal.
bool IsHexLabel(std::string_view label) {
    if (label.size() < 2 || label[0] != '0' || (label[1] != 'x' && label[1] != 'X')) return false;
    for (char c : label.substr(2))
        if (!IsHexDigit(c)) return false;
    return true;
}

bool IsDigitsOnly(std::string_view label) {
    if (label.empty()) return false;
    for (char c : label)
        if (!IsDigit(c)) return false;
    return true;
}

// True when a system resolver may read `text` as an address rather than a name: a
// label in 0x form, or a last label (before a closing dot) of digits alone.
bool LooksLikeAnAddress(std::string_view text) {
    std::string_view rest = text;
    if (!rest.empty() && rest.back() == '.') rest.remove_suffix(1);
    std::string_view last;
    for (;;) {
        std::size_t dot = rest.find('.');
        last = rest.substr(0, dot);
        if (IsHexLabel(last)) return true;
        if (dot == std::string_view::npos) break;
        rest.remove_prefix(dot + 1);
    }
    return IsDigitsOnly(last);
}

}  // namespace

bool IsHostName(std::string_view text) {
    if (text.empty() || text.size() > 253) return false;
    for (char c : text)
        if (!IsLetter(c) && !IsDigit(c) && c != '-' && c != '.') return false;
    // "1.2.3.999", "127.1" or "0x7f.1" is no name: an address in another form than the
    // four dotted numbers must not reach the resolver or the game, which read it each
    // their own way.
    return !LooksLikeAnAddress(text) || IsDottedIpv4(text);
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

bool CanBeGameServer(const std::string& ip) {
    std::optional<std::uint32_t> address = ParseIpv4(ip);
    if (!address) return false;
    const std::uint32_t first = *address >> 24;
    return first != 0 && first < 224;
}

}  // namespace gw::servers
