#include "system/UnixProgram.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <shellapi.h>

#include <optional>
#include <string>
#include <vector>

#include "support/TestFolder.h"
#include "system/TextConversion.h"
#include "system/Wine.h"

namespace gw {

namespace {

// The words of a command line as a program's startup code splits them.
std::vector<std::wstring> SplitCommandLine(const std::wstring& line) {
    int count = 0;
    LPWSTR* words = CommandLineToArgvW(line.c_str(), &count);
    std::vector<std::wstring> split(words, words + count);
    LocalFree(words);
    return split;
}

std::string Joined(const std::vector<std::string>& words) {
    std::string joined;
    for (const std::string& word : words) joined += "[" + word + "]";
    return joined;
}

}  // namespace

TEST(CommandLineOf, IsSplitBackIntoTheWordsWhateverTheyHold) {
    struct Case {
        const char* name;
        std::vector<std::wstring> words;
    };
    const Case cases[] = {
        {"plain words", {L"chmod", L"+x", L"file"}},
        {"blanks and tabs", {L"p", L"Kestrel Ridge", L"a\tb", L" lead", L"trail "}},
        {"quotes", {L"p", L"\"", L"say \"hi\"", L"\"\""}},
        {"backslashes", {L"p", L"a\\b", L"ends\\", L"two\\\\", L"\\\"", L"\\\\\"x"}},
        {"options and an empty word between others", {L"p", L"--", L"-Bob", L"", L"--help"}},
        {"line breaks", {L"p", L"one\ntwo", L"cr\r"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SplitCommandLine(CommandLineOf(c.words)), c.words) << c.name;
    }
}

TEST(EnvironmentBlockValue, FindsTheVariableByItsWholeName) {
    using namespace std::string_view_literals;
    struct Case {
        const char* name;
        std::string_view block;
        const char* variable;
        std::optional<std::string> value;
    };
    const Case cases[] = {
        {"the first entry", "PATH=/usr/bin:/bin\0HOME=/root\0"sv, "PATH", "/usr/bin:/bin"},
        {"a later entry", "HOME=/root\0PATH=/bin\0"sv, "PATH", "/bin"},
        {"the last without its NUL", "HOME=/root\0PATH=/bin"sv, "PATH", "/bin"},
        {"a longer name is another", "PATHEXT=.exe\0MYPATH=/x\0"sv, "PATH", std::nullopt},
        {"an empty value", "PATH=\0"sv, "PATH", ""},
        {"a value holding =", "PATH=/a=b\0"sv, "PATH", "/a=b"},
        {"none", "HOME=/root\0"sv, "PATH", std::nullopt},
        {"an empty block", ""sv, "PATH", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EnvironmentBlockValue(c.block, c.variable), c.value) << c.name;
    }
}

TEST(UnixSearchFolders, KeepsTheAbsoluteFoldersInOrderOnce) {
    struct Case {
        const char* path;
        std::vector<std::string> folders;
    };
    const Case cases[] = {
        {"/usr/local/bin:/usr/bin:/bin", {"/usr/local/bin", "/usr/bin", "/bin"}},
        {"", {}},
        {"::/usr/bin:", {"/usr/bin"}},
        {"bin:./x:/usr/bin", {"/usr/bin"}},
        {"/usr/bin/:/usr/bin:/bin//", {"/usr/bin", "/bin"}},
        {"/:/opt/my tools", {"/", "/opt/my tools"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UnixSearchFolders(c.path), c.folders) << c.path;
    }
}

TEST(FindUnixProgram, TakesTheFirstFolderThatHoldsTheProgramAsAFile) {
    ASSERT_TRUE(RunningUnderWine());
    test::TestFolder folder;
    folder.MakeFolder("empty");
    folder.MakeFolder("folder named so\\notify-send");
    folder.WriteFile("first\\notify-send", "#!/bin/sh\n");
    folder.WriteFile("second\\notify-send", "#!/bin/sh\n");
    const std::string unix = UnixPathOf(DecodeText(folder.Path()));
    ASSERT_FALSE(unix.empty());
    struct Case {
        const char* name;
        std::vector<std::string> folders;
        std::optional<std::string> found;
    };
    const Case cases[] = {
        {"the first that holds it", {unix + "/empty", unix + "/first", unix + "/second"}, unix + "/first/notify-send"},
        {"a folder of that name is passed over",
         {unix + "/folder named so", unix + "/second"},
         unix + "/second/notify-send"},
        {"a folder that is not there is passed over", {unix + "/gone", unix + "/second"}, unix + "/second/notify-send"},
        {"none holds it", {unix + "/empty", unix + "/gone"}, std::nullopt},
        {"no folders", {}, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FindUnixProgram("notify-send", c.folders), c.found) << c.name << ": " << Joined(c.folders);
    }
}

TEST(UnixProgramFolders, AreThoseOfTheUnixPath) {
    ASSERT_TRUE(RunningUnderWine());
    // The tests run with a Unix PATH that holds the system's programs, as a desktop's has.
    const std::vector<std::string> folders = UnixProgramFolders();
    EXPECT_TRUE(FindUnixProgram("sh", folders).has_value()) << Joined(folders);
    for (const std::string& folder : folders) EXPECT_TRUE(folder.starts_with('/')) << folder;
}

TEST(StartUnixProgram, HandsItsOutputToTheFileGiven) {
    ASSERT_TRUE(RunningUnderWine());
    test::TestFolder folder;
    const std::string path = folder.Path() + "\\out.txt";
    SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              &inheritable, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    // /bin/echo prints its words with blanks between: each came as one word, whole.
    StartUnixProgram("/bin/echo", {"-n", "--", "say \"it\"", "back\\slash", "a\\\"b", "trail\\"}, file);
    CloseHandle(file);
    const std::string expected = "-- say \"it\" back\\slash a\\\"b trail\\";
    // Wine hands back no process to wait on: the change of the folder tells the output came.
    HANDLE change = FindFirstChangeNotificationA(folder.Path().c_str(), FALSE, FILE_NOTIFY_CHANGE_SIZE);
    ASSERT_NE(change, INVALID_HANDLE_VALUE);
    std::string output;
    for (int look = 0; look < 100 && output != expected; ++look) {
        HANDLE reader = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(reader, INVALID_HANDLE_VALUE);
        char buffer[256];
        DWORD read = 0;
        ReadFile(reader, buffer, sizeof buffer, &read, nullptr);
        CloseHandle(reader);
        output.assign(buffer, read);
        if (output != expected) {
            WaitForSingleObject(change, 100);
            FindNextChangeNotification(change);
        }
    }
    FindCloseChangeNotification(change);
    EXPECT_EQ(output, expected);
}

TEST(StartUnixProgram, NamesTheProgramThatCannotStart) {
    ASSERT_TRUE(RunningUnderWine());
    try {
        StartUnixProgram("/nonexistent/notify-send", {"x"});
        FAIL() << "started";
    } catch (const std::exception& error) {
        EXPECT_NE(std::string(error.what()).find("/nonexistent/notify-send"), std::string::npos) << error.what();
    }
}

}  // namespace gw
