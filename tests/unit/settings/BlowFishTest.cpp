/*
 * Checks the BlowFish class against published vectors and against its rules for modes, chaining,
 * data lengths and key lengths. FromHex, ToHex and BlockOf carry the vectors between hex text,
 * bytes and blocks. The local Encrypt and Decrypt take their data by value, run the cipher in
 * place on that copy and return it, so a test can use the same plain bytes again. One cipher
 * object often serves several calls in both directions, which works only if no call changes the
 * state that the next one starts from.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <exception>
#include <string>
#include <vector>

#include "settings/BlowFish.h"

namespace gw::settings {

namespace {

using Bytes = std::vector<unsigned char>;

Bytes FromHex(const std::string& hex) {
    Bytes bytes;
    // Takes two digits at a time, so "F0E1" gives the bytes F0 and E1. Writing the bound as i + 1
    // keeps an empty text from wrapping below zero and leaves out a single last digit.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<unsigned char>(std::stoul(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

std::string ToHex(const Bytes& bytes) {
    // Upper case is needed because results are compared with the vectors as text.
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string hex;
    for (unsigned char b : bytes) {
        hex += digits[b >> 4];
        hex += digits[b & 15];
    }
    return hex;
}

BlowFish::Block BlockOf(const std::string& hex) {
    Bytes b = FromHex(hex);
    // The first byte is the highest of its half: FEDCBA9876543210 gives Left FEDCBA98 and Right
    // 76543210. The text must hold at least eight bytes. Widening to 32 bits unsigned before the
    // shift matters for bytes from 80 up, which would otherwise reach the sign bit of an int.
    return {(std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) | (std::uint32_t{b[2]} << 8) | b[3],
            (std::uint32_t{b[4]} << 24) | (std::uint32_t{b[5]} << 16) | (std::uint32_t{b[6]} << 8) | b[7]};
}

BlowFish Cipher(const Bytes& key, BlowFish::Block chain = {}) { return BlowFish(key.data(), key.size(), chain); }

Bytes Encrypt(const BlowFish& cipher, Bytes data, int mode) {
    cipher.Encrypt(data.data(), data.data(), data.size(), mode);
    return data;
}

Bytes Decrypt(const BlowFish& cipher, Bytes data, int mode) {
    // Input and output are the same buffer. In CBC each cipher block is still needed for the plain
    // block after it, so the cipher must not lose it when it writes over the data.
    cipher.Decrypt(data.data(), data.data(), data.size(), mode);
    return data;
}

// Eric Young's published Blowfish test set. Keys, plain texts and chain blocks are the
// set's; the cipher texts were recomputed with pycryptodome (an independent
// implementation) by tests/fixtures/make_blowfish_vectors.py and agree with the set.
struct EcbVector {
    // Each member is 16 upper-case hex digits, which is eight bytes.
    const char* key;
    const char* plain;
    const char* cipher;
};
constexpr EcbVector kVariableKey[] = {
    {"0000000000000000", "0000000000000000", "4EF997456198DD78"},
    {"FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "51866FD5B85ECB8A"},
    {"3000000000000000", "1000000000000001", "7D856F9A613063F2"},
    {"1111111111111111", "1111111111111111", "2466DD878B963C9D"},
    {"0123456789ABCDEF", "1111111111111111", "61F9C3802281B096"},
    {"1111111111111111", "0123456789ABCDEF", "7D0CC630AFDA1EC7"},
    {"0000000000000000", "0000000000000000", "4EF997456198DD78"},
    {"FEDCBA9876543210", "0123456789ABCDEF", "0ACEAB0FC6A0A28D"},
    {"7CA110454A1A6E57", "01A1D6D039776742", "59C68245EB05282B"},
    {"0131D9619DC1376E", "5CD54CA83DEF57DA", "B1B8CC0B250F09A0"},
    {"07A1133E4A0B2686", "0248D43806F67172", "1730E5778BEA1DA4"},
    {"3849674C2602319E", "51454B582DDF440A", "A25E7856CF2651EB"},
    {"04B915BA43FEB5B6", "42FD443059577FA2", "353882B109CE8F1A"},
    {"0113B970FD34F2CE", "059B5E0851CF143A", "48F4D0884C379918"},
    {"0170F175468FB5E6", "0756D8E0774761D2", "432193B78951FC98"},
    {"43297FAD38E373FE", "762514B829BF486A", "13F04154D69D1AE5"},
    {"07A7137045DA2A16", "3BDD119049372802", "2EEDDA93FFD39C79"},
    {"04689104C2FD3B2F", "26955F6835AF609A", "D887E0393C2DA6E3"},
    {"37D06BB516CB7546", "164D5E404F275232", "5F99D04F5B163969"},
    {"1F08260D1AC2465E", "6B056E18759F5CCA", "4A057A3B24D3977B"},
    {"584023641ABA6176", "004BD6EF09176062", "452031C1E4FADA8E"},
    {"025816164629B007", "480D39006EE762F2", "7555AE39F59B87BD"},
    {"49793EBC79B3258F", "437540C8698F3CFA", "53C55F9CB49FC019"},
    {"4FB05E1515AB73A7", "072D43A077075292", "7A8E7BFA937E89A3"},
    {"49E95D6D4CA229BF", "02FE55778117F12A", "CF9C5D7A4986ADB5"},
    {"018310DC409B26D6", "1D9D5C5018F728C2", "D1ABB290658BC778"},
    {"1C587F1C13924FEF", "305532286D6F295A", "55CB3774D13EF201"},
    {"0101010101010101", "0123456789ABCDEF", "FA34EC4847B268B2"},
    {"1F1F1F1F0E0E0E0E", "0123456789ABCDEF", "A790795108EA3CAE"},
    {"E0FEE0FEF1FEF1FE", "0123456789ABCDEF", "C39E072D9FAC631D"},
    {"0000000000000000", "FFFFFFFFFFFFFFFF", "014933E0CDAFF6E4"},
    {"FFFFFFFFFFFFFFFF", "0000000000000000", "F21E9A77B71C49BC"},
    {"0123456789ABCDEF", "0000000000000000", "245946885754369A"},
    {"FEDCBA9876543210", "FFFFFFFFFFFFFFFF", "6B5C5A9C5D9E0A5A"},
};

// The same set: the first n bytes of one key, plain text FEDCBA9876543210.
constexpr char kSetKey[] = "F0E1D2C3B4A5968778695A4B3C2D1E0F0011223344556677";
// Entry n - 1 belongs to a key of n bytes, so the first one is for the single byte F0.
constexpr const char* kSetKeyCipher[24] = {
    "F9AD597C49DB005E", "E91D21C1D961A6D6", "E9C2B70A1BC65CF3", "BE1E639408640F05", "B39E44481BDB1E6E",
    "9457AA83B1928C0D", "8BB77032F960629D", "E87A244E2CC85E82", "15750E7A4F4EC577", "122BA70B3AB64AE0",
    "3A833C9AFFC537F6", "9409DA87A90F6BF2", "884F80625060B8B4", "1F85031C19E11968", "79D9373A714CA34F",
    "93142887EE3BE15C", "03429E838CE2D14B", "A4299E27469FF67B", "AFD5AED1C1BC96A8", "10851C0E3858DA9F",
    "E6F51ED79B9DB21F", "64A6E14AFD36B46F", "80C7D7D45A5479AD", "05044B62FA52D080",
};

// The set's chained vectors: "7654321 Now is the time for " and its NUL, padded with
// zeros to 32 bytes. CFB64 in the set covers only the 29 bytes; with 64-bit feedback
// the first 29 cipher bytes do not depend on what follows them.
constexpr char kChainKey[] = "0123456789ABCDEFF0E1D2C3B4A59687";
constexpr char kChainIv[] = "FEDCBA9876543210";
constexpr char kChainPlain[] = "37363534333231204E6F77206973207468652074696D6520666F722000000000";
constexpr char kCbcCipher[] = "6B77B4D63006DEE605B156E27403979358DEB9E7154616D959F1652BD5FF92CC";
// 58 digits for 29 bytes, while the test encrypts all 32 and compares just the start.
constexpr char kCfbCipher29[] = "E73214A2822139CAF26ECF6D2EB9E76E3DA3DE04D1517200519D57A6C3";

TEST(BlowFish, PublishedVariableKeyVectorsInEveryDirection) {
    for (const EcbVector& v : kVariableKey) {
        BlowFish cipher = Cipher(FromHex(v.key));
        EXPECT_EQ(ToHex(Encrypt(cipher, FromHex(v.plain), BlowFish::ECB)), v.cipher) << v.key;
        EXPECT_EQ(ToHex(Decrypt(cipher, FromHex(v.cipher), BlowFish::ECB)), v.plain) << v.key;

        // The same vector goes through the calls for a single block. This ties the byte order of
        // the buffer calls to the two halves: both ways must give the same cipher text.
        BlowFish::Block block = BlockOf(v.plain);
        cipher.Encipher(block);
        EXPECT_EQ(block.Left, BlockOf(v.cipher).Left) << v.key;
        EXPECT_EQ(block.Right, BlockOf(v.cipher).Right) << v.key;
        cipher.Decipher(block);
        EXPECT_EQ(block.Left, BlockOf(v.plain).Left) << v.key;
        EXPECT_EQ(block.Right, BlockOf(v.plain).Right) << v.key;
    }
}

TEST(BlowFish, PublishedSetKeyVectorsForKeyLengthsOneToTwentyFour) {
    Bytes key = FromHex(kSetKey);
    for (std::size_t n = 1; n <= 24; ++n) {
        // The buffer always holds the full 24 bytes, so a cipher that read beyond n would give
        // another cipher text.
        BlowFish cipher(key.data(), n, {});
        EXPECT_EQ(ToHex(Encrypt(cipher, FromHex("FEDCBA9876543210"), BlowFish::ECB)), kSetKeyCipher[n - 1])
            << "key length " << n;
    }
}

TEST(BlowFish, PublishedChainedVectors) {
    // One object runs all four calls below. They match the vectors only if each starts from
    // kChainIv and not from the last block of the call before it.
    BlowFish cipher = Cipher(FromHex(kChainKey), BlockOf(kChainIv));
    EXPECT_EQ(ToHex(Encrypt(cipher, FromHex(kChainPlain), BlowFish::CBC)), kCbcCipher);
    EXPECT_EQ(ToHex(Decrypt(cipher, FromHex(kCbcCipher), BlowFish::CBC)), kChainPlain);

    Bytes cfb = Encrypt(cipher, FromHex(kChainPlain), BlowFish::CFB);
    EXPECT_EQ(ToHex(cfb).substr(0, 58), kCfbCipher29);
    EXPECT_EQ(ToHex(Decrypt(cipher, cfb, BlowFish::CFB)), kChainPlain);
}

TEST(BlowFish, EveryModeRestoresThePlainBytesAndOtherModeValuesWorkAsEcb) {
    BlowFish cipher = Cipher(FromHex(kChainKey), BlockOf(kChainIv));
    Bytes plain(64);
    // Gives 5, 42, 79 and so on, cut to a byte. As 37 is odd, the 64 values all differ and no two
    // blocks are alike.
    for (std::size_t i = 0; i < plain.size(); ++i) plain[i] = static_cast<unsigned char>(i * 37 + 5);
    Bytes ecb = Encrypt(cipher, plain, BlowFish::ECB);
    // The last three values name no mode. They must neither be refused nor leave the data as it
    // was, but give the ECB result.
    for (int mode : {BlowFish::ECB, BlowFish::CBC, BlowFish::CFB, 3, 5, -1}) {
        Bytes sealed = Encrypt(cipher, plain, mode);
        EXPECT_NE(sealed, plain) << "mode " << mode;
        EXPECT_EQ(Decrypt(cipher, sealed, mode), plain) << "mode " << mode;
        if (mode != BlowFish::CBC && mode != BlowFish::CFB) {
            EXPECT_EQ(sealed, ecb) << "mode " << mode;
        }
    }
    // ECB treats equal blocks alike; the chained modes do not.
    Bytes repeated(16, 0x41);
    Bytes ecbRepeated = Encrypt(cipher, repeated, BlowFish::ECB);
    // Sixteen equal bytes are two equal blocks, so this compares the first cipher block with the
    // second.
    EXPECT_TRUE(std::equal(ecbRepeated.begin(), ecbRepeated.begin() + 8, ecbRepeated.begin() + 8));
    for (int mode : {BlowFish::CBC, BlowFish::CFB}) {
        Bytes chained = Encrypt(cipher, repeated, mode);
        EXPECT_FALSE(std::equal(chained.begin(), chained.begin() + 8, chained.begin() + 8)) << "mode " << mode;
    }
}

TEST(BlowFish, EveryCallChainsFromTheConstructionBlock) {
    BlowFish cipher = Cipher(FromHex(kChainKey), BlockOf(kChainIv));
    Bytes plain = FromHex(kChainPlain);
    for (int mode : {BlowFish::CBC, BlowFish::CFB}) {
        Bytes whole = Encrypt(cipher, plain, mode);
        // A second call with the same input must repeat the first result, which fails if the chain
        // carries over from call to call.
        EXPECT_EQ(Encrypt(cipher, plain, mode), whole) << "mode " << mode;
        // The second half, encrypted alone, starts again from the construction block.
        Bytes secondHalf = Encrypt(cipher, Bytes(plain.begin() + 16, plain.end()), mode);
        // Inside the whole text, byte 16 onwards is chained to the cipher block before it, so the
        // two results differ although the plain bytes are the same.
        EXPECT_NE(secondHalf, Bytes(whole.begin() + 16, whole.end())) << "mode " << mode;
        // A chained cipher block depends on what comes before it and not on what follows, so the
        // first half alone gives the start of the whole result.
        EXPECT_EQ(Encrypt(cipher, Bytes(plain.begin(), plain.begin() + 16), mode),
                  Bytes(whole.begin(), whole.begin() + 16));
    }
}

TEST(BlowFish, BadLengthsThrowBeforeWritingAnything) {
    BlowFish cipher = Cipher(FromHex(kChainKey));
    // Zero is refused as well, not taken as nothing to do; the others are not multiples of 8. With
    // 33 bytes a cipher that checked too late would already have written four blocks.
    for (std::size_t n : {0u, 1u, 7u, 9u, 15u, 33u}) {
        for (int mode : {BlowFish::ECB, BlowFish::CBC, BlowFish::CFB}) {
            Bytes in(40, 0x11);
            Bytes out(40, 0x22);
            EXPECT_THROW(cipher.Encrypt(in.data(), out.data(), n, mode), std::exception) << n;
            EXPECT_THROW(cipher.Decrypt(in.data(), out.data(), n, mode), std::exception) << n;
            // Both calls share this output buffer, so one comparison shows that neither wrote to
            // it.
            EXPECT_EQ(out, Bytes(40, 0x22)) << n;
        }
    }
}

TEST(BlowFish, EmptyKeyThrowsAndKeysAreCutAtFiftySixBytes) {
    Bytes key(80);
    for (std::size_t i = 0; i < key.size(); ++i) key[i] = static_cast<unsigned char>(0xA5 ^ (i * 11));
    // The pointer is valid here; the length of 0 is what makes the key empty.
    EXPECT_THROW(BlowFish(key.data(), 0, {}), std::exception);

    Bytes plain = FromHex(kChainPlain);
    // 56 bytes are 448 bits, the longest key Blowfish takes. Keys of 57 and 80 bytes with the same
    // beginning must therefore act like this one.
    Bytes cut = Encrypt(BlowFish(key.data(), 56, {}), plain, BlowFish::ECB);
    EXPECT_EQ(Encrypt(BlowFish(key.data(), 57, {}), plain, BlowFish::ECB), cut);
    EXPECT_EQ(Encrypt(BlowFish(key.data(), 80, {}), plain, BlowFish::ECB), cut);
    // The 56th byte still counts.
    EXPECT_NE(Encrypt(BlowFish(key.data(), 55, {}), plain, BlowFish::ECB), cut);
}

}  // namespace

}  // namespace gw::settings
