#include "catalogue/Localization.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>

#include "platform/FileSystem.h"
#include "text/TextOps.h"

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
            for (char c : key) foldedKey_.push_back(upper_[static_cast<unsigned char>(c)]);
            skip_.fill(key.empty() ? 1 : key.size());
            for (std::size_t i = 0; i + 1 < key.size(); ++i) skip_[foldedKey_[i]] = key.size() - 1 - i;
            PrepareUnitSearch(key, static_cast<unsigned char>(info.DefaultChar[0]));
        } else {
            upperKey_ = key;
            if (!upperKey_.empty()) CharUpperBuffA(upperKey_.data(), static_cast<DWORD>(upperKey_.size()));
        }
        // No line holds a line end, so a key with one matches no line.
        never_ = key.find_first_of("\r\n") != std::string::npos;
    }

    // Whether FindUnits may be used for this key.
    [[nodiscard]] bool SearchesUnits() const { return !unitFold_.empty(); }

    // Offset of the first match in the first `units` UTF-16 units of `bytes`, which
    // hold no NUL, as Find would give it in their conversion.
    std::optional<std::size_t> FindUnits(const std::string& bytes, std::size_t units) const {
        const std::size_t m = key_.size();
        if (units < m) return std::nullopt;
        const unsigned char last = foldedKey_[m - 1];
        auto fold = [&](std::size_t i) {
            std::uint16_t unit;
            std::memcpy(&unit, bytes.data() + 2 * i, 2);
            return static_cast<unsigned char>(unitFold_[unit]);
        };
        for (std::size_t pos = 0; pos + m <= units; pos += skip_[fold(pos + m - 1)]) {
            if (fold(pos + m - 1) != last) continue;
            std::size_t i = 0;
            while (i + 1 < m && fold(pos + i) == foldedKey_[i]) ++i;
            if (i + 1 == m) return pos;
        }
        return std::nullopt;
    }

    // Offset of the first match in `text`, or nothing.
    std::optional<std::size_t> Find(const std::string& text) const {
        if (never_ || text.empty()) return std::nullopt;
        if (!singleByte_) {
            std::string upper = text;
            CharUpperBuffA(upper.data(), static_cast<DWORD>(upper.size()));
            std::size_t at = FindText(upper, upperKey_);
            return at == std::string_view::npos ? std::nullopt : std::optional(at);
        }
        // Horspool's search over upper-cased bytes: the skip table is indexed by the
        // upper-case form of the text's byte under the key's last position.
        const std::size_t m = key_.size();
        if (m == 0) return 0;
        if (text.size() < m) return std::nullopt;
        const unsigned char* t = reinterpret_cast<const unsigned char*>(text.data());
        const unsigned char last = foldedKey_[m - 1];
        for (std::size_t pos = 0; pos + m <= text.size(); pos += skip_[upper_[t[pos + m - 1]]]) {
            if (upper_[t[pos + m - 1]] != last) continue;
            std::size_t i = 0;
            while (i + 1 < m && upper_[t[pos + i]] == foldedKey_[i]) ++i;
            if (i + 1 == m) return pos;
        }
        return std::nullopt;
    }

private:
    // In a single-byte code page every UTF-16 unit but a surrogate converts to one byte
    // of its own, so the key can be searched in the file's text without converting it:
    // a table gives each unit's upper-cased byte. Surrogates convert to the code page's
    // default character (alone, or one for a pair), so a key holding that character,
    // or a NUL or line end, is searched in converted text instead.
    void PrepareUnitSearch(const std::string& key, unsigned char defaultChar) {
        if (key.empty()) return;
        for (char c : key) {
            unsigned char b = static_cast<unsigned char>(c);
            if (b == 0 || b == '\r' || b == '\n' || upper_[b] == upper_[defaultChar]) return;
        }
        std::string ansi(0x10000, static_cast<char>(defaultChar));
        // Small pieces on the stack: large buffers are slow to get. The surrogates are
        // left out, and each call converts unit for unit.
        constexpr int kPiece = 2048;
        wchar_t units[kPiece];
        for (int first = 0; first < 0x10000; first += kPiece) {
            if (first >= 0xD800 && first < 0xE000) continue;
            for (int i = 0; i < kPiece; ++i) units[i] = static_cast<wchar_t>(first + i);
            if (WideCharToMultiByte(CP_ACP, 0, units, kPiece, ansi.data() + first, kPiece, nullptr, nullptr) != kPiece)
                return;
        }
        for (char& c : ansi) c = static_cast<char>(upper_[static_cast<unsigned char>(c)]);
        unitFold_ = std::move(ansi);
    }

    const std::string& key_;
    bool singleByte_ = false;
    bool never_ = false;
    std::array<unsigned char, 256> upper_{};
    std::basic_string<unsigned char> foldedKey_;
    std::array<std::size_t, 256> skip_{};
    std::string upperKey_;
    std::string unitFold_;  // empty: no search in UTF-16 units
};

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }
bool IsLineEndUnit(wchar_t c) { return c == L'\r' || c == L'\n'; }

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

// A file is read a part at a time into a buffer of this size (larger only for a line
// that does not fit), and each part is converted and searched up to its last line end.
// Small buffers are cheap to get and stay in the processor's cache; one the size of a
// whole localization file costs more to allocate than converting the file does.
constexpr std::size_t kPartBytes = 64 * 1024;

wchar_t UnitAt(const std::string& bytes, std::size_t i) {
    std::uint16_t unit;
    std::memcpy(&unit, bytes.data() + 2 * i, 2);
    return static_cast<wchar_t>(unit);
}

// The offset of the first NUL unit among the first `units` of `bytes`, else `units`.
std::size_t FirstNul(const std::string& bytes, std::size_t units) {
    std::size_t i = 0;
    // Blocks without an early exit, which the compiler turns into vector code.
    for (; i + 64 <= units; i += 64) {
        bool any = false;
        for (std::size_t j = 0; j < 64; ++j) any |= UnitAt(bytes, i + j) == 0;
        if (any) break;
    }
    for (; i < units; ++i)
        if (UnitAt(bytes, i) == 0) return i;
    return units;
}

// Searches `units` UTF-16 units at the start of `bytes`, which hold whole lines. Sets
// `textEnds` when they hold a NUL. Each character converts on its own (a NUL to a zero
// byte) and line ends stay line ends, so the lines of the converted text are the
// converted lines.
std::optional<std::string> SearchPart(const std::string& bytes, std::size_t units, const std::string& key,
                                      const KeyMatcher& matcher, std::string& ansi, bool& textEnds) {
    if (matcher.SearchesUnits()) {
        const std::size_t nul = FirstNul(bytes, units);
        textEnds = nul < units;
        std::optional<std::size_t> at = matcher.FindUnits(bytes, nul);
        if (!at) return std::nullopt;
        std::size_t begin = *at;
        while (begin > 0 && !IsLineEndUnit(UnitAt(bytes, begin - 1))) --begin;
        std::size_t end = *at;
        while (end < nul && !IsLineEndUnit(UnitAt(bytes, end))) ++end;
        std::wstring line(end - begin, L'\0');
        std::memcpy(line.data(), bytes.data() + 2 * begin, 2 * line.size());
        return Trim(RemoveAll(WideToAnsi(line), key));
    }
    ansi.resize(2 * units);
    // The system reads the bytes as UTF-16; a string's buffer is aligned for that.
    int length = WideCharToMultiByte(CP_ACP, 0, reinterpret_cast<const wchar_t*>(bytes.data()),
                                     static_cast<int>(units), ansi.data(), static_cast<int>(ansi.size()), nullptr,
                                     nullptr);
    if (length > 0) {
        ansi.resize(static_cast<std::size_t>(length));
        std::size_t nul = ansi.find('\0');
        textEnds = nul != std::string::npos;
        if (textEnds) ansi.resize(nul);
        return FindInText(ansi, key, matcher);
    }
    // The part would not convert whole: line by line, as the lines are defined.
    std::wstring part(units, L'\0');
    std::memcpy(part.data(), bytes.data(), 2 * units);
    std::size_t nul = part.find(L'\0');
    textEnds = nul != std::wstring::npos;
    return FindInLines(std::wstring_view(part).substr(0, nul), key, matcher);
}

// Searches one file read as UTF-16LE: an odd last byte ignored, the text ending at the
// first NUL. `buffer` and `ansi` are reused from file to file.
std::optional<std::string> SearchFile(const std::string& path, const std::string& key, const KeyMatcher& matcher,
                                      std::string& buffer, std::string& ansi) {
    gw::FileReader file(path);
    std::size_t filled = 0;  // bytes in the buffer not searched yet, from its start
    for (;;) {
        if (filled == buffer.size()) buffer.resize(std::max(kPartBytes, 2 * buffer.size()));
        const std::size_t read = file.Read(buffer.data() + filled, buffer.size() - filled);
        filled += read;
        const bool atEnd = read == 0;
        std::size_t units = filled / 2;
        if (!atEnd) {
            // Only whole lines now; the rest waits for the next part.
            while (units > 0 && !IsLineEndUnit(UnitAt(buffer, units - 1))) --units;
            if (units == 0) continue;
        }
        bool textEnds = false;
        if (units > 0) {
            if (std::optional<std::string> found = SearchPart(buffer, units, key, matcher, ansi, textEnds))
                return found;
        }
        if (atEnd || textEnds) return std::nullopt;
        std::memmove(buffer.data(), buffer.data() + 2 * units, filled - 2 * units);
        filled -= 2 * units;
    }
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
    std::string buffer;
    std::string ansi;
    for (const gw::FolderEntry& entry : *entries) {
        if (entry.Name == "." || entry.Name == "..") continue;
        // Hidden files and sub-folders are read too: a sub-folder raises the open error.
        if (std::optional<std::string> found = SearchFile(folder + "\\" + entry.Name, key, matcher, buffer, ansi))
            return *found;
    }
    return std::string();
}

std::string LookupLocalizedText(const std::string& folder, const std::string& key, bool searchInsideUtxt) {
    if (!searchInsideUtxt) return key;
    return FindLocalizedText(folder, key);
}
