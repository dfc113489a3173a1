#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/CodePage.h"
#include "system/Error.h"
#include "system/FileSystem.h"
#include "system/IniFile.h"

namespace gw {

namespace {

namespace fs = std::filesystem;

class IniFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process in the name: the code-page runs of this suite may run beside it.
        folder_ = fs::temp_directory_path() /
                  ("gw_ini_" + std::to_string(GetCurrentProcessId()) + "_" +
                   std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::string PathOf(const std::string& name) const { return (folder_ / name).string(); }
    void WriteRaw(const std::string& name, const std::string& bytes) const {
        std::ofstream(folder_ / name, std::ios::binary) << bytes;
    }

    fs::path folder_;
};

TEST(ParseProfileInteger, TakesOnlyExactDecimalAndHexadecimalForms) {
    struct Case {
        const char* text;
        bool valid;
        int value;
    };
    static constexpr Case cases[] = {
        {"0", true, 0},
        {"9", true, 9},
        {"-5", true, -5},
        {"+7", true, 7},
        {"0x3", true, 3},
        {"0X10", true, 16},
        {"0xff", true, 255},
        {"0xFFFFFFFF", true, -1},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, -2147483647 - 1},
        {"007", true, 7},
        {"", false, 0},
        {"-", false, 0},
        {"0x", false, 0},
        {"0x1g", false, 0},
        {"0x123456789", false, 0},
        {"0x-1", false, 0},
        {"12abc", false, 0},
        {"yes", false, 0},
        {"1.5", false, 0},
        {" 5", false, 0},
        {"2147483648", false, 0},
        {"-2147483649", false, 0},
        {"99999999999999999999", false, 0},
    };
    for (const Case& c : cases) {
        int value = 12345;
        EXPECT_EQ(gw::ParseProfileInteger(c.text, value), c.valid) << c.text;
        if (c.valid) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
}

TEST_F(IniFileTest, ReadsValuesWithTheirDefaults) {
    WriteRaw("a.ini",
             "[S]\r\nText=  hello world  \r\nQuoted=\"in quotes\"\r\nNum=0x3\r\nWord=yes\r\nTwo=2\r\nZero=0\r\n"
             "Empty=\r\nLong=" +
                 std::string(3000, 'x') + "\r\n");
    gw::IniFile ini(PathOf("a.ini"));
    EXPECT_EQ(ini.ReadString("S", "Text", "d"), "hello world");
    EXPECT_EQ(ini.ReadString("S", "Quoted", "d"), "in quotes");
    EXPECT_EQ(ini.ReadString("S", "Missing", "d"), "d");
    EXPECT_EQ(ini.ReadString("Other", "Text", ""), "");
    EXPECT_EQ(ini.ReadString("S", "Long", ""), std::string(2047, 'x'));
    EXPECT_EQ(ini.ReadInteger("S", "Num", 7), 3);
    EXPECT_EQ(ini.ReadInteger("S", "Word", 7), 7);
    EXPECT_EQ(ini.ReadInteger("S", "Empty", 7), 7);
    EXPECT_EQ(ini.ReadInteger("S", "Missing", -7), -7);
    EXPECT_TRUE(ini.ReadBool("S", "Two", false));
    EXPECT_FALSE(ini.ReadBool("S", "Zero", true));
    EXPECT_TRUE(ini.ReadBool("S", "Word", true));
    EXPECT_FALSE(ini.ReadBool("S", "Word", false));
    EXPECT_TRUE(ini.ReadBool("S", "Missing", true));
}

TEST_F(IniFileTest, WritesReachTheFileAtOnceAndKeepOtherLines) {
    WriteRaw("b.ini", "; a comment\r\n[Keep]\r\nMine=stays\r\n[S]\r\nOld=1\r\nOther=x\r\n");
    gw::IniFile ini(PathOf("b.ini"));
    ini.WriteInteger("S", "Old", -42);
    ini.WriteBool("S", "Flag", true);
    ini.WriteString("New", "Text", "a=b; c");
    EXPECT_EQ(gw::ReadFileBytes(PathOf("b.ini")),
              "; a comment\r\n[Keep]\r\nMine=stays\r\n[S]\r\nOld=-42\r\nOther=x\r\nFlag=1\r\n[New]\r\nText=a=b; c\r\n");
    EXPECT_EQ(ini.ReadInteger("S", "Old", 0), -42);
    EXPECT_EQ(ini.ReadString("New", "Text", ""), "a=b; c");
}

TEST_F(IniFileTest, EveryByteButLineEndsSurvivesInsideAValue) {
    std::string value = "<";
    for (int b = 1; b < 256; ++b)
        if (b != '\r' && b != '\n') value += static_cast<char>(b);
    value += ">";
    gw::IniFile ini(PathOf("c.ini"));
    ini.WriteString("User", "Bytes", value);
    EXPECT_EQ(ini.ReadString("User", "Bytes", ""), value);
}

class IniFileCodePage : public IniFileTest {};

// Values of random bytes, written through the profile functions and read back from a
// copy of the file (so from the disk, not from the functions' cache): every value
// that ReadsBackUnchanged accepts reads back exactly, and it turns down no value that
// reads back unless a quote, or a no-break or ideographic space that the functions may
// count as a blank, stands at one of its ends.
TEST_F(IniFileCodePage, ReadsBackUnchangedAgreesWithTheProfileFunctions) {
    static constexpr char kBytes[] = "aZ09 \t\"'=;[]\\";
    std::uint32_t state = 2024;
    auto next = [&state](std::uint32_t n) {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % n;
    };
    std::vector<std::string> values;
    for (int i = 0; i < 1500; ++i) {
        std::string value;
        for (std::uint32_t n = 1 + next(10); n > 0; --n)
            value += next(2) ? static_cast<char>(0x80 + next(128)) : kBytes[next(sizeof kBytes - 1)];
        values.push_back(value);
    }
    // Characters some code page counts as blanks: no-break and ideographic spaces.
    for (const std::wstring& blank : {std::wstring(L"\x00a0"), std::wstring(L"\x3000")}) {
        const std::string b = gw::test::Ansi(blank);
        for (const std::string& value : {b + "x", "x" + b, "x" + b + "x"}) values.push_back(value);
    }
    const std::string written = PathOf("written.ini");
    for (std::size_t i = 0; i < values.size(); ++i)
        ASSERT_TRUE(WritePrivateProfileStringA("V", std::to_string(i).c_str(), values[i].c_str(), written.c_str()));
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, written.c_str());
    fs::copy_file(written, PathOf("copy.ini"));
    gw::IniFile copy(PathOf("copy.ini"));

    int accepted = 0, changed = 0;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const std::string& value = values[i];
        const bool same = copy.ReadString("V", std::to_string(i), "") == value;
        const std::wstring wide = gw::test::Wide(value);
        auto quoteOrBlank = [](wchar_t c) { return c == L'"' || c == L'\'' || c == 0xA0 || c == 0x3000; };
        const bool quoteOrBlankAtAnEnd = !wide.empty() && (quoteOrBlank(wide.front()) || quoteOrBlank(wide.back()));
        if (gw::ReadsBackUnchanged(value)) {
            ++accepted;
            EXPECT_TRUE(same) << testing::PrintToString(value);
        } else {
            EXPECT_TRUE(!same || quoteOrBlankAtAnEnd) << testing::PrintToString(value);
        }
        changed += !same;
        // In code page 1252 every byte is a character of its own, so only the bytes at
        // the ends decide: above 32, no quote, no no-break space.
        if (gw::test::ExpectedCodePage() == 1252) {
            auto kept = [](char c) {
                const auto b = static_cast<unsigned char>(c);
                return b > 0x20 && b != '"' && b != '\'' && b != 0xA0;
            };
            EXPECT_EQ(gw::ReadsBackUnchanged(value), kept(value.front()) && kept(value.back()))
                << testing::PrintToString(value);
        }
    }
    EXPECT_GT(accepted, 150);
    // In a double-byte code page many byte pairs are no character and come back changed.
    if (gw::test::ExpectedCodePage() != 1252) {
        EXPECT_GT(changed, 150);
    }
}

TEST_F(IniFileTest, ASectionIsReadAndWrittenWhole) {
    WriteRaw("s.ini", "[Before]\r\nA=1\r\n[List]\r\n1=old\r\n2=older\r\n[After]\r\nB=2\r\n");
    gw::IniFile ini(PathOf("s.ini"));
    // What the key functions would trim or strip, and what a line's own syntax holds.
    const std::vector<std::string> lines = {"1=\"quoted\"",          "2='single'",        "3=a=b",
                                            "4=;not a comment",      "5=[not a section]", "6=inner  blanks",
                                            "7=\xC3\xA9\xE2\x82\xAC"};
    ini.WriteSection("List", lines);
    EXPECT_EQ(ini.ReadSection("List"), lines);
    EXPECT_EQ(ini.ReadString("Before", "A", ""), "1");
    EXPECT_EQ(ini.ReadString("After", "B", ""), "2");
    const std::string file = gw::ReadFileBytes(PathOf("s.ini"));
    EXPECT_EQ(file.find("older"), std::string::npos) << "the old lines go";
    EXPECT_NE(file.find("4=;not a comment\r\n"), std::string::npos) << file;

    // A copy of the file, so the lines come from the disk and not the system's cache.
    fs::copy_file(PathOf("s.ini"), PathOf("copy.ini"));
    EXPECT_EQ(gw::IniFile(PathOf("copy.ini")).ReadSection("List"), lines);

    // More lines than one buffer holds, and none at all.
    std::vector<std::string> many;
    for (int i = 1; i <= 1000; ++i) many.push_back(std::to_string(i) + "=Player number " + std::to_string(i));
    ini.WriteSection("Many", many);
    EXPECT_EQ(ini.ReadSection("Many"), many);
    ini.WriteSection("List", {});
    EXPECT_EQ(ini.ReadSection("List"), std::vector<std::string>{});
    EXPECT_EQ(ini.ReadSection("Missing"), std::vector<std::string>{});
    EXPECT_EQ(ini.ReadString("After", "B", ""), "2");
}

TEST_F(IniFileTest, ARefusedWriteNamesThePath) {
    fs::create_directories(folder_ / "settings.ini");
    fs::path missing = folder_ / "no such folder" / "x.ini";
    for (const std::string& path : {PathOf("settings.ini"), missing.string()}) {
        gw::IniFile ini(path);
        try {
            ini.WriteString("S", "K", "v");
            ADD_FAILURE() << "no error for " << path;
        } catch (const gw::Error& e) {
            EXPECT_EQ(std::string(e.what()), "Unable to write to " + path);
        }
        EXPECT_THROW(ini.WriteBool("S", "K", true), gw::Error);
        EXPECT_THROW(ini.WriteInteger("S", "K", 1), gw::Error);
        EXPECT_THROW(ini.WriteSection("S", {"1=v"}), gw::Error);
    }
}

}  // namespace

}  // namespace gw
