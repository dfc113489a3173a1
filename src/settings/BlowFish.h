#pragma once

#include <cstddef>
#include <cstdint>

namespace gw::settings {

// The Blowfish block cipher (64-bit blocks, keys of 1 to 56 bytes, 16 rounds) with
// whole-buffer operations in three modes. Nothing changes after construction, so one
// object gives the same results however often it is used.
class BlowFish {
public:
    // Two 32-bit halves; eight buffer bytes form a block most significant byte first.
    struct Block {
        std::uint32_t Left = 0;
        std::uint32_t Right = 0;
    };

    static constexpr int ECB = 0;
    static constexpr int CBC = 1;
    static constexpr int CFB = 2;

    // Throws std::exception for an empty key; only the first 56 key bytes count.
    BlowFish(const unsigned char* key, std::size_t keyLength, Block chain);

    void Encipher(Block& block) const;
    void Decipher(Block& block) const;

    // Process n bytes from in to out (they may be the same buffer). n must be a non-zero
    // multiple of 8, else std::exception is thrown before anything is written. Every
    // call chains from the block given at construction; a mode other than CBC and CFB
    // works as ECB.
    void Encrypt(const unsigned char* in, unsigned char* out, std::size_t n, int mode) const;
    void Decrypt(const unsigned char* in, unsigned char* out, std::size_t n, int mode) const;

private:
    std::uint32_t F(std::uint32_t x) const;

    Block InitialChain;
    Block Chain;
    std::uint32_t P[18];
    std::uint32_t S[4][256];
};

}  // namespace gw::settings
