/*
 * Basic operations on ANSI text that stay correct in double-byte code pages. FindText is the core:
 * it consults a table of lead bytes, made once, to reject matches that start inside a character,
 * and ContainsText and RemoveAll search through it. The others upper-case, trim, split into lines
 * or convert from UTF-16.
 */
#include "text/TextOps.h"

#include <windows.h>

#include <array>

#include "system/TextConversion.h"

namespace gw::text {

namespace {

// The bytes that begin a double-byte character in the system's ANSI code page.
struct LeadByteTable {
    std::array<bool, 256> Lead{};
    bool Any = false;

    LeadByteTable() {
        CPINFO info{};
        if (!GetCPInfo(CP_ACP, &info)) return;
        // The ranges come as pairs of first and last byte, ended by a zero: 0x81, 0x9F marks every
        // byte from 0x81 to 0x9F.
        for (int i = 0; i + 1 < MAX_LEADBYTES && info.LeadByte[i] != 0; i += 2)
            for (int b = info.LeadByte[i]; b <= info.LeadByte[i + 1]; ++b)
                Lead[static_cast<std::size_t>(b)] = Any = true;
    }
};

const LeadByteTable& LeadBytes() {
    static const LeadByteTable table;
    return table;
}

// Without the cast, bytes from 128 up would be negative where char is signed, and would be
// trimmed.
bool IsTrimmed(char c) { return static_cast<unsigned char>(c) <= 32; }

}  // namespace

std::size_t FindText(std::string_view text, std::string_view pattern, std::size_t from) {
    const LeadByteTable& lead = LeadBytes();
    if (!lead.Any) return text.find(pattern, from);
    // Each byte match is kept only when it starts a character: the walk over the
    // characters from `from` reaches it exactly, instead of stepping over it.
    std::size_t character = from;
    for (std::size_t hit = text.find(pattern, from); hit != std::string_view::npos; hit = text.find(pattern, hit + 1)) {
        while (character < hit) character += lead.Lead[static_cast<unsigned char>(text[character])] ? 2 : 1;
        if (character == hit) return hit;
    }
    return std::string_view::npos;
}

std::string Upper(std::string text) {
    if (!text.empty()) CharUpperBuffA(text.data(), static_cast<DWORD>(text.size()));
    return text;
}

bool ContainsText(const std::string& text, const std::string& needle) {
    return FindText(Upper(text), Upper(needle)) != std::string_view::npos;
}

std::string RemoveAll(const std::string& text, const std::string& pattern) {
    // An empty pattern would be found at `start` again and again without moving on, so the loop
    // would not end.
    if (pattern.empty()) return text;
    std::string result;
    result.reserve(text.size());
    std::size_t start = 0;
    for (std::size_t hit = FindText(text, pattern); hit != std::string_view::npos;
         hit = FindText(text, pattern, start)) {
        result.append(text, start, hit - start);
        // The search goes on in the original text, so a match formed by joining the remains is
        // kept: "aabb" without "ab" gives "ab".
        start = hit + pattern.size();
    }
    result.append(text, start, std::string::npos);
    return result;
}

std::string Trim(const std::string& text) {
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && IsTrimmed(text[first])) ++first;
    while (last > first && IsTrimmed(text[last - 1])) --last;
    // For a text of nothing but trimmed characters both ends meet, which gives an empty string.
    return text.substr(first, last - first);
}

std::vector<std::string> SplitLines(std::string_view text) {
    text = text.substr(0, text.find('\0'));
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Stopping at the end means a final line end adds no empty line, while one in the middle does:
    // "a\r\n\r\nb" gives "a", "" and "b".
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            lines.emplace_back(text.substr(start));
            break;
        }
        lines.emplace_back(text.substr(start, end - start));
        start = end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
    }
    return lines;
}

std::string WideToAnsi(std::wstring_view line, unsigned codePage) { return gw::EncodeText(line, codePage); }

}  // namespace gw::text
