#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace gw::fuzz {

// A small, fast generator of pseudo-random numbers (splitmix64): the same seed gives
// the same numbers on every machine, so a run can be repeated exactly.
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next();
    // A number in [0, bound); 0 when bound is 0.
    std::size_t Below(std::size_t bound);
    bool OneIn(std::size_t n) { return Below(n) == 0; }

private:
    std::uint64_t state_;
};

// Makes new inputs out of old ones the way a fuzzer without coverage feedback does:
// a stack of small random edits (flipped bits, inserted, deleted or overwritten bytes,
// bytes that readers treat specially, words of the input's format, repeated chunks,
// pieces of other inputs), so each input stays close to a real one yet reaches odd
// corners.
class Mutator {
public:
    // `words` are tokens of the target's format ("<title>", "MODDESC", "0x", ...).
    Mutator(Random& random, std::vector<std::string> words) : random_(random), words_(std::move(words)) {}

    // A new input made from `input`, at most `maxSize` bytes long; `others` lends
    // pieces for splicing.
    std::string Mutate(const std::string& input, const std::vector<std::string>& others, std::size_t maxSize);

private:
    void MutateOnce(std::string& data, const std::vector<std::string>& others, std::size_t maxSize);

    Random& random_;
    std::vector<std::string> words_;
};

}  // namespace gw::fuzz
