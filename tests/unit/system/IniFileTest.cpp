/*
 * Checks gw::IniFile against exact file bytes and against the Windows profile functions, which
 * serve as the yardstick for what a file means. A test writes a file raw into its own folder, lets
 * IniFile read or edit it, then looks at the result through IniFile, as bytes, or in a copy under
 * another name. The copies are needed because Windows may answer from a cache for a path it has
 * just written, which would prove nothing about the disk. Edits must leave all other lines as they
 * were, and a write that fails must throw gw::Error with the path and keep the old file.
 */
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
#include "system/TextConversion.h"
#include "system/UniqueHandle.h"

namespace gw {

namespace {

namespace fs = std::filesystem;

// Gives each test an empty folder named after the process and the test, so tests can all use short
// names such as copy.ini without meeting each other's files.
class IniFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process in the name: the code-page runs of this suite may run beside it.
        folder_ = fs::temp_directory_path() /
                  ("gw_ini_" + std::to_string(GetCurrentProcessId()) + "_" +
                   std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Process ids are used again, so a run that was broken off may have left this very folder.
        // Its files would upset the listings, and a copy.ini in it would make fs::copy_file throw.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::string PathOf(const std::string& name) const { return (folder_ / name).string(); }
    void WriteRaw(const std::string& name, const std::string& bytes) const {
        // Binary, because text mode would write every line feed as a carriage return and line
        // feed, and the tests on line ends compare bytes. The stream is a temporary, so the file
        // is closed again when this statement ends.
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
    // Decimal numbers are held to the signed 32-bit range, while hexadecimal ones may fill all 32
    // bits: 0xFFFFFFFF is accepted and gives -1, but 2147483648 is turned down. Nine hexadecimal
    // digits are too many. The whole text must be the number, so a blank in front or letters
    // behind make it invalid. The lowest value is written as -2147483647 - 1 because 2147483648 is
    // no int in C++.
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
        // A value that stands in no row, so a parse that reports success without setting the
        // result is caught.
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
    // The 3000 characters come back cut to 2047, which is what a buffer of 2048 holds beside its
    // closing null.
    EXPECT_EQ(ini.ReadString("S", "Long", ""), std::string(2047, 'x'));
    EXPECT_EQ(ini.ReadInteger("S", "Num", 7), 3);
    // A value that is there but is no number, "yes" or empty, gives the default just as a missing
    // key does.
    EXPECT_EQ(ini.ReadInteger("S", "Word", 7), 7);
    EXPECT_EQ(ini.ReadInteger("S", "Empty", 7), 7);
    EXPECT_EQ(ini.ReadInteger("S", "Missing", -7), -7);
    // Each of these defaults is the opposite of the expected result, so the answer can only come
    // from the file. Any number but 0 counts as true, as the 2 shows. For "yes" both defaults are
    // tried, and each comes back as given.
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
    // The whole file is compared: Old changes in its place, Flag goes after the last line of its
    // section, and the new section comes at the end with no blank line before it. Only the first
    // "=" of a line separates, so "a=b; c" is kept whole, semicolon included.
    EXPECT_EQ(gw::ReadFileBytes(PathOf("b.ini")),
              "; a comment\r\n[Keep]\r\nMine=stays\r\n[S]\r\nOld=-42\r\nOther=x\r\nFlag=1\r\n[New]\r\nText=a=b; c\r\n");
    EXPECT_EQ(ini.ReadInteger("S", "Old", 0), -42);
    EXPECT_EQ(ini.ReadString("New", "Text", ""), "a=b; c");
}

TEST_F(IniFileTest, EveryByteButLineEndsSurvivesInsideAValue) {
    // The angle brackets shield the ends, where the profile functions strip blanks and a pair of
    // quotes. Byte 0 is left out because it would end the text. That leaves 253 bytes, or 255 with
    // the brackets.
    std::string value = "<";
    for (int b = 1; b < 256; ++b)
        if (b != '\r' && b != '\n') value += static_cast<char>(b);
    value += ">";
    gw::IniFile ini(PathOf("c.ini"));
    ini.WriteString("User", "Bytes", value);
    EXPECT_EQ(ini.ReadString("User", "Bytes", ""), value);
}

// The same folder handling under a second suite name, so that the test whose results depend on the
// ANSI code page can be run by itself under each page.
class IniFileCodePage : public IniFileTest {};

// Values of random bytes, written through the profile functions and read back from a
// copy of the file (so from the disk, not from the functions' cache): every value
// that ReadsBackUnchanged accepts reads back exactly, and it turns down no value that
// reads back unless a quote, or a no-break or ideographic space that the functions may
// count as a blank, stands at one of its ends.
TEST_F(IniFileCodePage, ReadsBackUnchangedAgreesWithTheProfileFunctions) {
    // Blanks, quotes and the signs that have a meaning in the lines of such a file, with a few
    // plain characters among them. The draw below uses sizeof kBytes - 1, which leaves out the
    // closing null.
    static constexpr char kBytes[] = "aZ09 \t\"'=;[]\\";
    // A fixed start gives the same values in each run, so a failure can be repeated.
    std::uint32_t state = 2024;
    auto next = [&state](std::uint32_t n) {
        state = state * 1664525u + 1013904223u;
        // The low bits of such a generator are poor: multiplier and addend are both odd, so the
        // lowest bit just alternates. Without the shift, next(2) would give 0 and 1 in turn.
        return (state >> 8) % n;
    };
    std::vector<std::string> values;
    for (int i = 0; i < 1500; ++i) {
        std::string value;
        // From 1 to 10 bytes, about half of them 0x80 or above, where double-byte pages keep their
        // lead bytes. No value is empty, which the calls of front() and back() further down rely
        // on.
        for (std::uint32_t n = 1 + next(10); n > 0; --n)
            value += next(2) ? static_cast<char>(0x80 + next(128)) : kBytes[next(sizeof kBytes - 1)];
        values.push_back(value);
    }
    // Characters some code page counts as blanks: no-break and ideographic spaces.
    for (const std::wstring& blank : {std::wstring(L"\x00a0"), std::wstring(L"\x3000")}) {
        const std::string b = gw::test::Ansi(blank);
        // The blank stands at the start, at the end and in the middle; only at an end can it be
        // stripped.
        for (const std::string& value : {b + "x", "x" + b, "x" + b + "x"}) values.push_back(value);
    }
    const std::string written = PathOf("written.ini");
    for (std::size_t i = 0; i < values.size(); ++i)
        ASSERT_TRUE(WritePrivateProfileStringA("V", std::to_string(i).c_str(), values[i].c_str(), written.c_str()));
    // With three null arguments the function writes out what it holds of the file. It has to come
    // before the copy, or the copy could lack values.
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, written.c_str());
    fs::copy_file(written, PathOf("copy.ini"));
    gw::IniFile copy(PathOf("copy.ini"));

    int accepted = 0, changed = 0;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const std::string& value = values[i];
        const bool same = copy.ReadString("V", std::to_string(i), "") == value;
        const std::wstring wide = gw::test::Wide(value);
        // Judged on wide characters and not on bytes: in a double-byte code page the byte 0xA0 can
        // be half of another character.
        auto quoteOrBlank = [](wchar_t c) { return c == L'"' || c == L'\'' || c == 0xA0 || c == 0x3000; };
        const bool quoteOrBlankAtAnEnd = !wide.empty() && (quoteOrBlank(wide.front()) || quoteOrBlank(wide.back()));
        // The two directions are not equally strict. An accepted value must come back exactly,
        // without exception. A rejected one should have changed, but a single quote mark at one
        // end, which the functions leave alone, may be rejected too.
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
                // Where char is signed, the bytes from 0x80 up are negative and would fail the
                // comparison with 0x20, so they are made unsigned first.
                const auto b = static_cast<unsigned char>(c);
                return b > 0x20 && b != '"' && b != '\'' && b != 0xA0;
            };
            EXPECT_EQ(gw::ReadsBackUnchanged(value), kept(value.front()) && kept(value.back()))
                << testing::PrintToString(value);
        }
    }
    // Without this floor a run in which hardly a value was accepted would pass while testing next
    // to nothing.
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
    // The section exists with two other lines, so this shows a replacement and not an addition to
    // them. The sections before and after it are read below to see that the edit stopped at its
    // borders.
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
    // The lines come to 20786 characters, or 21786 with a closing null for each, and all of them
    // have to be returned in order.
    for (int i = 1; i <= 1000; ++i) many.push_back(std::to_string(i) + "=Player number " + std::to_string(i));
    ini.WriteSection("Many", many);
    EXPECT_EQ(ini.ReadSection("Many"), many);
    // A section written with no lines reads the same as one that was never there, and the section
    // after it stays.
    ini.WriteSection("List", {});
    EXPECT_EQ(ini.ReadSection("List"), std::vector<std::string>{});
    EXPECT_EQ(ini.ReadSection("Missing"), std::vector<std::string>{});
    EXPECT_EQ(ini.ReadString("After", "B", ""), "2");
}

// Each edit made by IniFile and by the profile functions themselves, on copies of one
// file: both read back the same through the profile functions (from copies, so from the
// disk and not the functions' cache), and every line the edit is not about keeps its bytes.
TEST_F(IniFileTest, WritesReadBackAsTheProfileFunctionsOwnWritesDo) {
    enum class Edit { String, Delete, Section };
    struct Case {
        const char* what;
        const char* before;
        Edit edit;
        const char* section;
        const char* key;
        const char* value;  // for a section, its lines separated by "|"
        const char* kept;   // bytes of the file that stay as they are
    };
    // Section and key names match whatever their case, so KEY in section "a" replaces kEy in [A].
    // Where two sections share a name the first one is edited, and the second has to keep its K=2.
    // A section replaced by nothing is tested beside one that is replaced by lines, as the two
    // need different endings in the block built below.
    const Case cases[] = {
        {"a key replaced where it stands", "[A]\r\nK=1\r\nL=2\r\n", Edit::String, "A", "K", "new", "L=2\r\n"},
        {"a key of another case", "[A]\r\nkEy = 1\r\n", Edit::String, "a", "KEY", "2", "[A]\r\n"},
        {"a key added after the section's last line", "[A]\r\nK=1\r\n\r\n[B]\r\nM=3\r\n", Edit::String, "A", "N", "4",
         "\r\n\r\n[B]\r\nM=3\r\n"},
        {"a section added at the end of a file without a last line end", "[A]\r\nK=1", Edit::String, "C", "K", "5",
         "[A]\r\nK=1"},
        {"a key in the first of two sections of a name", "[A]\r\nK=1\r\n[A]\r\nK=2\r\n", Edit::String, "A", "K", "6",
         "[A]\r\nK=2\r\n"},
        {"lines before any section and comments stay", "; top\r\nK=0\r\n[A]\r\n; note\r\nK=1\r\n", Edit::String, "A",
         "K", "7", "; top\r\nK=0\r\n[A]\r\n; note\r\n"},
        {"a file of lone line feeds", "[A]\nK=1\nL=2\n", Edit::String, "A", "L", "8", "[A]\nK=1\n"},
        {"a key removed", "[A]\r\nK=1\r\nL=2\r\n", Edit::Delete, "A", "K", "", "[A]\r\nL=2\r\n"},
        {"a missing key removed", "[A]\r\nK=1\r\n", Edit::Delete, "A", "Z", "", "[A]\r\nK=1\r\n"},
        {"a section replaced", "[A]\r\n1=x\r\n2=y\r\n[B]\r\nK=1\r\n", Edit::Section, "A", "", "1=p|2=q|3=r",
         "[B]\r\nK=1\r\n"},
        {"a section emptied", "[A]\r\n1=x\r\n[B]\r\nK=1\r\n", Edit::Section, "A", "", "", "[B]\r\nK=1\r\n"},
        {"a section added", "[B]\r\nK=1\r\n", Edit::Section, "A", "", "1=p", "[B]\r\nK=1\r\n"},
    };
    // All places the cases write to, read after every case. Most are missing in any one file, and
    // both sides then give "(none)", so a key that turns up where it should not is noticed as
    // well.
    const std::vector<std::pair<std::string, std::string>> probes = {{"A", "K"}, {"A", "L"},  {"A", "N"}, {"A", "1"},
                                                                     {"A", "2"}, {"A", "3"},  {"B", "M"}, {"B", "K"},
                                                                     {"C", "K"}, {"A", "KEY"}};
    for (const Case& c : cases) {
        WriteRaw("ours.ini", c.before);
        WriteRaw("theirs.ini", c.before);
        gw::IniFile ours(PathOf("ours.ini"));
        const std::string theirs = PathOf("theirs.ini");
        std::vector<std::string> lines;
        // Splits "1=p|2=q|3=r" into three lines. An empty value never enters the loop and gives no
        // lines, and the last line has no bar after it, so the rest is then set to empty to end
        // the loop.
        for (std::string_view rest = c.value; !rest.empty();) {
            const std::size_t bar = rest.find('|');
            lines.emplace_back(rest.substr(0, bar));
            rest = bar == std::string_view::npos ? std::string_view() : rest.substr(bar + 1);
        }
        std::string block;
        for (const std::string& line : lines) block += line + '\0';
        // WritePrivateProfileSectionA takes its lines each closed by a null and the list closed by
        // one more: "1=p" becomes the three characters and two nulls. With no lines there is no
        // null yet, so two are added.
        block += std::string(lines.empty() ? 2 : 1, '\0');
        switch (c.edit) {
            case Edit::String:
                ours.WriteString(c.section, c.key, c.value);
                WritePrivateProfileStringA(c.section, c.key, c.value, theirs.c_str());
                break;
            case Edit::Delete:
                ours.DeleteKey(c.section, c.key);
                // A null value removes the key, where an empty string would leave it there without
                // a value.
                WritePrivateProfileStringA(c.section, c.key, nullptr, theirs.c_str());
                break;
            case Edit::Section:
                ours.WriteSection(c.section, lines);
                WritePrivateProfileSectionA(c.section, block.data(), theirs.c_str());
                break;
        }
        WritePrivateProfileStringA(nullptr, nullptr, nullptr, theirs.c_str());
        // fs::copy_file throws when its target exists, and each case uses the same two names, so
        // the copies of the case before must go first.
        fs::remove(PathOf("ours copy.ini"));
        fs::remove(PathOf("theirs copy.ini"));
        fs::copy_file(PathOf("ours.ini"), PathOf("ours copy.ini"));
        fs::copy_file(theirs, PathOf("theirs copy.ini"));
        const gw::IniFile oursRead(PathOf("ours copy.ini")), theirsRead(PathOf("theirs copy.ini"));
        for (const auto& [section, key] : probes)
            EXPECT_EQ(oursRead.ReadString(section, key, "(none)"), theirsRead.ReadString(section, key, "(none)"))
                << c.what << ": [" << section << "] " << key;
        for (const char* section : {"A", "B", "C"})
            EXPECT_EQ(oursRead.ReadSection(section), theirsRead.ReadSection(section))
                << c.what << ": [" << section << "]";
        // The lines the edit is not about keep their bytes, line ends and comments included.
        EXPECT_NE(gw::ReadFileBytes(PathOf("ours.ini")).find(c.kept), std::string::npos) << c.what;
    }
}

TEST_F(IniFileTest, AFileWithAByteOrderMarkKeepsItsEncoding) {
    struct Case {
        const char* what;
        std::string mark;
        std::string (*encode)(const std::wstring&);
    };
    auto utf16le = [](const std::wstring& text) {
        std::string bytes;
        for (wchar_t c : text) bytes += {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
        return bytes;
    };
    auto utf8 = [](const std::wstring& text) { return gw::EncodeText(text, CP_UTF8); };
    // The plus turns each lambda, which captures nothing, into the plain function pointer that the
    // case holds.
    const Case cases[] = {
        {"UTF-16", "\xFF\xFE", +utf16le},
        {"UTF-8", "\xEF\xBB\xBF", +utf8},
    };
    // "Caf\xE9" in the ANSI code page is U+00E9 in the file.
    const std::wstring before = L"[A]\r\nName=Caf\x00E9\r\n";
    for (const Case& c : cases) {
        WriteRaw("marked.ini", c.mark + c.encode(before));
        gw::IniFile ini(PathOf("marked.ini"));
        // In code page 1252 the byte E8 is U+00E8, so the value has to be converted on its way
        // into the file: to E8 00 in UTF-16LE and to C3 A8 in UTF-8. The test needs an ANSI code
        // page that has these letters at the same bytes.
        ini.WriteString("A", "Other", "Cr\xE8me");
        // Compares the file from its first byte, so a mark that was lost or written a second time
        // is seen, as is an old line put into another encoding.
        EXPECT_EQ(gw::ReadFileBytes(PathOf("marked.ini")),
                  c.mark + c.encode(L"[A]\r\nName=Caf\x00E9\r\nOther=Cr\x00E8me\r\n"))
            << c.what;
        EXPECT_EQ(ini.ReadString("A", "Other", ""), "Cr\xE8me") << c.what;
        EXPECT_EQ(ini.ReadString("A", "Name", ""), "Caf\xE9") << c.what;
    }
}

// A file that another program holds open, or that stands where no file can be read:
// the write is told, the old bytes stay and no new file is left beside them.
TEST_F(IniFileTest, AWriteThatCannotReplaceTheFileKeepsTheOldOne) {
    const std::string before = "[Friends]\r\n1=Alpha\r\n2=Bravo\r\n[Battlefield]\r\nFullscreen=1\r\n";
    struct Case {
        const char* what;
        DWORD share;  // what the other program lets others do with the file
    };
    // The first handle lets nobody else open the file, so even its old lines cannot be read. With
    // the second they can be read, and the edit fails only when the new file is to take the place
    // of the old one.
    const Case cases[] = {
        {"held open without sharing", 0},
        {"held open for reading and writing only, so that it cannot be replaced", FILE_SHARE_READ | FILE_SHARE_WRITE},
    };
    using Write = void (*)(gw::IniFile&);
    // Each kind of write is tried, since each has to keep the promise. WriteStrings changes one
    // key and adds a section in a single call, and neither part may reach the file.
    const std::pair<const char*, Write> writes[] = {
        {"WriteString", [](gw::IniFile& ini) { ini.WriteString("Battlefield", "Fullscreen", "0"); }},
        {"WriteStrings",
         [](gw::IniFile& ini) {
             ini.WriteStrings({{"Battlefield", "Fullscreen", "0"}, {"U", "K", "v"}});
         }},
        {"WriteSection", [](gw::IniFile& ini) { ini.WriteSection("Friends", {"1=Alpha"}); }},
        {"DeleteKey", [](gw::IniFile& ini) { ini.DeleteKey("Friends", "2"); }},
    };
    for (const Case& c : cases) {
        for (const auto& [name, write] : writes) {
            // Written anew each time, so a round that did damage the file does not spoil the ones
            // after it.
            WriteRaw("settings.ini", before);
            const std::string path = PathOf("settings.ini");
            {
                // Closed at the end of this block. It has to be gone before the bytes are read
                // below, because a handle that shares nothing would block that reading too.
                const gw::UniqueFile held(CreateFileA(path.c_str(), GENERIC_READ, c.share, nullptr, OPEN_EXISTING,
                                                      FILE_ATTRIBUTE_NORMAL, nullptr));
                ASSERT_TRUE(held) << c.what;
                gw::IniFile ini(path);
                try {
                    write(ini);
                    ADD_FAILURE() << c.what << ", " << name << ": no error";
                } catch (const gw::Error& e) {
                    EXPECT_EQ(std::string(e.what()), "Unable to write to " + path) << c.what << ", " << name;
                }
            }
            EXPECT_EQ(gw::ReadFileBytes(path), before) << c.what << ", " << name;
            std::vector<std::string> names;
            // Lists the folder itself, so that a temporary file of whatever name is found.
            for (const auto& entry : fs::directory_iterator(folder_)) names.push_back(entry.path().filename().string());
            EXPECT_EQ(names, std::vector<std::string>{"settings.ini"}) << c.what << ", " << name;
        }
    }
}

TEST_F(IniFileTest, ARefusedWriteNamesThePath) {
    // A folder stands where the file should be, and the second path leads through a folder that
    // does not exist. Neither can take a file, and the missing folder is not to be made on the
    // way.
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
        // The other kinds of write must fail in the same way and not quietly drop the value.
        EXPECT_THROW(ini.WriteBool("S", "K", true), gw::Error);
        EXPECT_THROW(ini.WriteInteger("S", "K", 1), gw::Error);
        EXPECT_THROW(ini.WriteSection("S", {"1=v"}), gw::Error);
    }
}

}  // namespace

}  // namespace gw
