#include "catalogue/Localization.h"

#include <windows.h>
#include <emmintrin.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "system/FileSystem.h"
#include "system/TextConversion.h"
#include "text/TextOps.h"

namespace {

// How the system's ANSI code page folds letter case, made once for all the keys of a
// search. In a single-byte code page every byte is upper-cased on its own, and every
// UTF-16 unit but a surrogate converts to one byte of its own, so a table gives each
// unit's upper-cased byte and keys can be searched in a file's text without
// converting it. Surrogates convert to the code page's default character (alone, or
// one for a pair), so a key holding that character is searched in converted text.
class CaseFolding {
public:
    CaseFolding() {
        CPINFO info{};
        singleByte_ = GetCPInfo(CP_ACP, &info) && info.MaxCharSize == 1;
        if (!singleByte_) return;
        std::array<char, 255> bytes;
        for (int b = 1; b < 256; ++b) bytes[b - 1] = static_cast<char>(b);
        CharUpperBuffA(bytes.data(), static_cast<DWORD>(bytes.size()));
        upper_[0] = 0;
        for (int b = 1; b < 256; ++b) upper_[b] = static_cast<unsigned char>(bytes[b - 1]);
        defaultChar_ = static_cast<unsigned char>(info.DefaultChar[0]);
    }

    [[nodiscard]] bool SingleByte() const { return singleByte_; }
    [[nodiscard]] unsigned char Upper(unsigned char b) const { return upper_[b]; }
    [[nodiscard]] unsigned char DefaultChar() const { return defaultChar_; }
    [[nodiscard]] const unsigned char* Upper() const { return upper_.data(); }

    // The upper-cased byte of every UTF-16 unit, made on first use; empty when the
    // conversion refused a unit.
    const std::string& UnitFold() const {
        if (!unitFoldMade_) {
            unitFoldMade_ = true;
            MakeUnitFold();
        }
        return unitFold_;
    }

    // The units whose upper-cased byte is `b`, as the narrowed text (below) shows
    // them: the bytes below 128 one by one when there are at most two, and whether any
    // unit from 128 up gives `b` (both letter cases, and the characters the conversion
    // replaces by their nearest ANSI letter, may give one byte). UnitFold() must be made.
    struct UnitSet {
        int exactCount = 0;
        std::array<unsigned char, 2> exact{};
        bool tooMany = false;  // more than two below 128: the set is not narrowed
        bool wide = false;
    };
    UnitSet UnitsFoldingTo(unsigned char b) const {
        UnitSet set;
        for (std::size_t u = 1; u < 0x80; ++u) {
            if (static_cast<unsigned char>(unitFold_[u]) != b) continue;
            if (set.exactCount == 2)
                set.tooMany = true;
            else
                set.exact[set.exactCount++] = static_cast<unsigned char>(u);
        }
        // Sixteen units at a time: most bytes come from few units.
        const __m128i wanted = _mm_set1_epi8(static_cast<char>(b));
        for (std::size_t u = 0x80; u < unitFold_.size() && !set.wide; u += 16) {
            const __m128i folded = _mm_loadu_si128(reinterpret_cast<const __m128i*>(unitFold_.data() + u));
            set.wide = _mm_movemask_epi8(_mm_cmpeq_epi8(folded, wanted)) != 0;
        }
        return set;
    }

private:
    void MakeUnitFold() const {
        std::string ansi(0x10000, static_cast<char>(defaultChar_));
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

    bool singleByte_ = false;
    std::array<unsigned char, 256> upper_{};
    unsigned char defaultChar_ = '?';
    mutable bool unitFoldMade_ = false;
    mutable std::string unitFold_;
};

// Sixteen places of a narrowed text at a time: which of them may hold a unit of a
// UnitSet (every one that does, and some that do not, which the exact comparison after
// it turns down). The narrowed text has a byte for each unit: the unit itself below
// 256, else 255; so a byte from 128 up stands for any unit from 128 up.
class UnitFilter {
public:
    UnitFilter() = default;
    explicit UnitFilter(const CaseFolding::UnitSet& set) {
        // An unused comparison repeats the first, or matches nothing when there is none:
        // the narrowed text holds no NUL.
        const unsigned char first = set.exactCount > 0 ? set.exact[0] : 0;
        exact0_ = _mm_set1_epi8(static_cast<char>(first));
        exact1_ = _mm_set1_epi8(static_cast<char>(set.exactCount > 1 ? set.exact[1] : first));
        // A byte's top bit marks a unit from 128 up; all ones pass everything.
        extra_ = set.tooMany ? _mm_set1_epi8(-1)
                 : set.wide  ? _mm_set1_epi8(static_cast<char>(0x80))
                             : _mm_setzero_si128();
        empty_ = set.exactCount == 0 && !set.tooMany && !set.wide;
    }

    // The top bit of each byte is set where the place may hold a unit of the set.
    [[nodiscard]] __m128i Test(__m128i narrow) const {
        return _mm_or_si128(_mm_and_si128(narrow, extra_),
                            _mm_or_si128(_mm_cmpeq_epi8(narrow, exact0_), _mm_cmpeq_epi8(narrow, exact1_)));
    }

    [[nodiscard]] bool Empty() const { return empty_; }

private:
    __m128i exact0_{};
    __m128i exact1_{};
    __m128i extra_{};
    bool empty_ = true;
};

// Finds one key ignoring letter case the way ContainsText does (both sides
// upper-cased by the code page's rules), over a whole part of a file at once and
// without copying it.
class KeyMatcher {
public:
    KeyMatcher(const std::string& key, const CaseFolding& folding) : key_(key), folding_(folding) {
        if (folding.SingleByte()) {
            for (char c : key) foldedKey_.push_back(folding.Upper(static_cast<unsigned char>(c)));
            skip_.fill(key.empty() ? 1 : key.size());
            for (std::size_t i = 0; i + 1 < key.size(); ++i) skip_[foldedKey_[i]] = key.size() - 1 - i;
            searchesUnits_ = !key.empty();
            for (char c : key) {
                unsigned char b = static_cast<unsigned char>(c);
                if (b == 0 || b == '\r' || b == '\n' || folding.Upper(b) == folding.Upper(folding.DefaultChar()))
                    searchesUnits_ = false;
            }
            if (searchesUnits_) searchesUnits_ = !folding.UnitFold().empty();
            if (searchesUnits_) {
                firstFilter_ = UnitFilter(folding.UnitsFoldingTo(foldedKey_.front()));
                lastFilter_ = UnitFilter(folding.UnitsFoldingTo(foldedKey_.back()));
            }
        } else {
            upperKey_ = key;
            if (!upperKey_.empty()) CharUpperBuffA(upperKey_.data(), static_cast<DWORD>(upperKey_.size()));
        }
        // No line holds a line end, so a key with one matches no line.
        never_ = key.find_first_of("\r\n") != std::string::npos;
    }

    [[nodiscard]] const std::string& Key() const { return key_; }

    // Whether FindUnits may be used for this key.
    [[nodiscard]] bool SearchesUnits() const { return searchesUnits_; }

    // Offset of the first match in the first `units` UTF-16 units of `bytes`, which
    // hold no NUL, as Find would give it in their conversion. `narrow` is their
    // narrowed text (see UnitFilter).
    std::optional<std::size_t> FindUnits(const std::string& bytes, const std::string& narrow, std::size_t units) const {
        const std::size_t m = key_.size();
        if (units < m || firstFilter_.Empty() || lastFilter_.Empty()) return std::nullopt;
        const char* unitFold = folding_.UnitFold().data();
        const char* data = bytes.data();
        auto matchesAt = [&](std::size_t pos) {
            for (std::size_t i = 0; i < m; ++i) {
                std::uint16_t unit;
                std::memcpy(&unit, data + 2 * (pos + i), 2);
                if (static_cast<unsigned char>(unitFold[unit]) != foldedKey_[i]) return false;
            }
            return true;
        };
        // Thirty-two places at a time, each tested on its first and its last unit; only
        // those where both may match are compared in full, from left to right.
        const std::size_t places = units - m + 1;
        const char* n = narrow.data();
        const UnitFilter first = firstFilter_;
        const UnitFilter last = lastFilter_;
        auto candidates = [&](std::size_t at) {
            const __m128i firsts = _mm_loadu_si128(reinterpret_cast<const __m128i*>(n + at));
            const __m128i lasts = _mm_loadu_si128(reinterpret_cast<const __m128i*>(n + at + m - 1));
            return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_and_si128(first.Test(firsts), last.Test(lasts))));
        };
        std::size_t pos = 0;
        for (; pos + 32 <= places; pos += 32) {
            std::uint32_t mask = candidates(pos) | candidates(pos + 16) << 16;
            if (mask == 0) [[likely]]
                continue;
            do {
                const std::size_t at = pos + static_cast<std::size_t>(std::countr_zero(mask));
                if (matchesAt(at)) return at;
                mask &= mask - 1;
            } while (mask != 0);
        }
        for (; pos < places; ++pos)
            if (matchesAt(pos)) return pos;
        return std::nullopt;
    }

    // Offset of the first match in `text`, or nothing.
    std::optional<std::size_t> Find(const std::string& text) const {
        if (never_ || text.empty()) return std::nullopt;
        if (!folding_.SingleByte()) {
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
        const unsigned char* upper = folding_.Upper();
        const unsigned char* t = reinterpret_cast<const unsigned char*>(text.data());
        const unsigned char last = foldedKey_[m - 1];
        for (std::size_t pos = 0; pos + m <= text.size(); pos += skip_[upper[t[pos + m - 1]]]) {
            if (upper[t[pos + m - 1]] != last) continue;
            std::size_t i = 0;
            while (i + 1 < m && upper[t[pos + i]] == foldedKey_[i]) ++i;
            if (i + 1 == m) return pos;
        }
        return std::nullopt;
    }

private:
    const std::string& key_;
    const CaseFolding& folding_;
    bool never_ = false;
    bool searchesUnits_ = false;
    UnitFilter firstFilter_;
    UnitFilter lastFilter_;
    std::basic_string<unsigned char> foldedKey_;
    std::array<std::size_t, 256> skip_{};
    std::string upperKey_;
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

// Writes the narrowed text (see UnitFilter) of the first `units` UTF-16 units of
// `bytes` into `narrow`, up to the first NUL unit, and returns that unit's offset, or
// `units` when they hold none.
std::size_t Narrow(const std::string& bytes, std::size_t units, std::string& narrow) {
    if (narrow.size() < units) narrow.resize(std::max(units, 2 * narrow.size()));
    const char* data = bytes.data();
    char* out = narrow.data();
    std::size_t i = 0;
    // The least of each unit and 255, unsigned: the unit less what exceeds 255.
    const __m128i top = _mm_set1_epi16(255);
    for (; i + 16 <= units; i += 16) {
        const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 2 * i));
        const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 2 * i + 16));
        const __m128i packed = _mm_packus_epi16(_mm_sub_epi16(low, _mm_subs_epu16(low, top)),
                                                _mm_sub_epi16(high, _mm_subs_epu16(high, top)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), packed);
        const auto nul = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(packed, _mm_setzero_si128())));
        if (nul != 0) return i + static_cast<std::size_t>(std::countr_zero(nul));
    }
    for (; i < units; ++i) {
        const wchar_t unit = UnitAt(bytes, i);
        if (unit == 0) return i;
        out[i] = static_cast<char>(std::min<wchar_t>(unit, 255));
    }
    return units;
}

// One key of a search and, once found, its text.
struct KeySearch {
    KeyMatcher matcher;
    std::optional<std::string> found;
};

// Searches `units` UTF-16 units at the start of `bytes`, which hold whole lines, for
// every key not found yet. Returns whether they hold a NUL (the text ends there). Each
// character converts on its own (a NUL to a zero byte) and line ends stay line ends,
// so the lines of the converted text are the converted lines.
bool SearchPart(const std::string& bytes, std::size_t units, std::vector<KeySearch>& searches, std::string& narrow,
                std::string& ansi) {
    const std::size_t nul = Narrow(bytes, units, narrow);
    bool converted = false;
    bool convertible = true;
    for (KeySearch& search : searches) {
        if (search.found) continue;
        const KeyMatcher& matcher = search.matcher;
        const std::string& key = matcher.Key();
        if (matcher.SearchesUnits()) {
            std::optional<std::size_t> at = matcher.FindUnits(bytes, narrow, nul);
            if (!at) continue;
            std::size_t begin = *at;
            while (begin > 0 && !IsLineEndUnit(UnitAt(bytes, begin - 1))) --begin;
            std::size_t end = *at;
            while (end < nul && !IsLineEndUnit(UnitAt(bytes, end))) ++end;
            std::wstring line(end - begin, L'\0');
            std::memcpy(line.data(), bytes.data() + 2 * begin, 2 * line.size());
            search.found = Trim(RemoveAll(WideToAnsi(line), key));
            continue;
        }
        // The part is converted once for all the keys that need it.
        if (!converted) {
            converted = true;
            // The system reads the bytes as UTF-16; a string's buffer is aligned for that.
            convertible = gw::EncodeTextInto(std::wstring_view(reinterpret_cast<const wchar_t*>(bytes.data()), nul),
                                             gw::kAnsiCodePage, ansi);
        }
        if (convertible) {
            search.found = FindInText(ansi, key, matcher);
        } else {
            // The part would not convert whole: line by line, as the lines are defined.
            std::wstring part(nul, L'\0');
            std::memcpy(part.data(), bytes.data(), 2 * nul);
            search.found = FindInLines(part, key, matcher);
        }
    }
    return nul < units;
}

bool AllFound(const std::vector<KeySearch>& searches) {
    return std::all_of(searches.begin(), searches.end(), [](const KeySearch& s) { return s.found.has_value(); });
}

// Searches one file read as UTF-16LE (an odd last byte ignored, the text ending at the
// first NUL) for the keys not found yet, until each is found or the text ends.
// `buffer`, `narrow` and `ansi` are reused from file to file.
void SearchFile(const std::string& path, std::vector<KeySearch>& searches, std::string& buffer, std::string& narrow,
                std::string& ansi) {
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
        const bool textEnds = units > 0 && SearchPart(buffer, units, searches, narrow, ansi);
        if (atEnd || textEnds || AllFound(searches)) return;
        std::memmove(buffer.data(), buffer.data() + 2 * units, filled - 2 * units);
        filled -= 2 * units;
    }
}

}  // namespace

std::string WideToAnsi(std::wstring_view line, unsigned codePage) { return gw::EncodeText(line, codePage); }

std::vector<std::string> FindLocalizedTexts(const std::string& folder, const std::vector<std::string>& keys) {
    std::vector<std::string> texts(keys.size());
    if (keys.empty()) return texts;
    std::optional<std::vector<gw::FolderEntry>> entries = gw::ListFolder(folder + "\\*.*");
    if (!entries) return texts;
    const CaseFolding folding;
    std::vector<KeySearch> searches;
    searches.reserve(keys.size());
    for (const std::string& key : keys) searches.push_back({KeyMatcher(key, folding), std::nullopt});
    std::string buffer;
    std::string narrow;
    std::string ansi;
    for (const gw::FolderEntry& entry : *entries) {
        // Hidden files are read too; a sub-folder (".." and "." among them) holds no text.
        if (entry.IsFolder()) continue;
        SearchFile(folder + "\\" + entry.Name, searches, buffer, narrow, ansi);
        if (AllFound(searches)) break;
    }
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (searches[i].found) texts[i] = std::move(*searches[i].found);
    return texts;
}

std::string FindLocalizedText(const std::string& folder, const std::string& key) {
    return FindLocalizedTexts(folder, {key}).front();
}

std::string LookupLocalizedText(const std::string& folder, const std::string& key, bool searchInsideUtxt) {
    if (!searchInsideUtxt) return key;
    return FindLocalizedText(folder, key);
}
