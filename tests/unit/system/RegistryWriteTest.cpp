#include <gtest/gtest.h>

#include <string>

#include "system/Error.h"
#include "system/Registry.h"

namespace gw {

namespace {

// The current user's keys of the test prefix, as the launcher writes its own there.
constexpr const char* kTestRoot = "Software\\Gatewright Tests";
constexpr const char* kTestKey = "Software\\Gatewright Tests\\Write\\Deep";

class RegistryWriteTest : public testing::Test {
protected:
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
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kTestKey, 0, KEY_SET_VALUE, &key), ERROR_SUCCESS);
    DWORD number = 7;
    RegSetValueExA(key, "Number", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number);
    RegCloseKey(key);
    EXPECT_EQ(gw::ReadRegistryText(HKEY_CURRENT_USER, kTestKey, "Number"), std::nullopt);
}

TEST_F(RegistryWriteTest, DeletesAKeyWithEverythingBelowItAndAMissingOneQuietly) {
    const std::string top = std::string(kTestRoot) + "\\Write";
    gw::WriteRegistryText(HKEY_CURRENT_USER, kTestKey, "v", "x");
    gw::WriteRegistryText(HKEY_CURRENT_USER, top, "v", "y");
    gw::WriteRegistryText(HKEY_CURRENT_USER, std::string(kTestRoot) + "\\Beside", "v", "z");
    gw::DeleteRegistryTree(HKEY_CURRENT_USER, top);
    HKEY key = nullptr;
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
        EXPECT_NE(std::string(e.what()).find("cannot be written"), std::string::npos) << e.what();
    }
}

}  // namespace

}  // namespace gw
