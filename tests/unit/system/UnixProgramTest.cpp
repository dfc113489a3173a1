/*
 * Builds command lines and starts Unix programs from a Windows process, checking each result from
 * the receiving side. Command lines are split again by the system's own parser and compared with
 * the words that went in. The search for a program runs over folders made for the test, then over
 * the system's own. A started program's output is read back from a file, since there is no process
 * to wait on. The tests that touch the Unix side stop at once where Wine is not running.
 */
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
    // The array and its strings are one block, so the words are copied out before a single
    // LocalFree releases them all.
    LPWSTR* words = CommandLineToArgvW(line.c_str(), &count);
    std::vector<std::wstring> split(words, words + count);
    LocalFree(words);
    return split;
}

std::string Joined(const std::vector<std::string>& words) {
    std::string joined;
    // Brackets keep blank and empty words visible in a failure message: {"a b", ""} gives "[a
    // b][]".
    for (const std::string& word : words) joined += "[" + word + "]";
    return joined;
}

}  // namespace

TEST(CommandLineOf, IsSplitBackIntoTheWordsWhateverTheyHold) {
    struct Case {
        const char* name;
        std::vector<std::wstring> words;
    };
    // The first word is plain in every case, because CommandLineToArgvW reads the program name by
    // simpler rules in which a backslash does not escape a quote. In later words backslashes count
    // as escapes only before a quote, hence the cases with them in the middle, at the end and in
    // front of one.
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

TEST(FindUnixProgram, TakesTheFirstFolderThatHoldsTheProgramAsAFile) {
    ASSERT_TRUE(RunningUnderWine());
    test::TestFolder folder;
    folder.MakeFolder("empty");
    // Here the program's name belongs to a folder, so a search that checks for mere existence
    // would stop at it wrongly.
    folder.MakeFolder("folder named so\\notify-send");
    folder.WriteFile("first\\notify-send", "#!/bin/sh\n");
    folder.WriteFile("second\\notify-send", "#!/bin/sh\n");
    const std::string unix = UnixPathOf(DecodeText(folder.Path()));
    // An empty result would turn the folders below into "/first" and "/second" at the root of the
    // disk.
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

TEST(UnixProgramFolders, HoldTheSystemsPrograms) {
    ASSERT_TRUE(RunningUnderWine());
    const std::vector<std::string> folders = UnixProgramFolders();
    EXPECT_TRUE(FindUnixProgram("sh", folders).has_value()) << Joined(folders);
}

TEST(StartUnixProgram, HandsItsOutputToTheFileGiven) {
    ASSERT_TRUE(RunningUnderWine());
    test::TestFolder folder;
    const std::string path = folder.Path() + "\\out.txt";
    // TRUE makes the handle inheritable, without which a child process could not receive it as its
    // output.
    SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
    // Reading and writing are shared because the loop below opens the file again while the program
    // may still hold it.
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
    // At most 100 looks with waits of up to 100 ms give the program about ten seconds. Reading
    // comes before waiting, so output written before the notification was set up is not missed.
    for (int look = 0; look < 100 && output != expected; ++look) {
        HANDLE reader = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(reader, INVALID_HANDLE_VALUE);
        char buffer[256];
        DWORD read = 0;
        ReadFile(reader, buffer, sizeof buffer, &read, nullptr);
        CloseHandle(reader);
        // Each look reads the file from its start and replaces the earlier text, so a half-written
        // output is simply read again. The expected 34 bytes fit the buffer well.
        output.assign(buffer, read);
        if (output != expected) {
            WaitForSingleObject(change, 100);
            // Rearms the handle, which reports a further change only after this call.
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
        // The error must carry the path, as the caller learns from it which program failed.
        EXPECT_NE(std::string(error.what()).find("/nonexistent/notify-send"), std::string::npos) << error.what();
    }
}

}  // namespace gw
