#include "catalogue/Localization.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <optional>

#include "catalogue/TextOps.h"
#include "platform/FileSystem.h"
#include "settings/Settings.h"

namespace {

// Finds the key ignoring letter case the way ContainsText does (both sides upper-cased
// by the code page's rules), but over a whole file at once and without copying it.
class KeyMatcher {
public:
    explicit KeyMatcher(const std::string& key) : key_(key) {
        CPINFO info{};
        singleByte_ = GetCPInfo(CP_ACP, &info) && info.MaxCharSize == 1;
        if (singleByte_) {
            // In a single-byte code page every byte is upper-cased on its own.
            std::array<char, 255> bytes;
            for (int b = 1; b < 256; ++b) bytes[b - 1] = static_cast<char>(b);
            CharUpperBuffA(bytes.data(), static_cast<DWORD>(bytes.size()));
            upper_[0] = 0;
            for (int b = 1; b < 256; ++b) upper_[b] = static_cast<unsigned char>(bytes[b - 1]);
        } else {
            upperKey_ = key;
            if (!upperKey_.empty()) CharUpperBuffA(upperKey_.data(), static_cast<DWORD>(upperKey_.size()));
        }
        // No line holds a line end, so a key with one matches no line.
        never_ = key.find_first_of("\r\n") != std::string::npos;
    }

    // Offset of the first match in `text`, or nothing.
    std::optional<std::size_t> Find(const std::string& text) const {
        if (never_ || text.empty()) return std::nullopt;
        if (!singleByte_) {
            std::string upper = text;
            CharUpperBuffA(upper.data(), static_cast<DWORD>(upper.size()));
            std::size_t at = upper.find(upperKey_);
            return at == std::string::npos ? std::nullopt : std::optional(at);
        }
        auto hash = [this](char c) { return std::hash<unsigned char>{}(upper_[static_cast<unsigned char>(c)]); };
        auto same = [this](char a, char b) {
            return upper_[static_cast<unsigned char>(a)] == upper_[static_cast<unsigned char>(b)];
        };
        auto found = std::search(text.begin(), text.end(),
                                 std::boyer_moore_horspool_searcher(key_.begin(), key_.end(), hash, same));
        if (found == text.end() && !key_.empty()) return std::nullopt;
        return static_cast<std::size_t>(found - text.begin());
    }

private:
    const std::string& key_;
    bool singleByte_ = false;
    bool never_ = false;
    std::array<unsigned char, 256> upper_{};
    std::string upperKey_;
};

// The number of UTF-16 units of a file's text: an odd last byte and everything from
// the first NUL unit on are not part of it.
std::size_t WideLength(const std::string& bytes) {
    std::size_t units = bytes.size() / 2;
    const char* data = bytes.data();
    std::size_t end = 0;
    while (end < units && (data[2 * end] != 0 || data[2 * end + 1] != 0)) ++end;
    return end;
}

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }
bool IsLineEndUnit(wchar_t c) { return c == L'\r' || c == L'\n'; }

// The whole text in the ANSI code page. Each character converts on its own and line
// ends stay line ends, so its lines are the converted lines of the file.
std::optional<std::string> ConvertWhole(const std::string& bytes, std::size_t units) {
    if (units == 0) return std::string();
    std::string out(2 * units, '\0');
    // The system reads the bytes as UTF-16; a string's buffer is aligned for that.
    int length = WideCharToMultiByte(CP_ACP, 0, reinterpret_cast<const wchar_t*>(bytes.data()),
                                     static_cast<int>(units), out.data(), static_cast<int>(out.size()), nullptr,
                                     nullptr);
    if (length <= 0) return std::nullopt;
    out.resize(static_cast<std::size_t>(length));
    return out;
}

std::optional<std::string> FindInText(const std::string& text, const std::string& key, const KeyMatcher& matcher) {
    std::optional<std::size_t> at = matcher.Find(text);
    if (!at) return std::nullopt;
    std::size_t begin = *at;
    while (begin > 0 && !IsLineEnd(text[begin - 1])) --begin;
    std::size_t end = *at;
    while (end < text.size() && !IsLineEnd(text[end])) ++end;
    return Trim(RemoveAll(text.substr(begin, end - begin), key));
}

// Line by line, for a text the whole-text conversion refused.
std::optional<std::string> FindInLines(std::wstring_view text, const std::string& key, const KeyMatcher& matcher) {
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = start;
        while (end < text.size() && !IsLineEndUnit(text[end])) ++end;
        std::string line = WideToAnsi(text.substr(start, end - start));
        if (matcher.Find(line) || (key.empty())) return Trim(RemoveAll(line, key));
        if (end < text.size() && text[end] == L'\r' && end + 1 < text.size() && text[end + 1] == L'\n') ++end;
        start = end + 1;
    }
    return std::nullopt;
}

}  // namespace

std::string WideToAnsi(std::wstring_view line) {
    if (line.empty()) return std::string();
    // Twice the units is enough for any single- or double-byte code page.
    std::string out(2 * line.size(), '\0');
    int length = WideCharToMultiByte(CP_ACP, 0, line.data(), static_cast<int>(line.size()), out.data(),
                                     static_cast<int>(out.size()), nullptr, nullptr);
    if (length <= 0) return std::string();
    out.resize(static_cast<std::size_t>(length));
    return out;
}

std::string FindLocalizedText(const std::string& folder, const std::string& key) {
    std::optional<std::vector<gw::FolderEntry>> entries = gw::ListFolder(folder + "\\*.*");
    if (!entries) return std::string();
    const KeyMatcher matcher(key);
    for (const gw::FolderEntry& entry : *entries) {
        if (entry.Name == "." || entry.Name == "..") continue;
        // Hidden files and sub-folders are read too: a sub-folder raises the open error.
        const std::string bytes = gw::ReadFileBytes(folder + "\\" + entry.Name);
        const std::size_t units = WideLength(bytes);
        std::optional<std::string> found;
        if (std::optional<std::string> ansi = ConvertWhole(bytes, units)) {
            found = FindInText(*ansi, key, matcher);
        } else {
            std::wstring text(units, L'\0');
            std::memcpy(text.data(), bytes.data(), 2 * units);
            found = FindInLines(text, key, matcher);
        }
        if (found) return *found;
    }
    return std::string();
}

std::string LookupLocalizedText(const std::string& folder, const std::string& key) {
    if (!GetSettings().SearchInsideUTXT) return key;
    return FindLocalizedText(folder, key);
}
