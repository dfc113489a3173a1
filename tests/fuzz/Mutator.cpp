#include "Mutator.h"

#include <algorithm>
#include <iterator>

namespace gw::fuzz {

std::uint64_t Random::Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::size_t Random::Below(std::size_t bound) { return bound == 0 ? 0 : static_cast<std::size_t>(Next() % bound); }

namespace {

// Bytes that readers of text treat specially: ends of text and line, the start of a
// tag, byte-order marks, blanks, the top of the single-byte range and lead bytes of
// double-byte code pages.
constexpr unsigned char kInterestingBytes[] = {0x00, 0xFF, '<', '>', '\r', '\n', 0xFE, 0xEF, 0xBB, 0xBF, ' ',
                                               '\t', '/',  '=', '"', '\'', 0x7F, 0x80, 0x81, 0x9F, 0xA0, 0xE0};

// Pairs of bytes: UTF-16 units a localization file may hold (marks, NUL, line ends,
// surrogates), and the same read the other way round.
const std::string kInterestingPairs[] = {
    std::string("\xFF\xFE", 2), std::string("\xFE\xFF", 2),    std::string("\0\0", 2),     std::string("\r\0", 2),
    std::string("\n\0", 2),     std::string("\0\r", 2),        std::string("\x3D\xD8", 2), std::string("\x00\xDC", 2),
    std::string("\r\n", 2),     std::string("\xEF\xBB\xBF", 3)};

}  // namespace

std::string Mutator::Mutate(const std::string& input, const std::vector<std::string>& others, std::size_t maxSize) {
    std::string data = input.substr(0, maxSize);
    // Mostly a few edits, now and then many.
    const std::size_t edits = random_.OneIn(8) ? 1 + random_.Below(32) : 1 + random_.Below(4);
    for (std::size_t i = 0; i < edits; ++i) MutateOnce(data, others, maxSize);
    if (data.size() > maxSize) data.resize(maxSize);
    return data;
}

void Mutator::MutateOnce(std::string& data, const std::vector<std::string>& others, std::size_t maxSize) {
    auto at = [&](std::size_t extra) { return random_.Below(data.size() + extra); };
    auto insert = [&](std::size_t pos, const std::string& piece) {
        if (data.size() + piece.size() <= maxSize) data.insert(pos, piece);
    };
    switch (random_.Below(12)) {
        case 0:  // flip one bit
            if (!data.empty()) data[at(0)] ^= static_cast<char>(1u << random_.Below(8));
            break;
        case 1:  // a random byte somewhere new
            insert(at(1), std::string(1, static_cast<char>(random_.Below(256))));
            break;
        case 2: {  // delete a run of bytes
            if (data.empty()) break;
            std::size_t pos = at(0);
            data.erase(pos, 1 + random_.Below(std::min<std::size_t>(data.size() - pos, 16)));
            break;
        }
        case 3:  // overwrite a byte with one that readers treat specially
            if (!data.empty())
                data[at(0)] = static_cast<char>(kInterestingBytes[random_.Below(std::size(kInterestingBytes))]);
            break;
        case 4:  // insert such a byte
            insert(at(1),
                   std::string(1, static_cast<char>(kInterestingBytes[random_.Below(std::size(kInterestingBytes))])));
            break;
        case 5:  // insert a mark, a line end or a UTF-16 unit
            insert(at(1), kInterestingPairs[random_.Below(std::size(kInterestingPairs))]);
            break;
        case 6:  // insert a word of the format
            if (!words_.empty()) insert(at(1), words_[random_.Below(words_.size())]);
            break;
        case 7: {  // repeat a chunk many times: long lines, long values, big files
            if (data.empty()) break;
            std::size_t pos = at(0);
            std::string chunk = data.substr(pos, 1 + random_.Below(std::min<std::size_t>(data.size() - pos, 64)));
            std::size_t times = 1 + random_.Below(random_.OneIn(4) ? 4096 : 16);
            times = std::min(times, (maxSize - std::min(maxSize, data.size())) / chunk.size());
            std::string run;
            run.reserve(chunk.size() * times);
            for (std::size_t i = 0; i < times; ++i) run += chunk;
            data.insert(pos, run);
            break;
        }
        case 8: {  // splice: the start of this input and the end of another, or a piece of it inserted
            if (others.empty()) break;
            const std::string& other = others[random_.Below(others.size())];
            if (other.empty()) break;
            std::size_t from = random_.Below(other.size());
            if (random_.OneIn(2)) {
                data = data.substr(0, at(1)) + other.substr(from);
            } else {
                insert(at(1), other.substr(from, 1 + random_.Below(std::min<std::size_t>(other.size() - from, 256))));
            }
            break;
        }
        case 9:  // cut the end off (odd lengths for UTF-16 files)
            if (!data.empty()) data.resize(at(0));
            break;
        case 10: {  // swap two bytes
            if (data.size() < 2) break;
            std::swap(data[at(0)], data[at(0)]);
            break;
        }
        default: {  // add or subtract a little from a byte, as in a digit or a length
            if (data.empty()) break;
            char& c = data[at(0)];
            c = static_cast<char>(c + static_cast<int>(random_.Below(7)) - 3);
            break;
        }
    }
}

}  // namespace gw::fuzz
