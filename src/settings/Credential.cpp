#include "settings/Credential.h"

#include <array>
#include <optional>

#include "settings/BlowFish.h"
#include "system/Error.h"
#include "system/IniFile.h"
#include "system/UniqueHandle.h"
#include "text/TextOps.h"

namespace gw::settings {

namespace {

using Buffer = std::array<unsigned char, CredentialBlockSize>;
using Block = BlowFish::Block;

constexpr std::size_t kMaxTextLength = CredentialBlockSize - 1;
constexpr char kMarker[] = "~gw64~";
constexpr std::size_t kMarkerLength = sizeof(kMarker) - 1;
constexpr std::size_t kBlocks = CredentialBlockSize / 8;
// Paddings tried per cipher block. One in 256 gives a zero byte where the value should
// end, so missing one among this many is out of the question when it exists at all.
constexpr std::uint64_t kTriesPerBlock = 65536;
// Paddings of a block that goes on, checked for reading back through the code page.
// In a double-byte code page most pass when the bytes before the block do; when none
// of this many passes, those bytes are what fails, and every later block would too.
constexpr std::size_t kGoOnChecks = 256;

std::string KeyDescription() {
    return std::string("the registry value HKEY_CURRENT_USER\\") + CredentialKeyRegistryPath + "\\" +
           CredentialKeyValueName;
}

BlowFish MakeCipher(const std::string& key) {
    if (key.empty()) throw gw::Error("The credential key is empty");
    return BlowFish(reinterpret_cast<const unsigned char*>(key.data()), key.size(), {});
}

// A byte that may stand anywhere in a line of the file.
bool FitsInLine(unsigned char b) { return b != 0 && b != '\r' && b != '\n'; }

// A byte the profile functions keep at either end of a value: blanks and control bytes
// are trimmed there, a pair of quotes is stripped, and a no-break space may count as blank.
bool KeptAtEnd(unsigned char b) { return b > 0x20 && b != '"' && b != '\'' && b != 0xA0; }

Block LoadBlock(const unsigned char* b) {
    return {(std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) | (std::uint32_t{b[2]} << 8) | b[3],
            (std::uint32_t{b[4]} << 24) | (std::uint32_t{b[5]} << 16) | (std::uint32_t{b[6]} << 8) | b[7]};
}

void StoreBlock(const Block& block, unsigned char* b) {
    for (int i = 0; i < 4; ++i) {
        b[i] = static_cast<unsigned char>(block.Left >> (24 - 8 * i));
        b[4 + i] = static_cast<unsigned char>(block.Right >> (24 - 8 * i));
    }
}

// One CBC step: the cipher block of `plain` after the cipher block `previous`.
Block ChainBlock(const BlowFish& cipher, const unsigned char* plain, const unsigned char* previous) {
    unsigned char mixed[8];
    for (int i = 0; i < 8; ++i) mixed[i] = plain[i] ^ (previous ? previous[i] : 0);
    Block block = LoadBlock(mixed);
    cipher.Encipher(block);
    return block;
}

// The value of the old form for the shortest padding found, or nothing when the
// cipher text cannot be cut into a value that reads back and keeps the line whole.
// The bytes before the block holding the text's zero (block k) depend on the text
// alone; block k and the ones after it depend on the padding, chosen block by block.
std::optional<std::string> SearchOldForm(const BlowFish& cipher, const std::string& text) {
    Buffer plain{};
    Buffer sealed{};
    std::copy(text.begin(), text.end(), plain.begin());
    const std::size_t k = text.size() / 8;
    // Whether the profile functions give back the cipher bytes before block j followed
    // by the first `end` bytes of `out` (in a double-byte code page not every byte
    // sequence does). A block that goes on is checked as a value ending there, so no
    // character is left open across it.
    auto readsBack = [&sealed](std::size_t j, const unsigned char* out, std::size_t end) {
        std::string value(reinterpret_cast<const char*>(sealed.data()), 8 * j);
        value.append(reinterpret_cast<const char*>(out), end);
        return gw::ReadsBackUnchanged(value);
    };

    for (std::size_t j = 0; j < k; ++j) {
        StoreBlock(ChainBlock(cipher, &plain[8 * j], j ? &sealed[8 * j - 8] : nullptr), &sealed[8 * j]);
        for (std::size_t i = 8 * j; i < 8 * j + 8; ++i)
            if (!FitsInLine(sealed[i])) return std::nullopt;
    }
    if (k > 0 && !KeptAtEnd(sealed[0])) return std::nullopt;

    for (std::size_t j = k; j < kBlocks; ++j) {
        // Free bytes of this block: those after the text's zero in block k, all of the later ones.
        const std::size_t firstFree = j == k ? text.size() + 1 : 8 * j;
        const std::size_t freeCount = 8 * j + 8 - firstFree;
        std::uint64_t tries = freeCount >= 2 ? kTriesPerBlock : std::uint64_t{1} << (8 * freeCount);
        const unsigned char* previous = j ? &sealed[8 * j - 8] : nullptr;

        std::optional<std::uint64_t> bestTry;
        std::size_t bestEnd = 8;  // index in the block of the zero that ends the value
        std::optional<std::uint64_t> goOn;
        std::size_t goOnChecks = 0;
        // Block k cannot end the value before its 7th byte; a later block can at its first.
        const std::size_t shortest = j == k ? 7 : 0;
        for (std::uint64_t attempt = 0; attempt < tries && !(bestTry && bestEnd == shortest); ++attempt) {
            unsigned char block[8];
            for (std::size_t i = 0; i < 8; ++i) block[i] = plain[8 * j + i];
            for (std::size_t i = 0; i < freeCount; ++i)
                block[firstFree - 8 * j + i] = static_cast<unsigned char>(attempt >> (8 * (i % 8)));
            unsigned char out[8];
            StoreBlock(ChainBlock(cipher, block, previous), out);

            if (j == 0 && out[0] != 0 && !KeptAtEnd(out[0])) continue;
            std::size_t end = 0;
            while (end < 8 && FitsInLine(out[end])) ++end;
            if (end < 8 && out[end] != 0) continue;  // CR or LF
            // The value must reach the text's zero in block k: up to its 7th byte.
            if (j == k && end < 7) continue;
            if (end == 8) {
                // No zero: usable to go on when its last byte may end a value later.
                if (!goOn && KeptAtEnd(out[7]) && goOnChecks < kGoOnChecks) {
                    ++goOnChecks;
                    if (readsBack(j, out, 8)) goOn = attempt;
                }
                // The last block may be kept whole: the value is all 128 bytes.
                if (j + 1 == kBlocks && KeptAtEnd(out[7]) && !bestTry && readsBack(j, out, 8))
                    bestTry = attempt, bestEnd = 8;
                continue;
            }
            if (8 * j + end == 0) continue;  // an empty value would mean "nothing stored"
            if (end > 0 && !KeptAtEnd(out[end - 1])) continue;
            if ((!bestTry || end < bestEnd) && readsBack(j, out, end)) bestTry = attempt, bestEnd = end;
        }
        auto use = [&](std::uint64_t attempt) {
            for (std::size_t i = 0; i < freeCount; ++i)
                plain[firstFree + i] = static_cast<unsigned char>(attempt >> (8 * (i % 8)));
            StoreBlock(ChainBlock(cipher, &plain[8 * j], previous), &sealed[8 * j]);
        };
        if (bestTry) {
            use(*bestTry);
            return std::string(reinterpret_cast<const char*>(sealed.data()), 8 * j + bestEnd);
        }
        if (!goOn) return std::nullopt;
        use(*goOn);
    }
    return std::nullopt;
}

constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string Base64(const unsigned char* data, std::size_t size) {
    std::string out;
    for (std::size_t i = 0; i < size; i += 3) {
        std::uint32_t group = std::uint32_t{data[i]} << 16;
        if (i + 1 < size) group |= std::uint32_t{data[i + 1]} << 8;
        if (i + 2 < size) group |= data[i + 2];
        out += kBase64[group >> 18];
        out += kBase64[(group >> 12) & 63];
        out += i + 1 < size ? kBase64[(group >> 6) & 63] : '=';
        out += i + 2 < size ? kBase64[group & 63] : '=';
    }
    return out;
}

// The bytes of canonical base64 text, or nothing for anything else.
std::optional<std::string> FromBase64(const std::string& text) {
    if (text.empty() || text.size() % 4 != 0) return std::nullopt;
    std::string out;
    for (std::size_t i = 0; i < text.size(); i += 4) {
        std::uint32_t group = 0;
        int padding = 0;
        for (std::size_t j = 0; j < 4; ++j) {
            char c = text[i + j];
            const char* found = c ? std::char_traits<char>::find(kBase64, 64, c) : nullptr;
            if (c == '=' && i + 4 == text.size() && j >= 2) {
                ++padding;
                group <<= 6;
                continue;
            }
            if (!found || padding) return std::nullopt;
            group = (group << 6) | static_cast<std::uint32_t>(found - kBase64);
        }
        out += static_cast<char>(group >> 16);
        if (padding < 2) out += static_cast<char>((group >> 8) & 0xFF);
        if (padding < 1) out += static_cast<char>(group & 0xFF);
    }
    if (Base64(reinterpret_cast<const unsigned char*>(out.data()), out.size()) != text) return std::nullopt;
    return out;
}

std::string LineSafeForm(const BlowFish& cipher, const std::string& text) {
    Buffer plain{};
    std::copy(text.begin(), text.end(), plain.begin());
    Buffer sealed{};
    cipher.Encrypt(plain.data(), sealed.data(), sealed.size(), BlowFish::CBC);
    return kMarker + Base64(sealed.data(), 8 * (text.size() / 8 + 1));
}

// The cipher bytes a value of the line-safe form holds, or nothing for a value of the
// old form.
std::optional<std::string> LineSafeCipher(const std::string& value) {
    if (value.compare(0, kMarkerLength, kMarker) != 0) return std::nullopt;
    std::optional<std::string> bytes = FromBase64(value.substr(kMarkerLength));
    if (!bytes || bytes->size() % 8 != 0 || bytes->size() > CredentialBlockSize) return std::nullopt;
    return bytes;
}

std::string Decrypt(const BlowFish& cipher, const std::string& value) {
    Buffer sealed{};
    if (std::optional<std::string> bytes = LineSafeCipher(value)) {
        std::copy(bytes->begin(), bytes->end(), sealed.begin());
    } else {
        // The value ended where the cipher text had a zero byte; the zero left over in
        // the buffer after a shorter value stands for it.
        std::size_t used = std::min(value.size(), CredentialBlockSize);
        std::copy(value.begin(), value.begin() + static_cast<std::ptrdiff_t>(used), sealed.begin());
    }
    Buffer plain{};
    cipher.Decrypt(sealed.data(), plain.data(), plain.size(), BlowFish::CBC);
    std::size_t length = 0;
    while (length < plain.size() && plain[length] != 0) ++length;
    return text::Trim(std::string(reinterpret_cast<const char*>(plain.data()), length));
}

}  // namespace

std::string CredentialKey() {
    gw::UniqueRegKey key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, CredentialKeyRegistryPath, 0, KEY_QUERY_VALUE, key.put()) != ERROR_SUCCESS)
        return DefaultCredentialKey;
    DWORD type = 0;
    DWORD size = 0;
    LONG status = RegQueryValueExA(key.get(), CredentialKeyValueName, nullptr, &type, nullptr, &size);
    if (status == ERROR_FILE_NOT_FOUND) return DefaultCredentialKey;
    if (status != ERROR_SUCCESS)
        throw gw::Error("Cannot read " + KeyDescription() + ". " + gw::SystemErrorText(status));
    if (type != REG_SZ) throw gw::Error("The credential key in " + KeyDescription() + " is not a text");
    std::string value(size, '\0');
    status = RegQueryValueExA(key.get(), CredentialKeyValueName, nullptr, &type, reinterpret_cast<BYTE*>(value.data()),
                              &size);
    if (status != ERROR_SUCCESS)
        throw gw::Error("Cannot read " + KeyDescription() + ". " + gw::SystemErrorText(status));
    value.resize(std::min<std::size_t>(size, value.size()));
    while (!value.empty() && value.back() == '\0') value.pop_back();
    if (value.empty()) throw gw::Error("The credential key in " + KeyDescription() + " is empty");
    return value;
}

std::string EncryptCredential(const std::string& text) { return EncryptCredential(text, CredentialKey()); }

std::string EncryptCredential(const std::string& text, const std::string& key) {
    if (text.size() > kMaxTextLength)
        throw gw::Error("An account name or password can be at most " + std::to_string(kMaxTextLength) + " bytes long");
    BlowFish cipher = MakeCipher(key);
    const std::string wanted = text::Trim(text);
    if (std::optional<std::string> value = SearchOldForm(cipher, text);
        value && gw::ReadsBackUnchanged(*value) && Decrypt(cipher, *value) == wanted)
        return *value;
    std::string value = LineSafeForm(cipher, text);
    // Only a text with a zero byte inside cannot be kept in either form.
    if (Decrypt(cipher, value) != wanted) throw gw::Error("This account name or password cannot be stored");
    return value;
}

std::string DecryptCredential(const std::string& value) { return DecryptCredential(value, CredentialKey()); }

std::string DecryptCredential(const std::string& value, const std::string& key) {
    return Decrypt(MakeCipher(key), value);
}

bool CredentialReadsBack(const std::string& text, const std::string& stored) {
    // A line break would end the value inside settings.ini, a zero byte the text.
    if (stored.find_first_of(std::string("\r\n\0", 3)) != std::string::npos) return false;
    // An empty value in the file means no credential at all.
    if (stored.empty()) return text::Trim(text).empty();
    return DecryptCredential(stored) == text::Trim(text);
}

}  // namespace gw::settings
