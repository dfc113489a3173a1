#include <gtest/gtest.h>

#include <string>

#include "support/TestFolder.h"
#include "system/FileSystem.h"
#include "system/TextConversion.h"

namespace gw {

namespace {

using gw::test::TestFolder;

// Names of everything in a folder but "." and "..".
std::vector<std::string> EntriesOf(const std::string& folder) {
    std::vector<std::string> names;
    for (const gw::FolderEntry& entry : gw::ListFolder(folder + "\\*").value_or(std::vector<gw::FolderEntry>{}))
        if (entry.Name != "." && entry.Name != "..") names.push_back(entry.Name);
    return names;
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
    EXPECT_EQ(shortPath.find(L' '), std::wstring::npos) << gw::EncodeText(shortPath);
    EXPECT_TRUE(gw::DirectoryExists(gw::EncodeText(shortPath))) << gw::EncodeText(shortPath);
    EXPECT_EQ(gw::ShortPathOf(gw::DecodeText(folder.Path()) + L"\\missing"), L"");
}

}  // namespace

}  // namespace gw
