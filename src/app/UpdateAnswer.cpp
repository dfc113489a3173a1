/*
 * Reads a version number out of an answer's text and words the message that announces an update.
 * ParseVersionAnswer trims blanks and control characters, takes an optional sign and then an
 * optional hex prefix, and needs everything left to be digits: "-$10" gives -16, while "12a" gives
 * nothing.
 */
#include "app/UpdateAnswer.h"

#include <cstdint>

namespace gw::app {

namespace {

int DigitValue(char c, int base) {
    int value = -1;
    if (c >= '0' && c <= '9')
        value = c - '0';
    else if (c >= 'a' && c <= 'f')
        value = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        value = c - 'A' + 10;
    // A hex letter in a decimal number fails here: 'a' is 10, not below base 10. An unknown
    // character is still -1 and passes through.
    return value < base ? value : -1;
}

}  // namespace

std::optional<int> ParseVersionAnswer(const std::string& body) {
    std::size_t begin = 0;
    std::size_t end = body.size();
    while (begin < end && static_cast<unsigned char>(body[begin]) <= 32) ++begin;
    while (end > begin && static_cast<unsigned char>(body[end - 1]) <= 32) --end;
    std::string text = body.substr(begin, end - begin);

    std::size_t pos = 0;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) negative = text[pos++] == '-';
    int base = 10;
    if (text.compare(pos, 1, "$") == 0) {
        base = 16;
        pos += 1;
    } else if (text.compare(pos, 2, "0x") == 0) {
        base = 16;
        pos += 2;
    }
    // Catches an empty body as well as a sign or prefix with no digits after it.
    if (pos == text.size()) return std::nullopt;

    // The magnitude may reach 2^31 only for a negative number; stop as soon as it
    // leaves that range, so a long run of digits cannot overflow.
    const std::int64_t limit = negative ? std::int64_t{1} << 31 : (std::int64_t{1} << 31) - 1;
    std::int64_t magnitude = 0;
    for (; pos < text.size(); ++pos) {
        int digit = DigitValue(text[pos], base);
        if (digit < 0) return std::nullopt;
        magnitude = magnitude * base + digit;
        if (magnitude > limit) return std::nullopt;
    }
    // Negated while still 64 bits wide, so that 2147483648 after a minus sign becomes the lowest
    // int without overflowing.
    return static_cast<int>(negative ? -magnitude : magnitude);
}

std::string UpdateMessageText(const std::string& communitySiteUrl) {
    return "There is a newer version of the PWT Gatewright available.\n Please visit " + communitySiteUrl +
           " to download the update";
}

}  // namespace gw::app
