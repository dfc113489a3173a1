#include <gtest/gtest.h>

#include <windows.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "settings/BlowFish.h"
#include "settings/Credential.h"
#include "support/CodePage.h"
#include "system/Error.h"
#include "text/TextOps.h"

namespace gw::settings {

namespace {

const std::string kKey = DefaultCredentialKey;

// Values computed with pycryptodome by tests/fixtures/make_credentials.py under the
// default key, in the form older launchers stored: the text, a zero byte and random
// padding, encrypted as one 128-byte CBC buffer and cut before the first zero byte.
struct OldValue {
    const char* text;
    std::size_t textLength;
    const char* value;
    std::size_t valueLength;
};
const OldValue kOldValues[] = {
    {"", 0, "\x31\xd6\x63\xd0\x01\xfd\x70\x94\xd3\xf5", 10},
    {"player", 6,
     "\xec\x88\xe7\x8c\x77\xa4\xb3\x56\xbf\x41\x54\xe7\xd5\x8c\x33\xeb\x7f\xbc\x1a\xbf\xf5\xc3\x97\xf8\x4b\xff\xd2\x74\x92\x32\x45\x4d\x25\x5e\x88\x32\xea\x90\x1a\xec\xd1\x7a\x8e\xba\x71\x67\xf6\xfd\x23\x98\xb6\x4b\x0c\x43\xb0\x93\x0b\xdd\x29\xe5\x02\x5c\x90\xc1\xb2\x98\xb5\xcd\xff\x02\xcb\x2f\x25\xd2\xe5\x50\x74\xea\x62\x13\x18\xa3\x78\x81\x7c\x08\x4b\xd6\x1a\x79\xc1\x78\xeb\x07\x29\xec\xeb\x90\x9a\xb2\x78\xce\xb4\xd1\xc7\xa9\xd2\xfd\x38\xd4\x3c\x25\xb2\xd8",
     114},
    {"Soldier of Fortune", 18,
     "\xe8\xf8\xc6\xe9\xc6\xc6\x0e\xd2\xeb\x07\xc5\x43\x56\x20\x77\x9e\x85\xfd\xf5\xc1\xca\xfc\x53\x81\x1d\xf3\x10\x9b\x25\x37\x5a\x7f\xc5\x22\x74\xdb\x78\x81\x06\x56\x82\x34\x3e\x83\x75\x8c\xe6\xb9\x80\xe0\x0e\xfa\x96\x60\xd4\xc0\x15\x64\xe1\xc4\x97",
     61},
    {"  two blanks each side  ", 24,
     "\xc0\x31\x58\x65\xd7\x90\x97\x6d\xb4\xb0\xf1\x83\x52\xc8\x7c\xa6\x65\xa8\xf1\x94\x86\x35\xcb\x53\x2c\xe8\xd6\x4b\x13\x53\x6d\x21\xa9\x29\x2c\x88\x1a\x50\xf5\xdf\xc1\xfd\x40\x86\xdc\xd4\xcf\xdb\x1b\x2b\x8c\x34\xcc\xdf\x2c\xa6\x60\xe1\x30\x88\x0f\xf4\xdd\x38\xa2\xb4\xd8\x60\x9b\x31\x95\x86\xd6\x1e\xf7\x4a\xfa\x1e\x4b\xec\x25\x4a\x17\x30\x60\x5e\x1c\xac\xa4\xd1\x43\x0c\xd9\xe4\xe8\xfb\xf1\x5d\x58\xc8\xc1\x31\xa9\xf8\x44\x70\x09\xee\x04\xd4\x6e\xba\xf7\xee\x9f\x02\x74\xce\xe7\x93\x39\x39",
     122},
    {"\xc4rger mit \xdcmlaut", 16,
     "\x70\xae\x9e\xd9\xdb\x4d\x0e\x37\x63\xcc\x1e\x14\xf3\xf8\x90\x85\xe7\x5a\x83\x79\x55\xae\x80\xa2\xbe\xf0\xa5\x6f\xf5\xfe\x65\x39\x51\x79\x3f\x99\x3c\x7d\x3a\x70\xc2\xfc\x5e\x54\x7c\xdc\xf0\xfb\x8a\x45\xc4\x3d\x9a\x53\xb3\x1f\x79\x1c\x1c\x62\x10\x8c\x9a\x5e\xc0\x72\xe0\x4e\xb9\xc9\xb2\xfb\x85\x5e\x4e\xf4\x89\x87\xea\xef\x9b\xbc\xad\x87\xa1\x7d\x05\xfb\x3e\x2a\xbf\x41\x69\x62\x3f\x57\xb6\x36\x7a\x89\x59\xeb\x99\xf4\x58\x9b\xd0\x3c\xab\x37\x6d\x7e\xfc\xfb\x28\x86\xde\xb9\xf8\x79\x39\xa6\x43\x06\x27\x73\x89\x23",
     128},
    {"06!\x22#$%&'()*+,-./0123456789:;<=>\x3f@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\x5c]^_`abcdefghijklmnopqrstuvwxyz{|}~abcdefghijklmnopqrstuvwxyz01234",
     127,
     "\xe1\x74\xd9\xe6\x8f\xe0\xfa\x27\x88\x68\x43\xde\xcb\x84\xa0\xb5\x05\x4c\x35\x12\x90\xc6\x74\x95\xb9\x73\x4f\xd5\x95\x59\xae\xbc\xc0\xa6\x01\xac\xce\xa2\x16\xde\xde\x33\x68\xe2\x08\x19\x82\xcc\x5e\xba\x0f\x40\xaa\x56\x5e\x74\x9c\xf0\x74\xe8\x1b\x39\xa2\x40\x68\x40\x16\x73\x67\x80\x3f\xa6\xc2\x59\x79\xce\x69\xd6\x1c\x24\xa2\x37\xc1\x81\xb1\xe0\x09\xac\x26\x21\x8e\x45\xa8\xd7\xea\xd7\xd1\x63\xf1\xe7\x1e\xe8\x93\x56\xb3\xff\xe4\x21\x19\x0c\x50\xee\x1f\x69\x6b\xb9\xb6\xeb\xcc\x5c\x3b\xd3\x57\xc7\x8e\x91\x52\xf7",
     128},
};
// A value of all 128 bytes (the cipher text held no zero) for the text "admin".
const std::string kAdmin128(
    "\xcc\x7f\x71\x46\x48\x96\xd9\x01\x92\xcb\x7a\x20\xd9\x40\x70\x25\xcf\x35\x2a\x86\xa5\x5a\x72\x6d\x50\x87\xea\x46\x36\x4d\xfc\x79\x41\x0c\x04\x3d\xf5\x36\x36\x8d\xf1\xa4\x09\xe6\x5f\x2a\x3e\x3e\x6d\x42\x22\x4b\x2d\xa6\xac\x3c\x0b\x0c\x22\x85\xd5\x39\x95\x9b\xd8\x72\x1a\x30\x35\x70\x19\x3d\x90\xee\xb4\x79\xa1\x64\xdf\x79\x59\x01\x25\x6e\x96\xa8\x77\xfd\x57\x26\xb4\xfa\xdb\x85\x5d\x30\xf6\x0b\x2c\x85\xe2\x62\xd2\x3c\x67\x7e\x57\x6b\xac\xb0\xab\x52\x3a\xb9\x3e\x39\x6d\x3a\x76\xa6\xa5\x93\x93\xc7\x24\x6d\x1d\xcc",
    128);

// The stored bytes of the text as the profile functions read them back.
std::string Stored(const char* bytes, std::size_t length) { return std::string(bytes, length); }

bool FitsInLine(unsigned char b) { return b != 0 && b != '\r' && b != '\n'; }
bool KeptAtEnd(unsigned char b) { return b > 0x20 && b != '"' && b != '\'' && b != 0xA0; }

// Texts of every length up to 127 from a fixed generator: letters, digits, some blanks
// and bytes from 128 up.
std::vector<std::string> SampleTexts(int perLength) {
    static constexpr char alphabet[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 _-.\xe4\xf6\xfc\xdf";
    std::uint32_t state = 12345;
    std::vector<std::string> texts;
    for (std::size_t length = 0; length <= 127; ++length) {
        for (int n = 0; n < perLength; ++n) {
            std::string text;
            for (std::size_t i = 0; i < length; ++i) {
                state = state * 1103515245u + 12345u;
                text += alphabet[(state >> 16) % (sizeof(alphabet) - 1)];
            }
            texts.push_back(text);
        }
    }
    return texts;
}

TEST(Credential, OldValuesFromAnIndependentImplementationReadBack) {
    for (const OldValue& v : kOldValues) {
        std::string text(v.text, v.textLength);
        EXPECT_EQ(DecryptCredential(Stored(v.value, v.valueLength), kKey), text::Trim(text)) << text;
    }
    // A value of exactly 128 bytes is used whole; a longer one only for its first 128.
    EXPECT_EQ(DecryptCredential(kAdmin128, kKey), "admin");
    EXPECT_EQ(DecryptCredential(kAdmin128 + "trailing bytes", kKey), "admin");
    // "admin" and its zero lie in the first block: the value needs that block whole,
    // since its 8th cipher byte is not the zero a cut value stands for.
    EXPECT_EQ(DecryptCredential(kAdmin128.substr(0, 8), kKey), "admin");
    EXPECT_NE(DecryptCredential(kAdmin128.substr(0, 7), kKey), "admin");
}

TEST(Credential, ValuesThatCannotTakeTheOldFormUseTheLineSafeForm) {
    // "hunter2" and its zero fill exactly one block, whose cipher bytes are
    // 01 45 0a 51 37 f9 00 c8: a line feed, then a zero at byte 6, whatever the padding.
    // The expected values were made with pycryptodome (tests/fixtures/make_credentials.py).
    EXPECT_EQ(EncryptCredential("hunter2", kKey), "~gw64~AUUKUTf5AMg=");
    EXPECT_EQ(DecryptCredential("~gw64~AUUKUTf5AMg=", kKey), "hunter2");
    EXPECT_EQ(DecryptCredential("~gw64~DocbW3ljTlElgWowsP57S8c/PiXE6rGZ", kKey), "hunter2hunter2hunter2");

    // A value of the old form that happens to start like the marker is still read as
    // the old form: the rest is not canonical base64 of whole blocks.
    for (std::string value : {std::string("~gw64~AUUKUTf5AMg"), std::string("~gw64~AUUK UTf5AMg="),
                              std::string("~gw64~\xc8\x35\x97\x52")}) {
        std::array<unsigned char, 128> block{};
        std::copy(value.begin(), value.end(), block.begin());
        BlowFish(reinterpret_cast<const unsigned char*>(kKey.data()), kKey.size(), {})
            .Decrypt(block.data(), block.data(), block.size(), BlowFish::CBC);
        std::string plain(reinterpret_cast<const char*>(block.data()));
        EXPECT_EQ(DecryptCredential(value, kKey),
                  text::Trim(plain.substr(0, std::min<std::size_t>(plain.size(), 128))));
    }
}

TEST(Credential, EveryTextUpTo127BytesReadsBackFromAValueThatKeepsItsLine) {
    int usualLength = 0;
    int usualLengthLineSafe = 0;
    std::vector<std::string> texts = SampleTexts(4);
    texts.push_back("");
    texts.push_back("  name with blanks\t ");
    texts.push_back("\"quoted\"");
    for (const std::string& text : texts) {
        std::string value = EncryptCredential(text, kKey);
        ASSERT_FALSE(value.empty()) << text;
        for (unsigned char b : value) ASSERT_TRUE(FitsInLine(b)) << text;
        EXPECT_TRUE(KeptAtEnd(value.front()) && KeptAtEnd(value.back())) << text;
        EXPECT_EQ(DecryptCredential(value, kKey), text::Trim(text)) << text;
        bool usual = text.size() >= 10 && text.size() <= 24;
        usualLength += usual;
        if (value.starts_with("~gw64~")) {
            usualLengthLineSafe += usual;
        } else {
            // The old form keeps at least the cipher bytes up to the text's zero byte.
            EXPECT_GE(value.size(), 8 * (text.size() / 8) + 7) << text;
        }
    }
    // Most names and passwords of usual length still get the form older launchers can read.
    EXPECT_LT(usualLengthLineSafe, usualLength / 3);
}

TEST(Credential, ThePaddingGivesTheShortestOldValueThatExists) {
    // With six text bytes in the last block, one padding byte is free there: try all
    // 256 and see whether any ends the value right after the text's zero byte.
    const BlowFish cipher(reinterpret_cast<const unsigned char*>(kKey.data()), kKey.size(), {});
    int shortestPossible = 0;
    for (const std::string& text : SampleTexts(3)) {
        if (text.size() % 8 != 6) continue;
        const std::size_t end = 8 * (text.size() / 8) + 7;
        bool possible = false;
        for (int pad = 0; pad < 256 && !possible; ++pad) {
            std::array<unsigned char, 128> block{};
            std::copy(text.begin(), text.end(), block.begin());
            block[text.size() + 1] = static_cast<unsigned char>(pad);
            cipher.Encrypt(block.data(), block.data(), block.size(), BlowFish::CBC);
            possible = block[end] == 0 && KeptAtEnd(block[0]) && KeptAtEnd(block[end - 1]) &&
                       std::all_of(block.begin(), block.begin() + static_cast<std::ptrdiff_t>(end),
                                   [](unsigned char b) { return FitsInLine(b); });
        }
        std::string value = EncryptCredential(text, kKey);
        if (possible) {
            ++shortestPossible;
            EXPECT_EQ(value.size(), end) << text;
        } else {
            EXPECT_TRUE(value.size() > end || value.starts_with("~gw64~")) << text;
        }
    }
    EXPECT_GT(shortestPossible, 0);
}

// Through the profile functions, which carry values through Unicode in the ANSI code
// page: run under code page 1252 and again under the double-byte ones.
TEST(CredentialCodePage, ValuesReadBackThroughTheProfileFunctions) {
    // The process in the name: the code-page runs of this test may run beside it.
    std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                   ("gw_credential_profile_" + std::to_string(GetCurrentProcessId()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string file = (folder / "written.ini").string();
    std::vector<std::string> texts = SampleTexts(1);
    // Names whose value of the older form holds byte pairs that are no characters in
    // code page 932, and names in the double-byte code pages' own letters.
    for (const char* name : {"hunter2", "tanaka77", "Ryu_Kagami", "Player One", "Tokyo Drift", "S4mur41!"})
        texts.push_back(name);
    for (const wchar_t* name : {L"\x7530\x4e2d\x592a\x90ce", L"\x30b5\x30af\x30e9 \x30cf\x30f3\x30bf\x30fc",
                                L"\x738b\x5c0f\x660e", L"\xd64d\xae38\xb3d9", L"\x9673\x5927\x6587"})
        texts.push_back(gw::test::Ansi(name));
    std::vector<std::string> values;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        values.push_back(EncryptCredential(texts[i], kKey));
        ASSERT_TRUE(
            WritePrivateProfileStringA("User", ("V" + std::to_string(i)).c_str(), values.back().c_str(), file.c_str()));
    }
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, file.c_str());
    // Read from a copy: the profile functions trim a value when they read the file.
    const std::string copy = (folder / "copy.ini").string();
    std::filesystem::copy_file(file, copy);
    int oldForm = 0;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        char buffer[2048];
        DWORD n = GetPrivateProfileStringA("User", ("V" + std::to_string(i)).c_str(), "", buffer, sizeof buffer,
                                           copy.c_str());
        EXPECT_EQ(std::string(buffer, n), values[i]) << testing::PrintToString(texts[i]);
        EXPECT_EQ(DecryptCredential(std::string(buffer, n), kKey), text::Trim(texts[i]))
            << testing::PrintToString(texts[i]);
        oldForm += !values[i].starts_with("~gw64~");
    }
    // The form older launchers read is still taken wherever it reads back.
    EXPECT_GT(oldForm, 0);
    std::filesystem::remove_all(folder);
}

TEST(Credential, RefusesWhatCannotBeStoredWithAClearError) {
    EXPECT_NO_THROW(EncryptCredential(std::string(127, 'x'), kKey));
    EXPECT_THROW(EncryptCredential(std::string(128, 'x'), kKey), gw::Error);
    EXPECT_THROW(EncryptCredential(std::string("zero\0inside", 11), kKey), gw::Error);
    EXPECT_THROW(EncryptCredential("name", ""), gw::Error);
    EXPECT_THROW(DecryptCredential("value", ""), gw::Error);
}

TEST(Credential, AnotherKeyReadsBackAsAnotherTextWithoutAnError) {
    std::string value = EncryptCredential("Soldier of Fortune", kKey);
    EXPECT_NE(EncryptCredential("Soldier of Fortune", "another key"), value);
    EXPECT_NE(DecryptCredential(value, "another key"), "Soldier of Fortune");
    EXPECT_EQ(DecryptCredential(EncryptCredential("Soldier of Fortune", "another key"), "another key"),
              "Soldier of Fortune");
}

// The key the launcher uses lives in the player's registry, not in settings.ini.
class CredentialKeySetting : public ::testing::Test {
protected:
    void TearDown() override {
        RegDeleteKeyValueA(HKEY_CURRENT_USER, CredentialKeyRegistryPath, CredentialKeyValueName);
    }

    static void Set(DWORD type, const std::string& data) {
        ASSERT_EQ(RegSetKeyValueA(HKEY_CURRENT_USER, CredentialKeyRegistryPath, CredentialKeyValueName, type,
                                  data.c_str(), static_cast<DWORD>(data.size() + 1)),
                  ERROR_SUCCESS);
    }
};

TEST_F(CredentialKeySetting, DefaultsToTheBuiltInKeyAndFollowsTheRegistryValue) {
    RegDeleteKeyValueA(HKEY_CURRENT_USER, CredentialKeyRegistryPath, CredentialKeyValueName);
    EXPECT_EQ(CredentialKey(), "kes+hojaQinA%pim");
    EXPECT_EQ(EncryptCredential("hunter2"), "~gw64~AUUKUTf5AMg=");

    Set(REG_SZ, "my own key");
    EXPECT_EQ(CredentialKey(), "my own key");
    EXPECT_EQ(DecryptCredential(EncryptCredential("player")), "player");
    EXPECT_EQ(EncryptCredential("player"), EncryptCredential("player", "my own key"));
}

TEST_F(CredentialKeySetting, AnEmptyOrNonTextKeyIsRefused) {
    Set(REG_SZ, "");
    EXPECT_THROW(CredentialKey(), gw::Error);
    EXPECT_THROW(EncryptCredential("player"), gw::Error);
    try {
        DecryptCredential("value");
        ADD_FAILURE() << "no error";
    } catch (const gw::Error& e) {
        EXPECT_NE(std::string(e.what()).find("CredentialKey"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("empty"), std::string::npos) << e.what();
    }
    DWORD number = 7;
    ASSERT_EQ(RegSetKeyValueA(HKEY_CURRENT_USER, CredentialKeyRegistryPath, CredentialKeyValueName, REG_DWORD, &number,
                              sizeof number),
              ERROR_SUCCESS);
    EXPECT_THROW(CredentialKey(), gw::Error);
}

}  // namespace

}  // namespace gw::settings
