#pragma once

#include <emmintrin.h>

#include <array>
#include <cstddef>
#include <optional>
#include <string>

namespace gw::text {

// The search of a key in the lines of a text, ignoring letter case the way
// ContainsText does (both sides upper-cased by the code page's rules): in ANSI text,
// or straight in UTF-16LE text without converting it where the code page allows.

// How the system's ANSI code page folds letter case, made once for all the keys of a
// search. In a single-byte code page every byte is upper-cased on its own, and every
// UTF-16 unit but a surrogate converts to one byte of its own, so a table gives each
// unit's upper-cased byte and keys can be searched in a file's text without
// converting it. Surrogates convert to the code page's default character (alone, or
// one for a pair), so a key holding that character is searched in converted text.
class CaseFolding {
public:
    CaseFolding();

    [[nodiscard]] bool SingleByte() const { return singleByte_; }
    [[nodiscard]] unsigned char Upper(unsigned char b) const { return upper_[b]; }
    [[nodiscard]] unsigned char DefaultChar() const { return defaultChar_; }
    [[nodiscard]] const unsigned char* Upper() const { return upper_.data(); }

    // The upper-cased byte of every UTF-16 unit, made on first use; empty when the
    // conversion refused a unit.
    const std::string& UnitFold() const;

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
    [[nodiscard]] UnitSet UnitsFoldingTo(unsigned char b) const;

private:
    void MakeUnitFold() const;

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
    explicit UnitFilter(const CaseFolding::UnitSet& set);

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

// The UTF-16 unit at index `i` of little-endian `bytes`.
wchar_t UnitAt(const std::string& bytes, std::size_t i);

// Writes the narrowed text (see UnitFilter) of the first `units` UTF-16 units of
// `bytes` into `narrow` (grown as needed, never shrunk), up to the first NUL unit, and
// returns that unit's offset, or `units` when they hold none.
std::size_t NarrowUnits(const std::string& bytes, std::size_t units, std::string& narrow);

// Finds one key ignoring letter case, over a whole part of a file at once and without
// copying it. The key and the folding must outlive the matcher.
class KeyMatcher {
public:
    KeyMatcher(const std::string& key, const CaseFolding& folding);

    [[nodiscard]] const std::string& Key() const { return key_; }

    // Whether FindUnits may be used for this key: a single-byte code page, and a key
    // of no NUL, line end or default character.
    [[nodiscard]] bool SearchesUnits() const { return searchesUnits_; }

    // Offset (in units) of the first match in the first `units` UTF-16 units of
    // `bytes`, which hold no NUL, as Find would give it in their conversion. `narrow`
    // is their narrowed text (NarrowUnits).
    [[nodiscard]] std::optional<std::size_t> FindUnits(const std::string& bytes, const std::string& narrow,
                                                       std::size_t units) const;

    // Offset of the first match in ANSI `text`, or nothing. A key holding a line end
    // matches nothing, as no line holds one.
    [[nodiscard]] std::optional<std::size_t> Find(const std::string& text) const;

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

}  // namespace gw::text
