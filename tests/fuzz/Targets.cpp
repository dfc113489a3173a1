#include "Targets.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>

#include "app/UpdateAnswer.h"
#include "catalogue/Localization.h"
#include "catalogue/LocalizationCache.h"
#include "catalogue/ModDesc.h"
#include "launch/Homepage.h"
#include "settings/BlowFish.h"
#include "settings/Credential.h"
#include "system/Error.h"
#include "system/IniFile.h"
#include "text/TextOps.h"

namespace gw::fuzz {

namespace {

void Expect(bool holds, const std::string& what) {
    if (!holds) throw Failure(what);
}

std::string Shown(const std::string& text) {
    std::string out;
    for (unsigned char c : text.substr(0, 80)) {
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            out += static_cast<char>(c);
        } else {
            static constexpr char kHex[] = "0123456789abcdef";
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    if (text.size() > 80) out += "... (" + std::to_string(text.size()) + " bytes)";
    return "\"" + out + "\"";
}

bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 32; }
bool IsTrimmed(const std::string& text) { return text.empty() || (!IsBlank(text.front()) && !IsBlank(text.back())); }

// ---- Mod.desc -----------------------------------------------------------------

// The number of lines of a text as the format counts them: ended by CR LF, CR or LF,
// the last one without an end, nothing after a NUL.
std::size_t LineCount(std::string_view text) {
    text = text.substr(0, text.find('\0'));
    std::size_t lines = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            ++lines;
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else if (i + 1 == text.size()) {
            ++lines;
        }
    }
    return lines;
}

void RunModDesc(const std::string& input) {
    catalogue::ModDescValues values = catalogue::ParseModDesc(input);  // documents no error at all
    const std::size_t lines = LineCount(input);
    std::size_t total = 0;
    const std::pair<const char*, const std::vector<std::string>*> fields[] = {{"description", &values.Descriptions},
                                                                              {"version", &values.Versions},
                                                                              {"url", &values.Urls},
                                                                              {"title", &values.Titles}};
    for (const auto& [name, list] : fields) {
        Expect(list->size() <= lines, std::string("more ") + name + " values than lines");
        for (const std::string& value : *list) {
            total += value.size();
            Expect(value.size() <= input.size(), std::string("a ") + name + " value longer than the file");
            Expect(value.find_first_of(std::string("\r\n\0", 3)) == std::string::npos,
                   std::string("a ") + name + " value holding a line end or NUL: " + Shown(value));
            // The version loses "BF2" after trimming and is not trimmed again.
            if (list != &values.Versions)
                Expect(IsTrimmed(value), std::string("an untrimmed ") + name + " value: " + Shown(value));
        }
    }
    // A line gives at most one value per field.
    Expect(total <= 4 * input.size(), "values larger than four times the file");
}

// ---- localization files ---------------------------------------------------------

constexpr std::string_view kKeyEnd = "\n";
constexpr std::string_view kFileSeparator = "||next file||";

struct LookupInput {
    std::string Key;
    std::vector<std::string> Files;
};

// The input is the key, a line feed, then the files' bytes separated by kFileSeparator.
LookupInput SplitLookupInput(const std::string& input) {
    LookupInput out;
    std::size_t keyEnd = input.find(kKeyEnd);
    if (keyEnd == std::string::npos || keyEnd > 256) keyEnd = std::min<std::size_t>(input.size(), 24);
    out.Key = input.substr(0, keyEnd);
    std::string_view rest = std::string_view(input).substr(std::min(input.size(), keyEnd + 1));
    for (;;) {
        std::size_t next = rest.find(kFileSeparator);
        out.Files.emplace_back(rest.substr(0, next));
        if (next == std::string_view::npos || out.Files.size() == 4) break;
        rest = rest.substr(next + kFileSeparator.size());
    }
    return out;
}

// The lookup as its rule reads, line by line and without shortcuts: each file as
// UTF-16LE up to its first NUL unit (an odd last byte ignored), each line converted,
// the first line containing the key (ignoring case) giving that line without the key,
// trimmed.
std::optional<std::string> LookupLineByLine(const std::vector<std::string>& files, const std::string& key) {
    for (const std::string& bytes : files) {
        std::wstring text(bytes.size() / 2, L'\0');
        for (std::size_t i = 0; i < text.size(); ++i)
            text[i] = static_cast<wchar_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                           (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
        text.resize(std::min(text.size(), text.find(L'\0')));
        std::size_t start = 0;
        while (start < text.size()) {
            std::size_t end = text.find_first_of(L"\r\n", start);
            if (end == std::wstring::npos) end = text.size();
            std::string line = text::WideToAnsi(std::wstring_view(text).substr(start, end - start));
            if (text::ContainsText(line, key)) return text::Trim(text::RemoveAll(line, key));
            start = end + ((end + 1 < text.size() && text[end] == L'\r' && text[end + 1] == L'\n') ? 2 : 1);
        }
    }
    return std::nullopt;
}

void WriteWholeFile(const std::string& path, const std::string& bytes) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) throw std::runtime_error("the fuzzer cannot write " + path);
    DWORD written = 0;
    BOOL ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
    if (!ok || written != bytes.size()) throw std::runtime_error("the fuzzer cannot write " + path);
}

void RunLocalization(const std::string& folder, const std::string& input) {
    LookupInput lookup = SplitLookupInput(input);
    // Files named so the folder lists them in this order; those of a longer input before go.
    for (std::size_t i = 0; i < 4; ++i) {
        std::string path = folder + "\\" + static_cast<char>('a' + i) + "_text.utxt";
        if (i < lookup.Files.size())
            WriteWholeFile(path, lookup.Files[i]);
        else
            DeleteFileA(path.c_str());
    }
    std::string found;
    try {
        found = catalogue::FindLocalizedText(folder, lookup.Key);
    } catch (const gw::Error& e) {
        // Documented only for entries that cannot be opened; these files all can.
        throw Failure(std::string("error for readable files: ") + e.what());
    }
    std::string expected = LookupLineByLine(lookup.Files, lookup.Key).value_or("");
    Expect(found == expected,
           "key " + Shown(lookup.Key) + " gave " + Shown(found) + ", line by line " + Shown(expected));
}

// ---- localization cache ------------------------------------------------------------

std::uint32_t Crc32(std::string_view bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) != 0 ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
    }
    return crc ^ 0xFFFFFFFFu;
}

// The file as given, and once more with its length and checksum made right, so that
// mutations reach the folders behind the header: whatever the reader takes is exactly
// what the writer gives for it.
void RunLocalizationCache(const std::string& input) {
    constexpr std::size_t kHeader = 28;  // magic, version, code page, length, CRC-32
    std::string sealed = input;
    if (sealed.size() >= kHeader) {
        const std::string_view payload = std::string_view(sealed).substr(kHeader);
        std::uint64_t length = payload.size();
        std::uint32_t crc = Crc32(payload);
        for (int i = 0; i < 8; ++i) sealed[16 + i] = static_cast<char>((length >> (8 * i)) & 0xFF);
        for (int i = 0; i < 4; ++i) sealed[24 + i] = static_cast<char>((crc >> (8 * i)) & 0xFF);
    }
    for (const std::string* bytes : {&input, static_cast<const std::string*>(&sealed)}) {
        const std::optional<catalogue::CachedFolders> folders = catalogue::ParseLocalizationCache(*bytes, 1252);
        if (!folders) continue;
        Expect(catalogue::FormatLocalizationCache(*folders, 1252) == *bytes,
               "a cache file read differs from its rewrite");
    }
}

// ---- credentials ------------------------------------------------------------------

const std::string kOtherKeys[] = {"k", std::string(70, 'L') + "only the first 56 count"};

// The key a credential input is tried with: mostly the launcher's own.
std::string KeyFor(const std::string& input) {
    std::size_t pick = input.size() % 4;
    return pick < 2 ? std::string(settings::DefaultCredentialKey) : kOtherKeys[pick - 2];
}

// The bytes of canonical base64 text (padding only at the end, unused bits zero).
std::optional<std::string> DecodeBase64(std::string_view text) {
    if (text.empty() || text.size() % 4 != 0) return std::nullopt;
    auto sextet = [](char c) -> int {
        if (c >= 'A' && c <= 'Z') return c - 'A';
        if (c >= 'a' && c <= 'z') return c - 'a' + 26;
        if (c >= '0' && c <= '9') return c - '0' + 52;
        if (c == '+') return 62;
        if (c == '/') return 63;
        return -1;
    };
    std::size_t padding = text.ends_with("==") ? 2 : text.ends_with("=") ? 1 : 0;
    std::string out;
    std::uint32_t bits = 0;
    int count = 0;
    for (std::size_t i = 0; i < text.size() - padding; ++i) {
        int v = sextet(text[i]);
        if (v < 0) return std::nullopt;
        bits = (bits << 6) | static_cast<std::uint32_t>(v);
        count += 6;
        if (count >= 8) {
            count -= 8;
            out += static_cast<char>((bits >> count) & 0xFF);
        }
    }
    if ((bits & ((1u << count) - 1)) != 0) return std::nullopt;  // bits left over must be zero
    return out;
}

// What a stored value decrypts to, worked out from the cipher directly: the marked
// base64 form when the value is one (whole blocks, at most 128 bytes), else the raw
// cipher bytes, cut at the zero byte the value stood before.
std::string DecryptByHand(const std::string& value, const std::string& key) {
    std::array<unsigned char, settings::CredentialBlockSize> sealed{};
    std::optional<std::string> blocks;
    if (value.starts_with("~gw64~")) blocks = DecodeBase64(std::string_view(value).substr(6));
    if (blocks && !blocks->empty() && blocks->size() % 8 == 0 && blocks->size() <= sealed.size())
        std::copy(blocks->begin(), blocks->end(), sealed.begin());
    else
        std::copy_n(value.begin(), std::min(value.size(), sealed.size()), sealed.begin());
    settings::BlowFish cipher(reinterpret_cast<const unsigned char*>(key.data()), key.size(), {});
    std::array<unsigned char, settings::CredentialBlockSize> plain{};
    cipher.Decrypt(sealed.data(), plain.data(), plain.size(), settings::BlowFish::CBC);
    std::string text(reinterpret_cast<const char*>(plain.data()), plain.size());
    return text::Trim(text.substr(0, text.find('\0')));
}

void RunCredential(const std::string& folder, const std::string& input) {
    const std::string key = KeyFor(input);
    if (!input.empty()) {
        std::string text;
        try {
            text = settings::DecryptCredential(input, key);  // any non-empty value decrypts to something
        } catch (const std::exception& e) {
            throw Failure(std::string("decrypting raised: ") + e.what());
        }
        Expect(text.size() < settings::CredentialBlockSize + 1, "a decrypted text longer than the block");
        Expect(text.find('\0') == std::string::npos && IsTrimmed(text), "decrypted text " + Shown(text));
        Expect(text == DecryptByHand(input, key),
               "decrypted " + Shown(text) + ", by hand " + Shown(DecryptByHand(input, key)));
    }

    // The same bytes as an account typed in the dialog.
    const std::string typed = input.substr(0, 140);
    const std::string wanted = text::Trim(typed);
    // The stored text ends at its first zero byte: a text whose zero bytes are not all
    // among the trimmed ones at its end cannot be kept.
    const bool keepable = text::Trim(typed.substr(0, typed.find('\0'))) == wanted;
    std::string stored;
    try {
        stored = settings::EncryptCredential(typed, key);
    } catch (const gw::Error& e) {
        // Refused only when too long, or for a zero byte that no form keeps.
        Expect(typed.size() >= settings::CredentialBlockSize || !keepable,
               std::string("refused ") + Shown(typed) + ": " + e.what());
        return;
    }
    Expect(typed.size() < settings::CredentialBlockSize && keepable,
           "stored " + Shown(typed) + " instead of refusing it");
    Expect(!stored.empty() && stored.size() <= 6 + 4 * ((settings::CredentialBlockSize + 2) / 3),
           "stored value of " + std::to_string(stored.size()) + " bytes");
    Expect(stored.find_first_of(std::string("\r\n\0", 3)) == std::string::npos,
           "stored value breaking the line: " + Shown(stored));
    Expect(settings::DecryptCredential(stored, key) == wanted,
           Shown(typed) + " does not read back from " + Shown(stored));
    // Now and then through the file's profile functions too, as the launcher reads it.
    if (input.size() % 8 == 1) {
        gw::IniFile ini(folder + "\\settings.ini");
        ini.WriteString("User", "UserName", stored);
        std::string read = ini.ReadString("User", "UserName", "");
        Expect(read == stored, "the file gave back " + Shown(read) + " for " + Shown(stored));
    }
}

// ---- numbers ----------------------------------------------------------------------

// Digits of `base` (10 or 16) only, at least one, within `limit`.
std::optional<std::uint64_t> Magnitude(std::string_view digits, int base, std::uint64_t limit) {
    if (digits.empty()) return std::nullopt;
    std::uint64_t value = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
    // from_chars takes no sign and no prefix: a leading '-' or "0x" stops it early.
    if (error != std::errc() || end != digits.data() + digits.size() || value > limit) return std::nullopt;
    return value;
}

// The update answer's rule: codes 0 to 32 trimmed at both ends, an optional sign, "$"
// or "0x" for hexadecimal, then nothing but digits, within the signed 32-bit range.
std::optional<int> VersionByRule(const std::string& body) {
    std::size_t begin = 0, end = body.size();
    while (begin < end && IsBlank(body[begin])) ++begin;
    while (end > begin && IsBlank(body[end - 1])) --end;
    std::string_view text = std::string_view(body).substr(begin, end - begin);
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    if (text.starts_with("$"))
        base = 16, text.remove_prefix(1);
    else if (text.starts_with("0x"))
        base = 16, text.remove_prefix(2);
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) return std::nullopt;
    std::optional<std::uint64_t> m = Magnitude(text, base, negative ? 0x80000000u : 0x7FFFFFFFu);
    if (!m) return std::nullopt;
    return static_cast<int>(negative ? -static_cast<std::int64_t>(*m) : static_cast<std::int64_t>(*m));
}

void RunUpdateAnswer(const std::string& input) {
    std::optional<int> version = app::ParseVersionAnswer(input);
    std::optional<int> expected = VersionByRule(input);
    Expect(version == expected, "answer " + Shown(input) + " gave " + (version ? std::to_string(*version) : "none") +
                                    ", by rule " + (expected ? std::to_string(*expected) : "none"));
    if (version) Expect(app::ParseVersionAnswer(std::to_string(*version)) == version, "no round trip");
}

// A profile integer's rule: "0x"/"0X" and 1 to 8 hexadecimal digits taken as 32 bits,
// or an optional sign and decimal digits within the signed 32-bit range.
std::optional<int> ProfileIntegerByRule(const std::string& text) {
    std::string_view t = text;
    if (t.size() >= 3 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) {
        t.remove_prefix(2);
        if (t.size() > 8 || t[0] == '+' || t[0] == '-') return std::nullopt;
        std::optional<std::uint64_t> m = Magnitude(t, 16, 0xFFFFFFFFu);
        if (!m) return std::nullopt;
        return static_cast<int>(static_cast<std::uint32_t>(*m));
    }
    bool negative = false;
    if (!t.empty() && (t[0] == '+' || t[0] == '-')) {
        negative = t[0] == '-';
        t.remove_prefix(1);
    }
    if (!t.empty() && (t[0] == '+' || t[0] == '-')) return std::nullopt;
    std::optional<std::uint64_t> m = Magnitude(t, 10, negative ? 0x80000000u : 0x7FFFFFFFu);
    if (!m) return std::nullopt;
    return static_cast<int>(negative ? -static_cast<std::int64_t>(*m) : static_cast<std::int64_t>(*m));
}

void RunIniInteger(const std::string& input) {
    int value = 0;
    std::optional<int> parsed;
    if (gw::ParseProfileInteger(input, value)) parsed = value;
    std::optional<int> expected = ProfileIntegerByRule(input);
    Expect(parsed == expected, "value " + Shown(input) + " gave " + (parsed ? std::to_string(*parsed) : "none") +
                                   ", by rule " + (expected ? std::to_string(*expected) : "none"));
}

// ---- the homepage button ------------------------------------------------------------

bool StartsWithNoCase(const std::string& text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

void RunHomepage(const std::string& input) {
    std::optional<std::string> address = launch::HomepageAddress(input);
    // Only a web address reaches the shell, with more than its scheme.
    std::optional<std::string> expected;
    if ((StartsWithNoCase(input, "http://") && input.size() > 7) ||
        (StartsWithNoCase(input, "https://") && input.size() > 8))
        expected = input;
    else if (StartsWithNoCase(input, "www.") && input.size() > 4)
        expected = "http://" + input;
    Expect(address == expected, "address " + Shown(input) + " gave " + (address ? Shown(*address) : "none"));
}

}  // namespace

std::vector<Target> MakeTargets(const std::string& workFolder) {
    const std::string localization = workFolder + "\\localization";
    CreateDirectoryA(localization.c_str(), nullptr);
    std::vector<Target> targets{
        {"moddesc",
         64 * 1024,
         {"<title>", "</title>", "<desc>", "</desc>", "<version>", "</version>", "<url>", "</url>", "<TITLE>",
          "MODDESC", "BF2", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "\r\n", "\xEF\xBB\xBF"},
         RunModDesc},
        {"localization",
         300 * 1024,
         {"MODDESC", "moddesc", std::string("M\0O\0D\0D\0E\0S\0C\0", 14), std::string("\x1b\0\x1b\0", 4),
          std::string("\r\0\n\0", 4), std::string("\xFF\xFE", 2), std::string(kFileSeparator), "\n"},
         [localization](const std::string& input) { RunLocalization(localization, input); }},
        {"localization-cache",
         16 * 1024,
         {"GWLCACHE", std::string("\x01\0\0\0\xe4\x04\0\0", 8), std::string(4, '\0'), std::string("\x10\0\0\0", 4),
          std::string("\xff\xff\xff\xff", 4), "MODDESC_", ".utxt"},
         RunLocalizationCache},
        {"credential",
         300,
         {"~gw64~", "=", "==", "+", "/", "AAAA", std::string(8, '\0'), "\r\n", " ", "\"", "'"},
         [workFolder](const std::string& input) { RunCredential(workFolder, input); }},
        {"update-answer",
         4096,
         {"0x", "$", "-", "+", "2147483647", "2147483648", "4294967296", "5", "\r\n"},
         RunUpdateAnswer},
        {"ini-integer", 512, {"0x", "0X", "-", "+", "2147483647", "2147483648", "FFFFFFFF", "9", " "}, RunIniInteger},
        {"homepage",
         4096,
         {"http://", "https://", "HTTP://", "www.", "file:", "\\\\server\\share", "C:\\Windows\\", "javascript:", "\"",
          " "},
         RunHomepage},
    };
    for (Target& target : MakeServerTargets()) targets.push_back(std::move(target));
    for (Target& target : MakePlayersTargets()) targets.push_back(std::move(target));
    return targets;
}

}  // namespace gw::fuzz
