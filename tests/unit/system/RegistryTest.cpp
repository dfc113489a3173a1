/*
 * Stores raw values with the test helpers and reads them back through RegistryKey, which opens a
 * key in its constructor and tells by IsOpen whether that worked. The fixture clears the shared
 * test root around each test, so a test may count on the key being absent until it writes
 * something.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/TestRegistry.h"
#include "system/Error.h"
#include "system/Registry.h"

namespace gw {

namespace {

using namespace std::string_literals;

constexpr const char* kTestRoot = "SOFTWARE\\Gatewright Tests";
constexpr const char* kTestKey = "SOFTWARE\\Gatewright Tests\\Registry";

class RegistryKeyTest : public testing::Test {
protected:
    // Clears both registry views, since one test also writes to the 64-bit one. Running before a
    // test as well removes what an aborted run left behind.
    void SetUp() override {
        gw::test::DeleteRegistryKey(kTestRoot);
        gw::test::DeleteRegistryKey(kTestRoot, KEY_WOW64_64KEY);
    }
    void TearDown() override { SetUp(); }
};

TEST_F(RegistryKeyTest, ReadsStringsAsStoredUpToTheFirstNul) {
    struct Case {
        const char* name;
        DWORD type;
        std::string stored;
        std::string read;
    };
    // Long enough that a reader with a small fixed buffer would cut it off.
    const std::string longText(5000, 'x');
    // The s suffix keeps NULs inside a literal and adds none at its end, so each row stores
    // exactly the bytes it spells. "abc"s is three bytes with no terminator, while
    // "first\0second\0"s is 13 bytes, of which only the five before the first NUL are read.
    const Case cases[] = {
        {"Plain", REG_SZ, "C:\\Games\\BF2\0"s, "C:\\Games\\BF2"},
        {"NotExpanded", REG_EXPAND_SZ, "%SystemRoot%\\Games\0"s, "%SystemRoot%\\Games"},
        {"NulInside", REG_SZ, "first\0second\0"s, "first"},
        {"NulInsideExpandable", REG_EXPAND_SZ, "%A%\0%B%\0"s, "%A%"},
        {"NoClosingNul", REG_SZ, "abc"s, "abc"},
        {"Empty", REG_SZ, ""s, ""},
        {"OnlyNul", REG_SZ, "\0"s, ""},
        {"CodePage", REG_SZ, "D:\\Spiele\\Schlacht \xe4\xdf\0"s, "D:\\Spiele\\Schlacht \xe4\xdf"},
        {"Long", REG_SZ, longText + '\0', longText},
    };
    for (const Case& c : cases) gw::test::SetRegistryValue(kTestKey, c.name, c.type, c.stored);

    gw::RegistryKey key(HKEY_LOCAL_MACHINE, kTestKey);
    ASSERT_TRUE(key.IsOpen());
    for (const Case& c : cases) EXPECT_EQ(key.ReadString(c.name), c.read) << c.name;
}

TEST_F(RegistryKeyTest, MissingValueReadsEmpty) {
    gw::test::SetRegistryString(kTestKey, "Other", "value");
    gw::RegistryKey key(HKEY_LOCAL_MACHINE, kTestKey);
    ASSERT_TRUE(key.IsOpen());
    EXPECT_EQ(key.ReadString("Missing"), "");
}

TEST_F(RegistryKeyTest, ValuesOfOtherTypesRaiseNamingTheValue) {
    struct Case {
        const char* name;
        DWORD type;
        std::string stored;
    };
    // The type alone decides: the REG_BINARY row holds readable text and the REG_NONE row holds no
    // bytes, yet both must raise.
    const Case cases[] = {
        {"Number", REG_DWORD, "\x05\0\0\0"s},
        {"Wide", REG_QWORD, "\x05\0\0\0\0\0\0\0"s},
        {"Bytes", REG_BINARY, "C:\\Games\0"s},
        {"Several", REG_MULTI_SZ, "a\0b\0\0"s},
        {"Nothing", REG_NONE, ""s},
    };
    for (const Case& c : cases) gw::test::SetRegistryValue(kTestKey, c.name, c.type, c.stored);

    gw::RegistryKey key(HKEY_LOCAL_MACHINE, kTestKey);
    ASSERT_TRUE(key.IsOpen());
    for (const Case& c : cases) {
        try {
            (void)key.ReadString(c.name);
            // Without this a read that does not throw would pass unnoticed. ADD_FAILURE, unlike
            // FAIL, goes on to the remaining rows.
            ADD_FAILURE() << c.name << " was read as a string";
        } catch (const gw::Error& error) {
            EXPECT_EQ(std::string(error.what()), "Invalid data type for '"s + c.name + "'");
        }
    }
}

TEST_F(RegistryKeyTest, OpensOnlyAnExistingKeyOfThe32BitView) {
    {
        // A key that did not open reads as empty instead of raising.
        gw::RegistryKey missing(HKEY_LOCAL_MACHINE, kTestKey);
        EXPECT_FALSE(missing.IsOpen());
        EXPECT_EQ(missing.ReadString("InstallDir"), "");
    }
    EXPECT_FALSE(gw::test::RegistryKeyExists(kTestKey)) << "opening must not create the key";

    // The game registers itself in the view 32-bit programs see; the same path in
    // the 64-bit view is another key.
    gw::test::SetRegistryString(kTestKey, "Where", "64-bit view", KEY_WOW64_64KEY);
    // Must come before the 32-bit write below: only while the path exists in the 64-bit view alone
    // does a failed open show that the views are kept apart.
    EXPECT_FALSE(gw::RegistryKey(HKEY_LOCAL_MACHINE, kTestKey).IsOpen());

    gw::test::SetRegistryString(kTestKey, "Where", "32-bit view");
    EXPECT_EQ(gw::RegistryKey(HKEY_LOCAL_MACHINE, kTestKey).ReadString("Where"), "32-bit view");
    EXPECT_EQ(gw::RegistryKey(HKEY_LOCAL_MACHINE, "\\"s + kTestKey).ReadString("Where"), "32-bit view")
        << "a leading backslash starts at the root key";
}

}  // namespace

}  // namespace gw
