/*
 * Checks the functions that write, read and delete registry values and keys below the current
 * user's test root. The first tests use the narrow text functions, the later ones the wide
 * functions that carry a value as its type and raw bytes. The fixture empties the root around each
 * test, so tests start without the key and the first write has to make it together with its
 * parents.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "system/Error.h"
#include "system/Registry.h"
#include "system/TextConversion.h"

namespace gw {

namespace {

// The current user's keys of the test prefix, as the launcher writes its own there.
constexpr const char* kTestRoot = "Software\\Gatewright Tests";
constexpr const char* kTestKey = "Software\\Gatewright Tests\\Write\\Deep";

class RegistryWriteTest : public testing::Test {
protected:
    // RegDeleteKeyA refuses a key that has subkeys, so the tree below goes first. The results are
    // ignored because the root is usually absent at this point.
    void SetUp() override {
        RegDeleteTreeA(HKEY_CURRENT_USER, kTestRoot);
        RegDeleteKeyA(HKEY_CURRENT_USER, kTestRoot);
    }
    void TearDown() override { SetUp(); }
};

TEST_F(RegistryWriteTest, WritesTextsThatReadBackAndMakesTheKeysAboveThem) {
    const std::string longText(3000, 'q');
    struct Case {
        const char* name;
        std::string text;
    };
    // The empty name stands for the key's default value. An empty text is a value too and must
    // read back as "", not as nullopt.
    const Case cases[] = {
        {"", "URL:bf2 join link"}, {"URL Protocol", ""}, {"Long", longText}, {"Quotes", "\"a\" \"%1\""}};
    for (const Case& c : cases) {
        gw::WriteRegistryText(HKEY_CURRENT_USER, kTestKey, c.name, c.text);
        EXPECT_EQ(gw::ReadRegistryText(HKEY_CURRENT_USER, kTestKey, c.name), c.text) << c.name;
    }
    // Written again, a value is replaced.
    gw::WriteRegistryText(HKEY_CURRENT_USER, kTestKey, "", "second");
    EXPECT_EQ(gw::ReadRegistryText(HKEY_CURRENT_USER, kTestKey, ""), "second");
}

TEST_F(RegistryWriteTest, ReadsNothingForAMissingKeyValueOrAValueOfAnotherType) {
    EXPECT_EQ(gw::ReadRegistryText(HKEY_CURRENT_USER, kTestKey, ""), std::nullopt);
    gw::WriteRegistryText(HKEY_CURRENT_USER, kTestKey, "There", "x");
    EXPECT_EQ(gw::ReadRegistryText(HKEY_CURRENT_USER, kTestKey, "Missing"), std::nullopt);
    HKEY key = nullptr;
    // WriteRegistryText stores only text, so the number is set through the Windows API. This opens
    // the key without creating it and relies on the write of "There" above.
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kTestKey, 0, KEY_SET_VALUE, &key), ERROR_SUCCESS);
    DWORD number = 7;
    RegSetValueExA(key, "Number", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number);
    RegCloseKey(key);
    EXPECT_EQ(gw::ReadRegistryText(HKEY_CURRENT_USER, kTestKey, "Number"), std::nullopt);
}

TEST_F(RegistryWriteTest, DeletesAKeyWithEverythingBelowItAndAMissingOneQuietly) {
    // The deleted key has both a value and a subkey, while "Beside" is a sibling that has to
    // survive.
    const std::string top = std::string(kTestRoot) + "\\Write";
    gw::WriteRegistryText(HKEY_CURRENT_USER, kTestKey, "v", "x");
    gw::WriteRegistryText(HKEY_CURRENT_USER, top, "v", "y");
    gw::WriteRegistryText(HKEY_CURRENT_USER, std::string(kTestRoot) + "\\Beside", "v", "z");
    gw::DeleteRegistryTree(HKEY_CURRENT_USER, top);
    HKEY key = nullptr;
    // The open is expected to fail, which leaves no handle to close.
    EXPECT_NE(RegOpenKeyExA(HKEY_CURRENT_USER, top.c_str(), 0, KEY_READ, &key), ERROR_SUCCESS);
    EXPECT_EQ(gw::ReadRegistryText(HKEY_CURRENT_USER, std::string(kTestRoot) + "\\Beside", "v"), "z");
    EXPECT_NO_THROW(gw::DeleteRegistryTree(HKEY_CURRENT_USER, top));
}

TEST_F(RegistryWriteTest, TellsAKeyThatCannotBeWritten) {
    // A root that is no open key.
    try {
        gw::WriteRegistryText(reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x1234)), "x", "", "x");
        FAIL() << "no error";
    } catch (const gw::Error& e) {
        // Only a part of the message is compared, so the rest of its wording may change.
        EXPECT_NE(std::string(e.what()).find("cannot be written"), std::string::npos) << e.what();
    }
}

// A value of `type` holding exactly `bytes`.
gw::RegistryValue ValueOf(DWORD type, std::string_view bytes) {
    // Takes a view rather than a C string because the bytes contain NULs, at which a plain const
    // char* would end.
    return {type, std::vector<BYTE>(bytes.begin(), bytes.end())};
}

// Writes each value and reads it back twice over: as type and bytes, then as the text
// RegistryValueText makes of them. Code page 1252 has neither of the non-ASCII letters used here,
// so a detour through it would lose them.
TEST_F(RegistryWriteTest, WideValuesKeepTheirTypeAndBytesAndTheirTextWhateverTheCodePage) {
    const std::wstring key = L"Software\\Gatewright Tests\\Wide \x03A9";
    using namespace std::string_view_literals;
    struct Case {
        const wchar_t* name;
        gw::RegistryValue value;
        std::optional<std::wstring> text;
        bool storedAsGiven = true;  // a string without its closing NUL may get one
    };
    // Strings are spelled as UTF-16 bytes, low byte first. "a\0b\0" is the two units of "ab" with
    // no closing NUL. "a\0b" is one whole unit and a stray byte, so its text is "a". The row with
    // a NUL inside must keep all eight bytes although its text stops after "a". A string type with
    // no bytes gives an empty text, and a type that is not a string gives nullopt.
    const Case cases[] = {
        {L"", gw::RegistryString(L"\"C:\\\x03A9mega \x4E2D\\Gatewright.exe\" \"%1\""),
         L"\"C:\\\x03A9mega \x4E2D\\Gatewright.exe\" \"%1\""},
        {L"Empty", gw::RegistryString(L""), L""},
        {L"Expand", ValueOf(REG_EXPAND_SZ, "%\0x\0%\0\0\0"sv), L"%x%"},
        {L"No closing NUL", ValueOf(REG_SZ, "a\0b\0"sv), L"ab", false},
        {L"NUL inside", ValueOf(REG_SZ, "a\0\0\0b\0\0\0"sv), L"a"},
        {L"Odd length", ValueOf(REG_SZ, "a\0b"sv), L"a", false},
        {L"Nothing", ValueOf(REG_SZ, ""sv), L""},
        {L"Number", ValueOf(REG_DWORD, "\x04\x03\x02\x01"sv), std::nullopt},
        {L"Binary", ValueOf(REG_BINARY, "\0\xFF\x07"sv), std::nullopt},
        {L"Multi", ValueOf(REG_MULTI_SZ, "a\0\0\0b\0\0\0\0\0"sv), std::nullopt},
        {L"\x03A9 name", gw::RegistryString(L"x"), L"x"},
    };
    // Looked at before the loop to show that the first write makes the key, and that reading from
    // a missing key gives nullopt instead of an error.
    EXPECT_FALSE(gw::RegistryKeyExists(HKEY_CURRENT_USER, key));
    EXPECT_EQ(gw::ReadRegistryValue(HKEY_CURRENT_USER, key, L""), std::nullopt);
    for (const Case& c : cases) {
        gw::WriteRegistryValue(HKEY_CURRENT_USER, key, c.name, c.value);
        const auto read = gw::ReadRegistryValue(HKEY_CURRENT_USER, key, c.name);
        ASSERT_TRUE(read.has_value()) << gw::EncodeText(c.name);
        if (c.storedAsGiven) {
            EXPECT_EQ(*read, c.value) << gw::EncodeText(c.name);
        } else {
            // The bytes may have gained a closing NUL, so only the type is compared here; the text
            // is still checked below.
            EXPECT_EQ(read->Type, c.value.Type) << gw::EncodeText(c.name);
        }
        EXPECT_EQ(gw::RegistryValueText(*read), c.text) << gw::EncodeText(c.name);
    }
    EXPECT_TRUE(gw::RegistryKeyExists(HKEY_CURRENT_USER, key));
    EXPECT_EQ(gw::ReadRegistryValue(HKEY_CURRENT_USER, key, L"Missing"), std::nullopt);
}

TEST_F(RegistryWriteTest, RemovesAValueOrAnEmptyKeyAndLeavesAKeyWithAnythingInIt) {
    // This key gets two values and one subkey, which are then taken away step by step to show what
    // keeps a key from being deleted.
    const std::wstring top = L"Software\\Gatewright Tests\\Top";
    gw::WriteRegistryValue(HKEY_CURRENT_USER, top + L"\\Below", L"v", gw::RegistryString(L"x"));
    gw::WriteRegistryValue(HKEY_CURRENT_USER, top, L"w", gw::RegistryString(L"y"));
    gw::WriteRegistryValue(HKEY_CURRENT_USER, top, L"stays", gw::RegistryString(L"z"));
    // A missing key or value is no error.
    EXPECT_NO_THROW(gw::DeleteRegistryValue(HKEY_CURRENT_USER, top + L"\\Missing", L"v"));
    EXPECT_NO_THROW(gw::DeleteRegistryValue(HKEY_CURRENT_USER, top, L"missing"));
    EXPECT_NO_THROW(gw::DeleteEmptyRegistryKey(HKEY_CURRENT_USER, top + L"\\Missing"));
    gw::DeleteRegistryValue(HKEY_CURRENT_USER, top, L"w");
    EXPECT_EQ(gw::ReadRegistryValue(HKEY_CURRENT_USER, top, L"w"), std::nullopt);
    EXPECT_EQ(gw::ReadRegistryValue(HKEY_CURRENT_USER, top, L"stays"), gw::RegistryString(L"z"));
    // A key with a value, or with a key below it, stays.
    gw::DeleteEmptyRegistryKey(HKEY_CURRENT_USER, top + L"\\Below");
    EXPECT_TRUE(gw::RegistryKeyExists(HKEY_CURRENT_USER, top + L"\\Below"));
    gw::DeleteRegistryValue(HKEY_CURRENT_USER, top, L"stays");
    gw::DeleteEmptyRegistryKey(HKEY_CURRENT_USER, top);
    // The last value is gone by now, so the subkey alone is what keeps this key. The refused
    // delete raises nothing.
    EXPECT_TRUE(gw::RegistryKeyExists(HKEY_CURRENT_USER, top));
    // From here the keys go from the bottom up: without "v" the lower key is empty and can be
    // deleted, and only then is the upper one empty too.
    gw::DeleteRegistryValue(HKEY_CURRENT_USER, top + L"\\Below", L"v");
    gw::DeleteEmptyRegistryKey(HKEY_CURRENT_USER, top + L"\\Below");
    EXPECT_FALSE(gw::RegistryKeyExists(HKEY_CURRENT_USER, top + L"\\Below"));
    gw::DeleteEmptyRegistryKey(HKEY_CURRENT_USER, top);
    EXPECT_FALSE(gw::RegistryKeyExists(HKEY_CURRENT_USER, top));
}

}  // namespace

}  // namespace gw
