#include "system/IniFile.h"

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <cwchar>
#include <optional>
#include <stdexcept>

#include "system/Error.h"
#include "system/FileSystem.h"
#include "system/TextConversion.h"
#include "system/UniqueHandle.h"

namespace gw {

namespace {
constexpr DWORD kBufferSize = 2048;

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The file's text as the profile functions read it: UTF-16 (little or big endian) or
// UTF-8 after a byte-order mark, else the ANSI code page. The text of a file with a mark
// is kept as UTF-8 while it is edited; the launcher's own texts, in the ANSI code page,
// are converted to it.
struct IniText {
    enum class Encoding { Ansi, Utf8, Utf16Le, Utf16Be };
    Encoding Kind = Encoding::Ansi;
    std::string Text;

    static IniText FromBytes(const std::string& bytes) {
        auto marked = [&bytes](std::string_view mark) { return bytes.starts_with(mark); };
        if (marked("\xFF\xFE") || marked("\xFE\xFF")) {
            const bool little = marked("\xFF\xFE");
            std::wstring wide;
            for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
                const auto first = static_cast<unsigned char>(bytes[i]),
                           second = static_cast<unsigned char>(bytes[i + 1]);
                wide += static_cast<wchar_t>(little ? first | (second << 8) : (first << 8) | second);
            }
            return {little ? Encoding::Utf16Le : Encoding::Utf16Be, EncodeText(wide, CP_UTF8)};
        }
        if (marked("\xEF\xBB\xBF")) return {Encoding::Utf8, bytes.substr(3)};
        return {Encoding::Ansi, bytes};
    }

    [[nodiscard]] std::string FromAnsi(const std::string& ansi) const {
        return Kind == Encoding::Ansi ? ansi : EncodeText(DecodeText(ansi), CP_UTF8);
    }

    [[nodiscard]] std::string ToBytes() const {
        switch (Kind) {
            case Encoding::Ansi:
                return Text;
            case Encoding::Utf8:
                return "\xEF\xBB\xBF" + Text;
            default: {
                const bool little = Kind == Encoding::Utf16Le;
                std::string bytes = little ? "\xFF\xFE" : "\xFE\xFF";
                for (const wchar_t c : DecodeText(Text, CP_UTF8)) {
                    const char low = static_cast<char>(c & 0xFF), high = static_cast<char>((c >> 8) & 0xFF);
                    bytes += little ? low : high;
                    bytes += little ? high : low;
                }
                return bytes;
            }
        }
    }
};

// What the profile functions count as a blank around names and values.
bool IsProfileBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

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

// The lines of an INI file, each with its own line end, edited as the profile
// functions would edit them: the first section of a name is the one read and written,
// a key's line is replaced where it stands, a new key follows the section's last line
// and a new section goes to the file's end. Every other line keeps its bytes.
class IniLines {
public:
    explicit IniLines(std::string_view text) {
        while (!text.empty()) {
            const std::size_t end = text.find('\n');
            const std::size_t length = end == std::string_view::npos ? text.size() : end + 1;
            lines_.emplace_back(text.substr(0, length));
            text.remove_prefix(length);
        }
    }

    [[nodiscard]] std::string Joined() const {
        std::string text;
        for (const std::string& line : lines_) text += line;
        return text;
    }

    void SetValue(const std::string& section, const std::string& key, const std::string& value) {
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
                lines_[i] = std::string(*kept) + "=" + value + LineEnd(lines_[i]);
                return;
            }
        }
        Insert(LastFilled(*header, end) + 1, name + "=" + value);
    }

    void DeleteKey(const std::string& section, const std::string& key) {
        const std::string_view name = TrimmedBlanks(key);
        const std::optional<std::size_t> header = FindSection(section);
        if (!header) return;
        const std::size_t end = SectionEnd(*header);
        for (std::size_t i = *header + 1; i < end; ++i) {
            if (const std::optional<std::string_view> kept = KeyOf(lines_[i]); kept && SameName(*kept, name)) {
                lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
        }
    }

    // The section's lines (comments among them) give way to `lines`; a later section of
    // the same name loses its lines too, as the profile functions read only the first.
    // Blank lines after the section stay. A missing section is added, unless `lines`
    // is empty.
    void ReplaceSection(const std::string& section, const std::vector<std::string>& lines) {
        std::optional<std::size_t> header = FindSection(section);
        if (!header) {
            if (lines.empty()) return;
            Append("[" + section + "]");
            for (const std::string& line : lines) Append(line);
            return;
        }
        for (std::optional<std::size_t> later = FindSection(section, SectionEnd(*header)); later;
             later = FindSection(section, SectionEnd(*later)))
            EraseFilled(*later, SectionEnd(*later));
        const std::size_t end = SectionEnd(*header);
        const std::size_t last = LastFilled(*header, end);
        lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(*header + 1),
                     lines_.begin() + static_cast<std::ptrdiff_t>(last + 1));
        std::size_t at = *header + 1;
        for (const std::string& line : lines) Insert(at++, line);
    }

private:
    static std::string_view Content(std::string_view line) {
        if (line.ends_with('\n')) line.remove_suffix(1);
        if (line.ends_with('\r')) line.remove_suffix(1);
        return line;
    }
    static std::string LineEnd(std::string_view line) { return std::string(line.substr(Content(line).size())); }

    // The name of a section's header line, as it stands between "[" and the last "]".
    static std::optional<std::string_view> SectionOf(std::string_view line) {
        const std::string_view content = TrimmedBlanks(Content(line));
        const std::size_t close = content.rfind(']');
        if (!content.starts_with('[') || close == std::string_view::npos) return std::nullopt;
        return content.substr(1, close - 1);
    }
    // The key of a line in a section: what stands before its first "=", blanks trimmed.
    static std::optional<std::string_view> KeyOf(std::string_view line) {
        const std::string_view content = TrimmedBlanks(Content(line));
        if (content.empty() || SectionOf(line)) return std::nullopt;
        return TrimmedBlanks(content.substr(0, content.find('=')));
    }

    [[nodiscard]] std::optional<std::size_t> FindSection(std::string_view name, std::size_t from = 0) const {
        const std::string_view asked = TrimmedBlanks(name);
        for (std::size_t i = from; i < lines_.size(); ++i)
            if (const std::optional<std::string_view> section = SectionOf(lines_[i]);
                section && SameName(*section, asked))
                return i;
        return std::nullopt;
    }
    [[nodiscard]] std::size_t SectionEnd(std::size_t header) const {
        std::size_t end = header + 1;
        while (end < lines_.size() && !SectionOf(lines_[end])) ++end;
        return end;
    }
    // The last line of the section that is not blank; the header when all are.
    [[nodiscard]] std::size_t LastFilled(std::size_t header, std::size_t end) const {
        std::size_t last = header;
        for (std::size_t i = header + 1; i < end; ++i)
            if (!TrimmedBlanks(Content(lines_[i])).empty()) last = i;
        return last;
    }
    void EraseFilled(std::size_t header, std::size_t end) {
        const std::size_t last = LastFilled(header, end);
        lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(header + 1),
                     lines_.begin() + static_cast<std::ptrdiff_t>(last + 1));
    }

    // A line of its own before line `at`; the line before it gets a line end first.
    void Insert(std::size_t at, const std::string& content) {
        if (at > 0 && !lines_[at - 1].ends_with('\n')) lines_[at - 1] += "\r\n";
        lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), content + "\r\n");
    }
    void Append(const std::string& content) { Insert(lines_.size(), content); }

    std::vector<std::string> lines_;
};

// The file's bytes; nothing when there is no file. Raises a std::runtime_error when
// something else stands there (a folder) or the file cannot be read.
std::optional<std::string> ReadIniBytes(const std::wstring& path) {
    UniqueFile file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        const DWORD code = GetLastError();
        if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) return std::nullopt;
        throw std::runtime_error("cannot read");
    }
    std::string bytes;
    char buffer[16384];
    for (;;) {
        DWORD read = 0;
        if (!ReadFile(file.get(), buffer, sizeof buffer, &read, nullptr)) throw std::runtime_error("cannot read");
        if (read == 0) return bytes;
        bytes.append(buffer, read);
    }
}
}  // namespace

bool ParseProfileInteger(const std::string& text, int& value) {
    if (text.size() >= 3 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        if (text.size() > 10) return false;
        std::uint32_t number = 0;
        for (std::size_t i = 2; i < text.size(); ++i) {
            int digit = HexDigit(text[i]);
            if (digit < 0) return false;
            number = (number << 4) | static_cast<std::uint32_t>(digit);
        }
        value = static_cast<int>(number);
        return true;
    }
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    if (i == text.size()) return false;
    std::int64_t number = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        number = number * 10 + (text[i] - '0');
        if (number > std::int64_t{INT32_MAX} + 1) return false;
    }
    if (negative) number = -number;
    if (number > INT32_MAX) return false;
    value = static_cast<int>(number);
    return true;
}

bool ReadsBackUnchanged(std::string_view value) {
    if (value.empty()) return true;
    if (value.find_first_of(std::string_view("\0\r\n", 3)) != std::string_view::npos) return false;
    const std::wstring wide = DecodeText(value);
    if (wide.empty() || EncodeText(wide) != value) return false;
    // What the reading side trims or strips, judged on characters as it does.
    auto keptAtEnd = [](wchar_t c) {
        WORD type = 0;
        GetStringTypeW(CT_CTYPE1, &c, 1, &type);
        return c > L' ' && c != L'"' && c != L'\'' && (type & (C1_SPACE | C1_BLANK)) == 0;
    };
    return keptAtEnd(wide.front()) && keptAtEnd(wide.back());
}

std::string IniFile::ReadString(const std::string& section, const std::string& key, const std::string& def) const {
    char buffer[kBufferSize];
    DWORD length = GetPrivateProfileStringA(section.c_str(), key.c_str(), def.c_str(), buffer, kBufferSize,
                                            path_.c_str());
    return std::string(buffer, length);
}

int IniFile::ReadInteger(const std::string& section, const std::string& key, int def) const {
    int value = 0;
    return ParseProfileInteger(ReadString(section, key, ""), value) ? value : def;
}

bool IniFile::ReadBool(const std::string& section, const std::string& key, bool def) const {
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

std::vector<std::string> IniFile::ReadKeys(const std::string& section) const {
    // The names come as one block, each ended by a NUL; a block that fills the buffer
    // may have been cut, so it is read again with a larger one.
    std::string block(kBufferSize, '\0');
    DWORD length = 0;
    for (;;) {
        length = GetPrivateProfileStringA(section.c_str(), nullptr, "", block.data(), static_cast<DWORD>(block.size()),
                                          path_.c_str());
        if (length + 2 < block.size() || block.size() >= (1u << 26)) break;
        block.resize(block.size() * 4);
    }
    std::vector<std::string> keys;
    std::size_t start = 0;
    while (start < length) {
        std::size_t end = block.find('\0', start);
        if (end == std::string::npos || end > length) end = length;
        if (end > start) keys.push_back(block.substr(start, end - start));
        start = end + 1;
    }
    return keys;
}

std::vector<std::string> IniFile::ReadSection(const std::string& section) const {
    // As with the key names: a block that fills the buffer may have been cut.
    std::string block(kBufferSize, '\0');
    DWORD length = 0;
    for (;;) {
        length = GetPrivateProfileSectionA(section.c_str(), block.data(), static_cast<DWORD>(block.size()),
                                           path_.c_str());
        if (length + 2 < block.size() || block.size() >= (1u << 26)) break;
        block.resize(block.size() * 4);
    }
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < length) {
        std::size_t end = block.find('\0', start);
        if (end == std::string::npos || end > length) end = length;
        if (end > start) lines.push_back(block.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

template <typename Edit>
void IniFile::Rewrite(const Edit& edit) {
    const std::wstring path = DecodeText(path_);
    std::optional<std::string> bytes;
    try {
        bytes = ReadIniBytes(path);
    } catch (const std::runtime_error&) {
        throw Error(FormatMessageText("Unable to write to %s", {path_}));
    }
    IniText text = IniText::FromBytes(bytes.value_or(std::string()));
    IniLines lines(text.Text);
    edit(lines, text);
    text.Text = lines.Joined();
    const std::string written = text.ToBytes();
    if (bytes && written == *bytes) return;
    if (ReplaceFileWhole(path, written) != ERROR_SUCCESS)
        throw Error(FormatMessageText("Unable to write to %s", {path_}));
    // The system may keep the file in a cache: the all-empty call lets it go, so the next
    // read reads the new file.
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, path_.c_str());
}

void IniFile::WriteSection(const std::string& section, const std::vector<std::string>& lines) {
    Rewrite([&](IniLines& file, const IniText& text) {
        std::vector<std::string> converted;
        converted.reserve(lines.size());
        for (const std::string& line : lines) converted.push_back(text.FromAnsi(line));
        file.ReplaceSection(text.FromAnsi(section), converted);
    });
}

void IniFile::DeleteKey(const std::string& section, const std::string& key) {
    Rewrite([&](IniLines& file, const IniText& text) { file.DeleteKey(text.FromAnsi(section), text.FromAnsi(key)); });
}

void IniFile::WriteString(const std::string& section, const std::string& key, const std::string& value) {
    WriteStrings({{section, key, value}});
}

void IniFile::WriteStrings(const std::vector<IniValue>& values) {
    Rewrite([&](IniLines& file, const IniText& text) {
        for (const IniValue& value : values)
            file.SetValue(text.FromAnsi(value.Section), text.FromAnsi(value.Key), text.FromAnsi(value.Value));
    });
}

void IniFile::WriteInteger(const std::string& section, const std::string& key, int value) {
    WriteString(section, key, std::to_string(value));
}

void IniFile::WriteBool(const std::string& section, const std::string& key, bool value) {
    WriteString(section, key, value ? "1" : "0");
}

}  // namespace gw
