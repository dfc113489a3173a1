#include "system/IniFile.h"

#include <windows.h>

#include <cstdint>
#include <cwchar>

#include "system/Error.h"
#include "system/TextConversion.h"

namespace gw {

namespace {
constexpr DWORD kBufferSize = 2048;

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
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

void IniFile::WriteSection(const std::string& section, const std::vector<std::string>& lines) {
    std::string block;
    for (const std::string& line : lines) {
        block += line;
        block += '\0';
    }
    block += '\0';
    if (lines.empty()) block += '\0';
    if (!WritePrivateProfileSectionA(section.c_str(), block.data(), path_.c_str()))
        throw Error(FormatMessageText("Unable to write to %s", {path_}));
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, path_.c_str());
}

void IniFile::DeleteKey(const std::string& section, const std::string& key) {
    if (!WritePrivateProfileStringA(section.c_str(), key.c_str(), nullptr, path_.c_str()))
        throw Error(FormatMessageText("Unable to write to %s", {path_}));
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, path_.c_str());
}

void IniFile::WriteString(const std::string& section, const std::string& key, const std::string& value) {
    if (!WritePrivateProfileStringA(section.c_str(), key.c_str(), value.c_str(), path_.c_str()))
        throw Error(FormatMessageText("Unable to write to %s", {path_}));
    // The system may keep the file in a cache; the all-empty call writes it out now.
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, path_.c_str());
}

void IniFile::WriteInteger(const std::string& section, const std::string& key, int value) {
    WriteString(section, key, std::to_string(value));
}

void IniFile::WriteBool(const std::string& section, const std::string& key, bool value) {
    WriteString(section, key, value ? "1" : "0");
}

}  // namespace gw
