/*
 * Edits INI text in memory and leaves untouched lines as they were. IniText picks the encoding
 * from the byte-order mark, and ToBytes puts the mark back; IniLines splits text into lines,
 * changes them and joins them again. The edits work on indexes into lines_: FindSection gives a
 * header's index, SectionEnd and LastFilled bound what belongs to it. An insert or erase shifts
 * the indexes behind it, so those must be found again afterwards.
 */
#include "system/IniLines.h"

#include <windows.h>

#include "system/TextConversion.h"

namespace gw {

namespace {

// What the profile functions count as a blank around names and values.
bool IsProfileBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// The result is a view into the caller's text, so that text must outlive it.
std::string_view TrimmedBlanks(std::string_view text) {
    while (!text.empty() && IsProfileBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsProfileBlank(text.back())) text.remove_suffix(1);
    return text;
}

// Names are compared as the profile functions compare them: letter case ignored.
bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// Takes off one line end, "\n" or "\r\n"; the last line of a file may have none.
std::string_view Content(std::string_view line) {
    if (line.ends_with('\n')) line.remove_suffix(1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    return line;
}

// Whatever Content cuts off, possibly nothing, so that a rewritten line can keep the end it had.
std::string LineEnd(std::string_view line) { return std::string(line.substr(Content(line).size())); }

// The name of a section's header line, as it stands between "[" and the last "]".
std::optional<std::string_view> SectionOf(std::string_view line) {
    const std::string_view content = TrimmedBlanks(Content(line));
    const std::size_t close = content.rfind(']');
    // With "[" in front, the last "]" stands at index 1 or later, so close - 1 cannot wrap.
    // "[Main] x" gives close 5 and the name "Main".
    if (!content.starts_with('[') || close == std::string_view::npos) return std::nullopt;
    return content.substr(1, close - 1);
}

// The key of a line in a section: what stands before its first "=", blanks trimmed.
std::optional<std::string_view> KeyOf(std::string_view line) {
    const std::string_view content = TrimmedBlanks(Content(line));
    if (content.empty() || SectionOf(line)) return std::nullopt;
    // Without "=" find gives npos and the whole content counts as the key. A comment such as
    // ";a=1" yields the key ";a".
    return TrimmedBlanks(content.substr(0, content.find('=')));
}

}  // namespace

IniText IniText::FromBytes(const std::string& bytes) {
    auto marked = [&bytes](std::string_view mark) { return bytes.starts_with(mark); };
    if (marked("\xFF\xFE") || marked("\xFE\xFF")) {
        const bool little = marked("\xFF\xFE");
        std::wstring wide;
        // Starts behind the two-byte mark; an odd byte at the end makes no whole unit and is
        // dropped.
        for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
            const auto first = static_cast<unsigned char>(bytes[i]), second = static_cast<unsigned char>(bytes[i + 1]);
            // The bytes 41 00 in little endian and 00 41 in big endian both give 0x0041. As plain
            // char, a byte from 0x80 up could spread its sign over the other half.
            wide += static_cast<wchar_t>(little ? first | (second << 8) : (first << 8) | second);
        }
        return {little ? Encoding::Utf16Le : Encoding::Utf16Be, EncodeText(wide, CP_UTF8)};
    }
    if (marked("\xEF\xBB\xBF")) return {Encoding::Utf8, bytes.substr(3)};
    return {Encoding::Ansi, bytes};
}

// Text put into a marked file has to pass through here first, or two encodings would mix in Text.
std::string IniText::FromAnsi(const std::string& ansi) const {
    return Kind == Encoding::Ansi ? ansi : EncodeText(DecodeText(ansi), CP_UTF8);
}

std::string IniText::ToBytes() const {
    switch (Kind) {
        case Encoding::Ansi:
            return Text;
        case Encoding::Utf8:
            return "\xEF\xBB\xBF" + Text;
        default: {
            const bool little = Kind == Encoding::Utf16Le;
            std::string bytes = little ? "\xFF\xFE" : "\xFE\xFF";
            // Goes unit by unit, so a surrogate pair is written as two units in their order.
            for (const wchar_t c : DecodeText(Text, CP_UTF8)) {
                const char low = static_cast<char>(c & 0xFF), high = static_cast<char>((c >> 8) & 0xFF);
                bytes += little ? low : high;
                bytes += little ? high : low;
            }
            return bytes;
        }
    }
}

// "a=1\r\nb=2" becomes the lines "a=1\r\n" and "b=2". A final "\n" starts no empty extra line, so
// Joined returns the same text when nothing was edited.
IniLines::IniLines(std::string_view text) {
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::size_t length = end == std::string_view::npos ? text.size() : end + 1;
        lines_.emplace_back(text.substr(0, length));
        text.remove_prefix(length);
    }
}

std::string IniLines::Joined() const {
    std::string text;
    for (const std::string& line : lines_) text += line;
    return text;
}

void IniLines::SetValue(const std::string& section, const std::string& key, const std::string& value) {
    const std::string name(TrimmedBlanks(key));
    const std::optional<std::size_t> header = FindSection(section);
    if (!header) {
        Append("[" + section + "]");
        Append(name + "=" + value);
        return;
    }
    const std::size_t end = SectionEnd(*header);
    for (std::size_t i = *header + 1; i < end; ++i) {
        if (const std::optional<std::string_view> kept = KeyOf(lines_[i]); kept && SameName(*kept, name)) {
            // The key keeps its spelling from the file, but blanks in front of it go. kept points
            // into lines_[i], so the new string is built in full before it replaces the old one.
            lines_[i] = std::string(*kept) + "=" + value + LineEnd(lines_[i]);
            return;
        }
    }
    // Goes in front of the blank lines that close the section: with the header at 0, "a=1" at 1
    // and a blank line at 2, the new line is put at 2.
    Insert(LastFilled(*header, end) + 1, name + "=" + value);
}

void IniLines::DeleteKey(const std::string& section, const std::string& key) {
    const std::string_view name = TrimmedBlanks(key);
    const std::optional<std::size_t> header = FindSection(section);
    if (!header) return;
    const std::size_t end = SectionEnd(*header);
    for (std::size_t i = *header + 1; i < end; ++i) {
        if (const std::optional<std::string_view> kept = KeyOf(lines_[i]); kept && SameName(*kept, name)) {
            // Only the first matching line goes. The erase leaves end one too high, so the loop
            // must not run on.
            lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }
}

void IniLines::ReplaceSection(const std::string& section, const std::vector<std::string>& lines) {
    std::optional<std::size_t> header = FindSection(section);
    if (!header) {
        if (lines.empty()) return;
        Append("[" + section + "]");
        for (const std::string& line : lines) Append(line);
        return;
    }
    // Later sections lie behind *header, so erasing there leaves that index valid. Their headers
    // and closing blank lines stay, and SectionEnd is worked out anew after each erase.
    for (std::optional<std::size_t> later = FindSection(section, SectionEnd(*header)); later;
         later = FindSection(section, SectionEnd(*later)))
        EraseFilled(*later, SectionEnd(*later));
    const std::size_t end = SectionEnd(*header);
    const std::size_t last = LastFilled(*header, end);
    // When the section has no filled line, last equals *header and the range is empty.
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(*header + 1),
                 lines_.begin() + static_cast<std::ptrdiff_t>(last + 1));
    std::size_t at = *header + 1;
    for (const std::string& line : lines) Insert(at++, line);
}

std::optional<std::size_t> IniLines::FindSection(std::string_view name, std::size_t from) const {
    // Only the asked name is trimmed; the name between the brackets is compared as it stands.
    const std::string_view asked = TrimmedBlanks(name);
    for (std::size_t i = from; i < lines_.size(); ++i)
        if (const std::optional<std::string_view> section = SectionOf(lines_[i]); section && SameName(*section, asked))
            return i;
    return std::nullopt;
}

std::size_t IniLines::SectionEnd(std::size_t header) const {
    std::size_t end = header + 1;
    while (end < lines_.size() && !SectionOf(lines_[end])) ++end;
    return end;
}

std::size_t IniLines::LastFilled(std::size_t header, std::size_t end) const {
    std::size_t last = header;
    for (std::size_t i = header + 1; i < end; ++i)
        if (!TrimmedBlanks(Content(lines_[i])).empty()) last = i;
    return last;
}

void IniLines::EraseFilled(std::size_t header, std::size_t end) {
    const std::size_t last = LastFilled(header, end);
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(header + 1),
                 lines_.begin() + static_cast<std::ptrdiff_t>(last + 1));
}

void IniLines::Insert(std::size_t at, const std::string& content) {
    // Without this a new line would run on in a last line that lacks its end. Testing at > 0 first
    // keeps at - 1 from wrapping in an empty file.
    if (at > 0 && !lines_[at - 1].ends_with('\n')) lines_[at - 1] += "\r\n";
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), content + "\r\n");
}

}  // namespace gw
