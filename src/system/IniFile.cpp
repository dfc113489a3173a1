#include "system/IniFile.h"

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <cwchar>
#include <optional>
#include <stdexcept>

#include "system/Error.h"
#include "system/FileSystem.h"
#include "system/IniLines.h"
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

// The strings of a block that `read` (a profile function given a buffer and its size,
// giving the length it filled) fills, each ended by a NUL; empty ones are skipped. A
// block that fills the buffer may have been cut, so it is read again with a larger one.
template <typename Read>
std::vector<std::string> ReadBlock(const Read& read) {
    std::string block(kBufferSize, '\0');
    DWORD length = 0;
    for (;;) {
        length = read(block.data(), static_cast<DWORD>(block.size()));
        if (length + 2 < block.size() || block.size() >= (1u << 26)) break;
        block.resize(block.size() * 4);
    }
    std::vector<std::string> strings;
    std::size_t start = 0;
    while (start < length) {
        std::size_t end = block.find('\0', start);
        if (end == std::string::npos || end > length) end = length;
        if (end > start) strings.push_back(block.substr(start, end - start));
        start = end + 1;
    }
    return strings;
}
}  // namespace

bool ParseProfileInteger(const std::string& text, int& value) {
    // A bare "0x" is too short for this branch and fails in the decimal one at the "x".
    if (text.size() >= 3 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        // Ten characters are the prefix and eight digits, so the shifts below never push a bit
        // out. "0xFFFFFFFF" gives -1.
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
    // Catches both an empty text and a sign with nothing after it.
    if (i == text.size()) return false;
    std::int64_t number = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        number = number * 10 + (text[i] - '0');
        // One more than INT32_MAX is let through because "-2147483648" needs it; without the minus
        // the check after the loop refuses it. Stopping here also keeps a long row of digits from
        // overflowing the 64-bit number.
        if (number > std::int64_t{INT32_MAX} + 1) return false;
    }
    if (negative) number = -number;
    if (number > INT32_MAX) return false;
    value = static_cast<int>(number);
    return true;
}

bool ReadsBackUnchanged(std::string_view value) {
    if (value.empty()) return true;
    // The explicit length 3 is needed: taken as a plain C string, the set would end at its leading
    // NUL and be empty.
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
    // A missing key reads as an empty text, which does not parse, so it ends up at `def` just as a
    // malformed value does.
    return ParseProfileInteger(ReadString(section, key, ""), value) ? value : def;
}

bool IniFile::ReadBool(const std::string& section, const std::string& key, bool def) const {
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

std::vector<std::string> IniFile::ReadKeys(const std::string& section) const {
    return ReadBlock([&](char* buffer, DWORD size) {
        return GetPrivateProfileStringA(section.c_str(), nullptr, "", buffer, size, path_.c_str());
    });
}

std::vector<std::string> IniFile::ReadSection(const std::string& section) const {
    return ReadBlock([&](char* buffer, DWORD size) {
        return GetPrivateProfileSectionA(section.c_str(), buffer, size, path_.c_str());
    });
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
    // Must stay a number: ReadBool parses an integer, so a word such as "true" would read back as
    // the default.
    WriteString(section, key, value ? "1" : "0");
}

}  // namespace gw
