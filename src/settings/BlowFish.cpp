/*
 * Builds key-dependent tables once and then runs a 16-round Feistel cipher over buffers, eight
 * bytes at a time. The constructor mixes the key into P and refills P and S with the cipher's own
 * output; from then on the tables are only read. Encrypt and Decrypt load a block, combine it with
 * the chain as the mode asks, and store it before taking the next, so in CBC and CFB the blocks
 * must be handled in order.
 */
#include "settings/BlowFish.h"

#include <algorithm>
#include <exception>
#include <iterator>

namespace gw::settings {

namespace {

#include "settings/BlowFishTables.inc"

// Key setup takes 72 bytes for the 18 words of P, so even a key of this length wraps and its first
// 16 bytes are used twice.
constexpr std::size_t kMaxKeyLength = 56;

BlowFish::Block LoadBlock(const unsigned char* bytes) {
    auto word = [](const unsigned char* b) {
        return (std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) | (std::uint32_t{b[2]} << 8) |
               std::uint32_t{b[3]};
    };
    return {word(bytes), word(bytes + 4)};
}

void StoreBlock(const BlowFish::Block& block, unsigned char* bytes) {
    for (int i = 0; i < 4; ++i) {
        bytes[i] = static_cast<unsigned char>(block.Left >> (24 - 8 * i));
        bytes[4 + i] = static_cast<unsigned char>(block.Right >> (24 - 8 * i));
    }
}

void CheckLength(std::size_t n) {
    if (n == 0 || n % 8 != 0) throw std::exception();
}

}  // namespace

BlowFish::BlowFish(const unsigned char* key, std::size_t keyLength, Block chain) : InitialChain(chain), Chain(chain) {
    if (keyLength == 0) throw std::exception();
    keyLength = std::min(keyLength, kMaxKeyLength);

    std::copy(std::begin(kInitialP), std::end(kInitialP), P);
    for (int box = 0; box < 4; ++box) std::copy(std::begin(kInitialS[box]), std::end(kInitialS[box]), S[box]);

    // The key is used cyclically, and the position carries on from one P word to the next.
    std::size_t position = 0;
    for (std::uint32_t& word : P) {
        std::uint32_t data = 0;
        for (int i = 0; i < 4; ++i) {
            // With key bytes 1, 2, 3 the first word is XORed with 0x01020301 and the second with
            // 0x02030102.
            data = (data << 8) | key[position];
            position = (position + 1) % keyLength;
        }
        word ^= data;
    }

    // Starts from zero and is enciphered again and again, each run using the entries already
    // replaced, so P must be filled before S and both in index order.
    Block block;
    for (int i = 0; i < 18; i += 2) {
        Encipher(block);
        P[i] = block.Left;
        P[i + 1] = block.Right;
    }
    for (auto& box : S) {
        for (int i = 0; i < 256; i += 2) {
            Encipher(block);
            box[i] = block.Left;
            box[i + 1] = block.Right;
        }
    }
}

std::uint32_t BlowFish::F(std::uint32_t x) const {
    // The additions wrap at 32 bits, and the mix of + and ^ cannot be regrouped without changing
    // the result.
    return ((S[0][x >> 24] + S[1][(x >> 16) & 0xFF]) ^ S[2][(x >> 8) & 0xFF]) + S[3][x & 0xFF];
}

void BlowFish::Encipher(Block& block) const {
    std::uint32_t left = block.Left;
    std::uint32_t right = block.Right;
    for (int i = 0; i < 16; ++i) {
        left ^= P[i];
        right ^= F(left);
        std::swap(left, right);
    }
    // Undoes the swap of the last round, which lets Decipher run the same steps with P backwards
    // and F never inverted.
    std::swap(left, right);
    right ^= P[16];
    left ^= P[17];
    block = {left, right};
}

void BlowFish::Decipher(Block& block) const {
    std::uint32_t left = block.Left;
    std::uint32_t right = block.Right;
    for (int i = 17; i > 1; --i) {
        left ^= P[i];
        right ^= F(left);
        std::swap(left, right);
    }
    std::swap(left, right);
    right ^= P[1];
    left ^= P[0];
    block = {left, right};
}

void BlowFish::Encrypt(const unsigned char* in, unsigned char* out, std::size_t n, int mode) const {
    CheckLength(n);
    // A local copy, so the next call starts from the same chain again.
    Block chain = Chain;
    for (std::size_t offset = 0; offset < n; offset += 8) {
        Block block = LoadBlock(in + offset);
        if (mode == CBC) {
            block.Left ^= chain.Left;
            block.Right ^= chain.Right;
            Encipher(block);
            chain = block;
        } else if (mode == CFB) {
            Block stream = chain;
            Encipher(stream);
            block.Left ^= stream.Left;
            block.Right ^= stream.Right;
            chain = block;
        } else {
            Encipher(block);
        }
        StoreBlock(block, out + offset);
    }
}

void BlowFish::Decrypt(const unsigned char* in, unsigned char* out, std::size_t n, int mode) const {
    CheckLength(n);
    Block chain = Chain;
    for (std::size_t offset = 0; offset < n; offset += 8) {
        // Kept for the chain, because StoreBlock overwrites these bytes when in and out are the
        // same buffer.
        const Block cipher = LoadBlock(in + offset);
        Block block = cipher;
        if (mode == CBC) {
            Decipher(block);
            block.Left ^= chain.Left;
            block.Right ^= chain.Right;
            chain = cipher;
        } else if (mode == CFB) {
            Block stream = chain;
            // CFB enciphers the chain here too: XOR with the same stream restores the text.
            Encipher(stream);
            block.Left ^= stream.Left;
            block.Right ^= stream.Right;
            chain = cipher;
        } else {
            Decipher(block);
        }
        StoreBlock(block, out + offset);
    }
}

}  // namespace gw::settings
