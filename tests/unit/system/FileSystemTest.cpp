/*
 * Tries the file system helpers on real files and checks what the disk holds afterwards. Apart
 * from the comparison of paths, each test works in a TestFolder of its own: it lays out files or
 * folders there, calls the helper and reads the folder again. EntriesOf lists the folder whole, so
 * a temporary file left behind fails a test just as a missing file does. Paths are put together as
 * narrow text and go through DecodeText where a helper takes wide text.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/TestFolder.h"
#include "system/FileSystem.h"
#include "system/TextConversion.h"
#include "system/UniqueHandle.h"

namespace gw {

namespace {

using gw::test::TestFolder;

// Names of everything in a folder but "." and "..".
std::vector<std::string> EntriesOf(const std::string& folder) {
    std::vector<std::string> names;
    // A folder that cannot be listed counts as empty. The callers all expect at least one name, so
    // a failed listing fails their comparison and cannot pass unseen.
    for (const gw::FolderEntry& entry : gw::ListFolder(folder + "\\*").value_or(std::vector<gw::FolderEntry>{}))
        if (entry.Name != "." && entry.Name != "..") names.push_back(entry.Name);
    return names;
}

// The new bytes replace the file whole, under a temporary name no file has yet: one
// that another program of the same process id left (or is writing) stays untouched.
TEST(ReplaceFileWhole, ReplacesTheFileAndLeavesNoOtherFileTouchedOrBehind) {
    struct Case {
        const char* what;
        const char* before;  // nullptr: no file yet
        bool othersTemporary;
    };
    const Case cases[] = {
        {"a new file", nullptr, false},
        {"a file replaced", "old bytes", false},
        {"a file emptied", "old", false},
        {"beside the temporary file of a process of the same id", "old", true},
    };
    for (const Case& c : cases) {
        TestFolder folder;
        const std::string path = folder.Path() + "\\settings.ini";
        if (c.before != nullptr) folder.WriteFile("settings.ini", c.before);
        // With process id 1234 this is settings.ini.1234-0.tmp: a name made from this process's
        // own id, as a process of the same id in another prefix could have left it.
        const std::string others = "settings.ini." + std::to_string(GetCurrentProcessId()) + "-0.tmp";
        if (c.othersTemporary) folder.WriteFile(others, "another prefix's");
        // The word "emptied" in the case's text picks the empty bytes, so rewording that case
        // would change what it tests.
        const std::string bytes = std::string(c.what).find("emptied") != std::string::npos ? "" : "new\r\nbytes";
        EXPECT_EQ(gw::ReplaceFileWhole(gw::DecodeText(path), bytes), DWORD{ERROR_SUCCESS}) << c.what;
        EXPECT_EQ(gw::ReadFileBytes(path), bytes) << c.what;
        std::vector<std::string> expected = {"settings.ini"};
        if (c.othersTemporary) {
            EXPECT_EQ(gw::ReadFileBytes(folder.Path() + "\\" + others), "another prefix's") << c.what;
            expected.insert(expected.begin(), others);
        }
        // The order of a listing is up to the file system, so both lists are sorted before they
        // are compared.
        std::vector<std::string> names = EntriesOf(folder.Path());
        std::sort(names.begin(), names.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(names, expected) << c.what;
    }
}

TEST(ReplaceFileWhole, AFailureGivesAnErrorCodeAndKeepsTheOldFile) {
    struct Case {
        const char* what;
        DWORD share;  // of a handle another program holds; 0 for a folder at the path
    };
    const Case cases[] = {
        {"a folder at the path", 0},
        {"a file held open without delete sharing", FILE_SHARE_READ | FILE_SHARE_WRITE},
    };
    for (const Case& c : cases) {
        TestFolder folder;
        const std::string path = folder.Path() + "\\settings.ini";
        gw::UniqueFile held;
        if (c.share == 0) {
            folder.MakeFolder("settings.ini");
        } else {
            folder.WriteFile("settings.ini", "old");
            // Windows lets a file be deleted or renamed over only while every open handle to it
            // shares deleting. This handle shares reading and writing alone, so the old bytes can
            // be read but the file cannot be replaced.
            held.reset(CreateFileA(path.c_str(), GENERIC_READ, c.share, nullptr, OPEN_EXISTING, 0, nullptr));
            ASSERT_TRUE(held) << c.what;
        }
        const DWORD code = gw::ReplaceFileWhole(gw::DecodeText(path), "new");
        EXPECT_NE(code, DWORD{ERROR_SUCCESS}) << c.what;
        // The handle goes before the bytes are read back, so that the check does not hang on what
        // the handle shares.
        held.reset();
        if (c.share != 0) {
            EXPECT_EQ(gw::ReadFileBytes(path), "old") << c.what;
        }
        EXPECT_EQ(EntriesOf(folder.Path()), std::vector<std::string>{"settings.ini"}) << c.what;
    }
}

TEST(CanCreateFile, TellsWhetherANewFileCouldBeMadeWithoutLeavingOrTouchingOne) {
    test::TestFolder folder;
    const std::string existing = folder.WriteFile("kept.ini", "[A]\r\nB=1\r\n");
    folder.MakeFolder("settings.ini");
    struct Case {
        std::string path;
        bool creatable;
    };
    const Case cases[] = {
        {folder.Path() + "\\new.ini", true},
        {existing, false},                          // never opened for writing, so never clobbered
        {folder.Path() + "\\settings.ini", false},  // a folder stands there
        {folder.Path() + "\\missing\\new.ini", false},
    };
    for (const Case& c : cases) EXPECT_EQ(gw::CanCreateFile(c.path), c.creatable) << c.path;
    // The first case was answered with yes, yet new.ini is not in the list: whatever the question
    // creates has to be gone again when it returns.
    EXPECT_EQ(EntriesOf(folder.Path()), (std::vector<std::string>{"kept.ini", "settings.ini"}));
    EXPECT_EQ(gw::ReadFileBytes(existing), "[A]\r\nB=1\r\n");
}

TEST(CreateFolders, MakesEveryMissingFolderOnThePath) {
    test::TestFolder folder;
    const std::string deep = folder.Path() + "\\Pellworth\\Gatewright";
    EXPECT_TRUE(gw::CreateFolders(deep));
    EXPECT_TRUE(gw::DirectoryExists(deep));
    EXPECT_TRUE(gw::CreateFolders(deep)) << "an existing folder is fine";

    // A file in the way of a folder cannot be replaced.
    folder.WriteFile("file", "x");
    // First the file stands in the middle of the path, then at its very end. The second differs
    // from the repeated call above, where a folder stood at the end and the answer was true.
    EXPECT_FALSE(gw::CreateFolders(folder.Path() + "\\file\\below"));
    EXPECT_FALSE(gw::CreateFolders(folder.Path() + "\\file"));
    EXPECT_EQ(gw::ReadFileBytes(folder.Path() + "\\file"), "x");
}

TEST(SamePath, ComparesPathsLetterForLetterWithoutRegardToCase) {
    struct Case {
        const wchar_t* first;
        const wchar_t* second;
        bool same;
    };
    // Capital and small omega, and capital and small A with two dots, count as the same letter.
    // The case with a question mark needs a comparison of wide text: converted to a code page
    // without omega, the letter could turn into "?" and the two paths would look alike. A path
    // that is only the start of another, or has one blank more, is a different path.
    const Case cases[] = {
        {L"C:\\Games\\Gatewright.exe", L"C:\\Games\\Gatewright.exe", true},
        {L"C:\\Games\\Gatewright.exe", L"c:\\GAMES\\gatewright.EXE", true},
        {L"C:\\\x03A9mega\\\x00C4.exe", L"c:\\\x03C9MEGA\\\x00E4.exe", true},  // letters beyond ASCII
        {L"C:\\\x03A9mega\\x.exe", L"C:\\?mega\\x.exe", false},
        {L"C:\\Games\\Gatewright.exe", L"C:\\Games\\Gatewright.exe ", false},
        {L"C:\\Games\\Gatewright.exe", L"C:\\Games\\Gate", false},
        {L"", L"", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(gw::SamePath(c.first, c.second), c.same)
            << gw::EncodeText(c.first) << " | " << gw::EncodeText(c.second);
}

TEST(ShortPathOf, GivesTheSystemsShortFormOfAnExistingPathAndNothingForAMissingOne) {
    TestFolder folder;
    const std::wstring longName = gw::DecodeText(folder.MakeFolder("A folder with a long name"));
    const std::wstring shortPath = gw::ShortPathOf(longName);
    ASSERT_FALSE(shortPath.empty());
    // Short names hold no blanks, and the long name has five. A blank here means that Windows gave
    // the long name back, as it does on a volume that keeps no short names.
    EXPECT_EQ(shortPath.find(L' '), std::wstring::npos) << gw::EncodeText(shortPath);
    EXPECT_TRUE(gw::DirectoryExists(gw::EncodeText(shortPath))) << gw::EncodeText(shortPath);
    EXPECT_EQ(gw::ShortPathOf(gw::DecodeText(folder.Path()) + L"\\missing"), L"");
}

}  // namespace

}  // namespace gw
