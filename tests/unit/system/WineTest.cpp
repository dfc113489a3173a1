/*
 * Checks how the Unix system beneath Wine is recognised, how its folders are derived from
 * environment variables and user-dirs.dirs, and how files are written, read and removed by Unix
 * path. Most file tests make a temporary folder, address it by its Unix path in the call under
 * test and look at the outcome by its Windows path, so both views must agree. Environment
 * variables belong to the whole process, so the tests change them through a scoped object that
 * restores them before the next test runs.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "support/TestFolder.h"
#include "system/Error.h"
#include "system/FileSystem.h"
#include "system/UniqueHandle.h"
#include "system/UnixFiles.h"
#include "system/Wine.h"

namespace gw {

namespace {

using gw::test::TestFolder;

std::string UnixPathOfFolder(const TestFolder& folder) {
    // Widens byte by byte, so the temporary folder's path has to be ASCII.
    return gw::UnixPathOf(std::wstring(folder.Path().begin(), folder.Path().end()));
}

// Sets an environment variable of this process for one test, and puts it back.
class ScopedVariable {
public:
    // A null value removes the variable for the test. The value is used just during this call, so
    // a temporary string will do, but the name is kept as a pointer and must outlive the object.
    ScopedVariable(const wchar_t* name, const wchar_t* value) : name_(name) {
        wchar_t old[4096];
        const DWORD length = GetEnvironmentVariableW(name, old, 4096);
        // From 4096 up the returned length is the size needed, and the buffer does not hold the
        // value; below that it is the number of characters copied.
        if (length > 0 && length < 4096) old_ = old;
        // A length of 0 stands for both an unset and an empty variable; either way the destructor
        // removes it.
        had_ = length > 0;
        SetEnvironmentVariableW(name, value);
    }
    // A copy would restore the variable a second time, perhaps in the middle of another test.
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;
    ~ScopedVariable() { SetEnvironmentVariableW(name_, had_ ? old_.c_str() : nullptr); }

private:
    const wchar_t* name_;
    std::wstring old_;
    bool had_ = false;
};

TEST(Wine, IsFoundAtRunTimeWhereTheTestsRun) {
    // The tests run under Wine; on Windows the same lookup finds nothing.
    EXPECT_TRUE(gw::RunningUnderWine());
}

TEST(Wine, FolderVariablesGiveTheWindowsPathAfterTheirPrefix) {
    // The prefix has four characters, and what follows is kept as it stands, so the root of a
    // drive keeps its backslash. A value without the prefix, or with nothing after it, gives an
    // empty path.
    const std::pair<std::wstring, std::wstring> cases[] = {
        {L"\\??\\Z:\\home\\player", L"Z:\\home\\player"},
        {L"\\??\\Z:\\home\\a b\\\u00dcber", L"Z:\\home\\a b\\\u00dcber"},
        {L"\\??\\C:\\", L"C:\\"},
        {L"Z:\\home\\player", L""},  // another form: not a folder Wine gave
        {L"\\??\\", L""},
        {L"", L""},
    };
    for (const auto& [value, path] : cases)
        EXPECT_EQ(gw::PathOfWineFolderVariable(value), path) << std::string(value.begin(), value.end());
}

TEST(Wine, XdgBaseFoldersTakeAnAbsoluteValueElseTheDefaultUnderHome) {
    struct Case {
        std::string value, home, expected;
    };
    // One trailing slash is dropped from the value, yet "/" stays "/". Joining with a home that
    // ends in a slash must not double it: "/home/p/" and ".local/share" give
    // "/home/p/.local/share". UTF-8 bytes and blanks pass through unchanged.
    const Case cases[] = {
        {"", "/home/p", "/home/p/.local/share"},
        {"/data/xdg", "/home/p", "/data/xdg"},
        {"/data/xdg/", "/home/p", "/data/xdg"},
        {"relative/xdg", "/home/p", "/home/p/.local/share"},  // the base directory rules ignore it
        {"", "/home/p/", "/home/p/.local/share"},
        {"/home/j\xc3\xbcrgen/a b", "/home/p", "/home/j\xc3\xbcrgen/a b"},
        {"/", "/home/p", "/"},
    };
    for (const Case& c : cases) EXPECT_EQ(gw::XdgBaseFolder(c.value, c.home, ".local/share"), c.expected) << c.value;
}

TEST(Wine, DesktopFolderIsReadFromUserDirsAsTheShellReadsIt) {
    struct Case {
        std::string text, expected;
    };
    const std::string home = "/home/p";
    // A line counts when its name matches exactly and its quoted value is closed and either
    // absolute or under $HOME or ${HOME}; otherwise the result is home plus "/Desktop". Of several
    // such lines the last wins. A backslash takes the next character literally, so "$HOME/say
    // \"hi\" \$x" becomes /home/p/say "hi" $x, with the second dollar sign left as text.
    const Case cases[] = {
        {"", "/home/p/Desktop"},
        {"# This file is written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n", "/home/p/Desktop"},
        {"XDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\r\nXDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\r\n", "/home/p/Schreibtisch"},
        {"XDG_DESKTOP_DIR=\"${HOME}/Bureau\"\n", "/home/p/Bureau"},
        {"XDG_DESKTOP_DIR=\"/srv/desk top/\"\n", "/srv/desk top"},
        {"XDG_DESKTOP_DIR=\"$HOME/\xe3\x83\x87\xe3\x82\xb9\xe3\x82\xaf\xe3\x83\x88\xe3\x83\x83\xe3\x83\x97\"\n",
         "/home/p/\xe3\x83\x87\xe3\x82\xb9\xe3\x82\xaf\xe3\x83\x88\xe3\x83\x83\xe3\x83\x97"},
        {"XDG_DESKTOP_DIR=\"$HOME/say \\\"hi\\\" \\$x\"\n", "/home/p/say \"hi\" $x"},
        {"  XDG_DESKTOP_DIR=\"$HOME/Indented\"\n", "/home/p/Indented"},
        {"XDG_DESKTOP_DIR=\"$HOME\"\n", "/home/p"},
        {"XDG_DESKTOP_DIR=\"$HOMEWORK/x\"\n", "/home/p/Desktop"},  // another variable
        {"XDG_DESKTOP_DIR=\"Desktop\"\n", "/home/p/Desktop"},      // neither absolute nor under $HOME
        {"XDG_DESKTOP_DIR=\"$HOME/unclosed\n", "/home/p/Desktop"},
        {"#XDG_DESKTOP_DIR=\"$HOME/Commented\"\n", "/home/p/Desktop"},
        {"XDG_DESKTOP_DIR=\"$HOME/First\"\nXDG_DESKTOP_DIR=\"$HOME/Last\"", "/home/p/Last"},
        {"XDG_DESKTOP_DIR_OLD=\"$HOME/Old\"\n", "/home/p/Desktop"},
    };
    for (const Case& c : cases) EXPECT_EQ(gw::DesktopFolderFromUserDirs(c.text, home), c.expected) << c.text;
}

TEST(Wine, UnixAndWindowsPathsMapBothWays) {
    TestFolder folder;
    const std::string unix = UnixPathOfFolder(folder);
    ASSERT_TRUE(unix.starts_with('/')) << unix;
    EXPECT_EQ(gw::UnixPathOf(L""), "");
    // The file does not exist yet at this point, so the mapping has to work for a path that names
    // nothing.
    const std::wstring back = gw::WindowsPathOf(unix + "/a b.txt");
    // Wine may give the file another drive than the temp folder's, but the same file.
    folder.WriteFile("a b.txt", "x");
    EXPECT_TRUE(gw::FileExists(std::string(back.begin(), back.end()))) << unix;
    EXPECT_EQ(gw::WindowsPathOf(""), L"");
}

TEST(Wine, UnixSideComesFromWinesVariablesAndTheXdgOnes) {
    TestFolder folder;
    const std::string unix = UnixPathOfFolder(folder);
    folder.WriteFile("config\\user-dirs.dirs", "XDG_DESKTOP_DIR=\"$HOME/Work Desk\"\n");
    // Puts the folder into the form in which Wine hands over the home, prefix included, so the
    // lookup must strip it and map the rest back to the Unix path.
    const std::wstring home = L"\\??\\" + std::wstring(folder.Path().begin(), folder.Path().end());
    const std::wstring config(unix.begin(), unix.end());
    ScopedVariable homeVariable(L"WINEHOMEDIR", home.c_str());
    // With the variable removed, the data folder must fall back to its default under the home set
    // above.
    ScopedVariable dataVariable(L"XDG_DATA_HOME", nullptr);
    ScopedVariable configVariable(L"XDG_CONFIG_HOME", (config + L"/config").c_str());
    const std::optional<gw::UnixSide> side = gw::FindUnixSide();
    ASSERT_TRUE(side.has_value());
    // The loader and the prefix come from the environment the tests run in, so their exact paths
    // are unknown and just their shape is checked.
    EXPECT_TRUE(side->Wine.starts_with('/') && side->Wine.find("wine") != std::string::npos) << side->Wine;
    EXPECT_TRUE(side->Prefix.starts_with('/')) << side->Prefix;
    EXPECT_EQ(side->Home, unix);
    EXPECT_EQ(side->DataHome, unix + "/.local/share");
    EXPECT_EQ(side->ConfigHome, unix + "/config");
    // This value passes through the whole chain: XDG_CONFIG_HOME leads to user-dirs.dirs, whose
    // $HOME is replaced by the home from WINEHOMEDIR. The folder "Work Desk" is never made, so the
    // desktop need not exist to be reported.
    EXPECT_EQ(side->Desktop, unix + "/Work Desk");
}

TEST(Wine, UnixSideNeedsTheLoaderThePrefixAndTheHome) {
    const std::pair<const wchar_t*, const char*> variables[] = {
        {L"WINELOADER", "WINELOADER"}, {L"WINECONFIGDIR", "WINECONFIGDIR"}, {L"WINEHOMEDIR", "WINEHOMEDIR"}};
    for (const auto& [variable, name] : variables) {
        // Removes one variable per round; the destructor puts it back before the next, so a failed
        // lookup is due to this one alone.
        ScopedVariable missing(variable, nullptr);
        EXPECT_FALSE(gw::FindUnixSide().has_value()) << name;
    }
    {
        // A loader that is no Unix path is no Wine to start.
        ScopedVariable relative(L"WINELOADER", L"wine64");
        EXPECT_FALSE(gw::FindUnixSide().has_value());
    }
    // With everything restored the lookup succeeds again, which shows that the failures above came
    // from the changed variables.
    EXPECT_TRUE(gw::FindUnixSide().has_value());
}

TEST(UnixFiles, AtomicWritesReplaceTheWholeFileAndLeaveNothingBehind) {
    TestFolder folder;
    const std::string unix = UnixPathOfFolder(folder);
    // Missing folders are made; an existing file is replaced, never appended to.
    const std::string path = unix + "/a/b c/mimeapps.list";
    // The line ends are CR LF to show that bytes are written and read back untranslated.
    gw::WriteUnixFileAtomically(path, "first\r\nline\r\n");
    EXPECT_EQ(gw::ReadUnixFile(path), std::optional<std::string>("first\r\nline\r\n"));
    gw::WriteUnixFileAtomically(path, "");
    // An empty file reads as an empty string, distinct from the nullopt that a missing file gives.
    EXPECT_EQ(gw::ReadUnixFile(path), std::optional<std::string>(""));
    gw::WriteUnixFileAtomically(path, "second\n");
    EXPECT_EQ(gw::ReadUnixFile(path), std::optional<std::string>("second\n"));
    const auto entries = gw::ListFolder(folder.Path() + "\\a\\b c\\*").value_or(std::vector<gw::FolderEntry>{});
    std::vector<std::string> names;
    for (const gw::FolderEntry& entry : entries)
        if (entry.Name != "." && entry.Name != "..") names.push_back(entry.Name);
    // A temporary file left by any of the three writes would appear here as a second name.
    EXPECT_EQ(names, std::vector<std::string>{"mimeapps.list"});
    EXPECT_EQ(gw::ReadUnixFile(unix + "/missing"), std::nullopt);
    EXPECT_EQ(gw::ReadUnixFile(unix + "/nofolder/missing"), std::nullopt);
}

// A file that is there keeps its place on the disk: a hard link to it (as a link or the
// player's dotfiles lead to it) reads the new bytes, and a write the file cannot take
// (another program holds it) leaves the old bytes and no other file.
TEST(UnixFiles, AnExistingFileIsWrittenWhereItLies) {
    TestFolder folder;
    const std::string unix = UnixPathOfFolder(folder);
    struct Case {
        const char* what;
        const char* before;
        const char* after;
    };
    const Case cases[] = {
        {"longer", "[Default Applications]\n", "[Default Applications]\nx-scheme-handler/bf2=gatewright-bf2.desktop\n"},
        {"shorter", "[Default Applications]\nx-scheme-handler/bf2=a.desktop\ntext/html=b.desktop\n",
         "[Default Applications]\n"},
        {"as long", "abc\n", "xyz\n"},
        {"emptied", "abc\n", ""},
    };
    for (const Case& c : cases) {
        folder.WriteFile("dotfiles\\mimeapps.list", c.before);
        const std::string linked = folder.Path() + "\\mimeapps.list";
        // CreateHardLinkA fails if the name exists, so the link of the previous case goes first.
        // In the first round there is nothing to delete, and the result is ignored.
        DeleteFileA(linked.c_str());
        ASSERT_TRUE(CreateHardLinkA(linked.c_str(), (folder.Path() + "\\dotfiles\\mimeapps.list").c_str(), nullptr));
        gw::WriteUnixFileAtomically(unix + "/mimeapps.list", c.after);
        // Reads through the other name of the same file. Had the write put a new file in its
        // place, this name would still show the old bytes. The shorter and emptied cases also show
        // that no old tail remains.
        EXPECT_EQ(gw::ReadFileBytes(folder.Path() + "\\dotfiles\\mimeapps.list"), c.after) << c.what;
        EXPECT_EQ(gw::ReadUnixFile(unix + "/mimeapps.list"), std::optional<std::string>(c.after)) << c.what;
    }
    {
        // This handle has write access and does not share deletion. While it is open, the file can
        // be neither deleted nor renamed, and an open that does not share writing fails.
        const gw::UniqueFile held(CreateFileA((folder.Path() + "\\mimeapps.list").c_str(), GENERIC_READ | GENERIC_WRITE,
                                              FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(held);
        EXPECT_THROW(gw::WriteUnixFileAtomically(unix + "/mimeapps.list", "new"), gw::Error);
    }
    // The last case emptied the file, so empty is the old content that the refused write must
    // leave.
    EXPECT_EQ(gw::ReadFileBytes(folder.Path() + "\\mimeapps.list"), "");
    const auto entries = gw::ListFolder(folder.Path() + "\\*").value_or(std::vector<gw::FolderEntry>{});
    std::size_t count = 0;
    // The condition adds 1 for a real entry and 0 for "." and "..", which a folder listing
    // includes.
    for (const gw::FolderEntry& entry : entries) count += entry.Name != "." && entry.Name != "..";
    EXPECT_EQ(count, 2u);  // the folder and the link, nothing else
}

TEST(UnixFiles, AFailedWriteKeepsWhatStoodThere) {
    TestFolder folder;
    const std::string unix = UnixPathOfFolder(folder);
    // A folder where the file should go: the rename cannot replace it.
    folder.WriteFile("mimeapps.list\\inside", "kept");
    try {
        gw::WriteUnixFileAtomically(unix + "/mimeapps.list", "new");
        // ADD_FAILURE records the failure without leaving the test, so the checks on what remains
        // in the folder still run.
        ADD_FAILURE() << "no error";
    } catch (const gw::Error& error) {
        EXPECT_NE(std::string(error.what()).find("mimeapps.list"), std::string::npos) << error.what();
    }
    EXPECT_EQ(gw::ReadFileBytes(folder.Path() + "\\mimeapps.list\\inside"), "kept");
    const auto entries = gw::ListFolder(folder.Path() + "\\*").value_or(std::vector<gw::FolderEntry>{});
    std::size_t count = 0;
    for (const gw::FolderEntry& entry : entries) count += entry.Name != "." && entry.Name != "..";
    EXPECT_EQ(count, 1u);  // no temporary file left
    // Something that is there but cannot be read as a file throws; nullopt is kept for what is
    // missing.
    EXPECT_THROW((void)gw::ReadUnixFile(unix + "/mimeapps.list"), gw::Error);
}

TEST(UnixFiles, AWindowsFolderIsTheUnixFolderOnlyWhereTheyAreOne) {
    TestFolder folder;
    const std::string unix = UnixPathOfFolder(folder);
    folder.MakeFolder("Desktop");
    folder.MakeFolder("Other");
    struct Case {
        const char* what;
        std::string windowsFolder;
        std::string unixFolder;
        bool same;
    };
    // Trailing separators make no difference, while a parent or a neighbour is not the same
    // folder. A missing or empty path on either side answers false instead of throwing.
    const Case cases[] = {
        {"the same folder", folder.Path() + "\\Desktop", unix + "/Desktop", true},
        {"the same, with trailing separators", folder.Path() + "\\Desktop\\", unix + "/Desktop/", true},
        {"another folder beside it", folder.Path() + "\\Desktop", unix + "/Other", false},
        {"the folder above it", folder.Path() + "\\Desktop", unix, false},
        {"a missing Unix folder", folder.Path() + "\\Desktop", unix + "/Missing", false},
        {"a missing Windows folder", folder.Path() + "\\Missing", unix + "/Desktop", false},
        {"no Windows folder", "", unix + "/Desktop", false},
    };
    // Both kinds of path reach the function unconverted, so it has to establish for itself whether
    // they meet in one folder.
    for (const Case& c : cases) EXPECT_EQ(gw::IsUnixFolder(c.windowsFolder, c.unixFolder), c.same) << c.what;
    // The probe leaves nothing behind, in either folder.
    for (const char* inside : {"\\Desktop\\*", "\\Other\\*"}) {
        const auto entries = gw::ListFolder(folder.Path() + inside).value_or(std::vector<gw::FolderEntry>{});
        std::size_t count = 0;
        for (const gw::FolderEntry& entry : entries) count += entry.Name != "." && entry.Name != "..";
        // An empty folder still lists "." and "..", which the count leaves out, so any leftover
        // file makes it differ from 0.
        EXPECT_EQ(count, 0u) << inside;
    }
}

TEST(UnixFiles, RemovingAMissingFileIsNoError) {
    TestFolder folder;
    const std::string unix = UnixPathOfFolder(folder);
    folder.WriteFile("x.desktop", "x");
    gw::RemoveUnixFile(unix + "/x.desktop");
    EXPECT_FALSE(gw::FileExists(folder.Path() + "\\x.desktop"));
    // The same path a second time: the file is already gone, and the goal counts as reached.
    EXPECT_NO_THROW(gw::RemoveUnixFile(unix + "/x.desktop"));
    folder.WriteFile("folder\\inside", "x");
    // A folder with something in it is there and cannot be removed as a file, so this failure must
    // be reported, unlike a missing file.
    EXPECT_THROW(gw::RemoveUnixFile(unix + "/folder"), gw::Error);
}

}  // namespace

}  // namespace gw
