/*
 * Searches a key in ANSI or UTF-16LE text without regard to letter case. CaseFolding makes the
 * upper-case tables, and the KeyMatcher constructor uses them to prepare the key and to decide
 * whether it can be searched in UTF-16 units. For that search the caller first runs NarrowUnits,
 * then hands its output to FindUnits, which picks likely places with two UnitFilters and confirms
 * them in the real units. Find takes ANSI text instead: Horspool's search in a single-byte code
 * page, FindText on upper-cased copies in others.
 */
#include "text/KeySearch.h"

#include <windows.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "text/TextOps.h"

namespace gw::text {

CaseFolding::CaseFolding() {
    CPINFO info{};
    // A failed query counts as not single-byte. The tables then stay zero, so SingleByte must be
    // asked before they are used.
    singleByte_ = GetCPInfo(CP_ACP, &info) && info.MaxCharSize == 1;
    if (!singleByte_) return;
    std::array<char, 255> bytes;
    // Byte b sits at index b - 1, as NUL is left out and set by hand below.
    for (int b = 1; b < 256; ++b) bytes[b - 1] = static_cast<char>(b);
    CharUpperBuffA(bytes.data(), static_cast<DWORD>(bytes.size()));
    upper_[0] = 0;
    for (int b = 1; b < 256; ++b) upper_[b] = static_cast<unsigned char>(bytes[b - 1]);
    defaultChar_ = static_cast<unsigned char>(info.DefaultChar[0]);
}

const std::string& CaseFolding::UnitFold() const {
    // The flag is set before the work, so a conversion that failed is not tried again at each
    // call. This writes mutable members without a lock; the KeyMatcher constructor triggers it for
    // keys searched in units, so FindUnits later only reads the table.
    if (!unitFoldMade_) {
        unitFoldMade_ = true;
        MakeUnitFold();
    }
    return unitFold_;
}

CaseFolding::UnitSet CaseFolding::UnitsFoldingTo(unsigned char b) const {
    UnitSet set;
    for (std::size_t u = 1; u < 0x80; ++u) {
        if (static_cast<unsigned char>(unitFold_[u]) != b) continue;
        // Two places are enough for a letter's two cases: for 'A', the units 0x41 and 0x61. A
        // third unit makes the filter pass everything instead.
        if (set.exactCount == 2)
            set.tooMany = true;
        else
            set.exact[set.exactCount++] = static_cast<unsigned char>(u);
    }
    // Sixteen units at a time: most bytes come from few units.
    const __m128i wanted = _mm_set1_epi8(static_cast<char>(b));
    // The table has 0x10000 entries, so the last load starts at 0xFFF0 and ends exactly at its
    // end. One hit settles the answer, which stops the loop.
    for (std::size_t u = 0x80; u < unitFold_.size() && !set.wide; u += 16) {
        const __m128i folded = _mm_loadu_si128(reinterpret_cast<const __m128i*>(unitFold_.data() + u));
        set.wide = _mm_movemask_epi8(_mm_cmpeq_epi8(folded, wanted)) != 0;
    }
    return set;
}

void CaseFolding::MakeUnitFold() const {
    // Filled with the default character beforehand, because the surrogates skipped below keep this
    // value.
    std::string ansi(0x10000, static_cast<char>(defaultChar_));
    // Small pieces on the stack: large buffers are slow to get. The surrogates are
    // left out, and each call converts unit for unit.
    constexpr int kPiece = 2048;
    wchar_t units[kPiece];
    for (int first = 0; first < 0x10000; first += kPiece) {
        // The surrogates, 0xD800 to 0xDFFF, are 0x800 units: exactly one piece, so no other unit
        // is skipped.
        if (first >= 0xD800 && first < 0xE000) continue;
        for (int i = 0; i < kPiece; ++i) units[i] = static_cast<wchar_t>(first + i);
        // Leaving early keeps unitFold_ empty, which tells the KeyMatcher constructor to give up
        // the search in units.
        if (WideCharToMultiByte(CP_ACP, 0, units, kPiece, ansi.data() + first, kPiece, nullptr, nullptr) != kPiece)
            return;
    }
    for (char& c : ansi) c = static_cast<char>(upper_[static_cast<unsigned char>(c)]);
    unitFold_ = std::move(ansi);
}

UnitFilter::UnitFilter(const CaseFolding::UnitSet& set) {
    // An unused comparison repeats the first, or matches nothing when there is none:
    // the narrowed text holds no NUL.
    const unsigned char first = set.exactCount > 0 ? set.exact[0] : 0;
    exact0_ = _mm_set1_epi8(static_cast<char>(first));
    exact1_ = _mm_set1_epi8(static_cast<char>(set.exactCount > 1 ? set.exact[1] : first));
    // A byte's top bit marks a unit from 128 up; all ones pass everything.
    extra_ = set.tooMany ? _mm_set1_epi8(-1) : set.wide ? _mm_set1_epi8(static_cast<char>(0x80)) : _mm_setzero_si128();
    // No unit converts to the wanted byte, so no text can match and FindUnits returns at once.
    empty_ = set.exactCount == 0 && !set.tooMany && !set.wide;
}

wchar_t UnitAt(const std::string& bytes, std::size_t i) {
    std::uint16_t unit;
    std::memcpy(&unit, bytes.data() + 2 * i, 2);
    return static_cast<wchar_t>(unit);
}

std::size_t NarrowUnits(const std::string& bytes, std::size_t units, std::string& narrow) {
    // Doubling at least keeps a series of slowly growing texts from resizing each time. The buffer
    // may stay longer than `units`, with old bytes behind them.
    if (narrow.size() < units) narrow.resize(std::max(units, 2 * narrow.size()));
    const char* data = bytes.data();
    char* out = narrow.data();
    std::size_t i = 0;
    // The least of each unit and 255, unsigned: the unit less what exceeds 255.
    const __m128i top = _mm_set1_epi16(255);
    for (; i + 16 <= units; i += 16) {
        const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 2 * i));
        const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 2 * i + 16));
        // Unit 321 exceeds 255 by 66, and 321 - 66 gives 255; unit 65 exceeds it by nothing and
        // stays 65. The pack reads its input as signed, so without this step units from 0x8000 up
        // would become 0 and look like NUL.
        const __m128i packed = _mm_packus_epi16(_mm_sub_epi16(low, _mm_subs_epu16(low, top)),
                                                _mm_sub_epi16(high, _mm_subs_epu16(high, top)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), packed);
        const auto nul = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(packed, _mm_setzero_si128())));
        // Bit k of the mask is place k, so the lowest set bit is the first NUL: a mask of binary
        // 1000 gives i + 3.
        if (nul != 0) return i + static_cast<std::size_t>(std::countr_zero(nul));
    }
    for (; i < units; ++i) {
        const wchar_t unit = UnitAt(bytes, i);
        if (unit == 0) return i;
        out[i] = static_cast<char>(std::min<wchar_t>(unit, 255));
    }
    return units;
}

KeyMatcher::KeyMatcher(const std::string& key, const CaseFolding& folding) : key_(key), folding_(folding) {
    if (folding.SingleByte()) {
        for (char c : key) foldedKey_.push_back(folding.Upper(static_cast<unsigned char>(c)));
        skip_.fill(key.empty() ? 1 : key.size());
        // The distance from a byte's last place in the key to the key's end, the final byte left
        // out. For "ABC", A gives 2, B gives 1, and the others, C included, give the full 3.
        for (std::size_t i = 0; i + 1 < key.size(); ++i) skip_[foldedKey_[i]] = key.size() - 1 - i;
        searchesUnits_ = !key.empty();
        for (char c : key) {
            unsigned char b = static_cast<unsigned char>(c);
            if (b == 0 || b == '\r' || b == '\n' || folding.Upper(b) == folding.Upper(folding.DefaultChar()))
                searchesUnits_ = false;
        }
        // Checked last because it may build the whole table. It must also come before
        // UnitsFoldingTo, which reads that table.
        if (searchesUnits_) searchesUnits_ = !folding.UnitFold().empty();
        if (searchesUnits_) {
            firstFilter_ = UnitFilter(folding.UnitsFoldingTo(foldedKey_.front()));
            lastFilter_ = UnitFilter(folding.UnitsFoldingTo(foldedKey_.back()));
        }
    } else {
        upperKey_ = Upper(key);
    }
    // No line holds a line end, so a key with one matches no line.
    never_ = key.find_first_of("\r\n") != std::string::npos;
}

std::optional<std::size_t> KeyMatcher::FindUnits(const std::string& bytes, const std::string& narrow,
                                                 std::size_t units) const {
    const std::size_t m = key_.size();
    // The length check also keeps the unsigned count of places below from wrapping round.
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
    // With 32 places left, the furthest byte loaded is pos + m + 30, at most units - 1, so the
    // loads stay inside the narrowed text.
    for (; pos + 32 <= places; pos += 32) {
        // The first sixteen places take the low bits and the next sixteen the high ones, so the
        // lowest set bit is the leftmost candidate.
        std::uint32_t mask = candidates(pos) | candidates(pos + 16) << 16;
        if (mask == 0) [[likely]]
            continue;
        do {
            const std::size_t at = pos + static_cast<std::size_t>(std::countr_zero(mask));
            if (matchesAt(at)) return at;
            // Clears the lowest set bit: binary 10100 becomes 10000.
            mask &= mask - 1;
        } while (mask != 0);
    }
    for (; pos < places; ++pos)
        if (matchesAt(pos)) return pos;
    return std::nullopt;
}

std::optional<std::size_t> KeyMatcher::Find(const std::string& text) const {
    if (never_ || text.empty()) return std::nullopt;
    if (!folding_.SingleByte()) {
        // Upper-casing works in place and keeps the length, so the offset holds for the original
        // text too.
        std::size_t at = FindText(Upper(text), upperKey_);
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
    // With the key "ABC" and a 'b' under its last place, the step is 1, which puts the key's B
    // over it.
    for (std::size_t pos = 0; pos + m <= text.size(); pos += skip_[upper[t[pos + m - 1]]]) {
        if (upper[t[pos + m - 1]] != last) continue;
        std::size_t i = 0;
        while (i + 1 < m && upper[t[pos + i]] == foldedKey_[i]) ++i;
        if (i + 1 == m) return pos;
    }
    return std::nullopt;
}

}  // namespace gw::text
