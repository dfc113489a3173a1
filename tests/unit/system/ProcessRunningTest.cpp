#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "support/TestFolder.h"
#include "system/Process.h"
#include "system/TextConversion.h"

namespace gw {

// A copy of this test program under a name no other process has, started suspended so
// that it runs none of its code, is found by its name while it is there and not after.
TEST(ProcessRunning, FindsAProcessByItsProgramsNameOnly) {
    test::TestFolder folder;
    const std::string name = "GwProbe" + std::to_string(GetCurrentProcessId()) + ".exe";
    const std::wstring copy = DecodeText(folder.Path() + "\\" + name);
    ASSERT_TRUE(CopyFileW(ExePathWide().c_str(), copy.c_str(), TRUE)) << GetLastError();
    std::wstring commandLine = L"\"" + copy + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(CreateProcessW(copy.c_str(), commandLine.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr,
                               nullptr, &startup, &process))
        << GetLastError();
    struct Case {
        std::string asked;
        bool running;
    };
    std::string upper = name;
    for (char& c : upper) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    const Case cases[] = {
        {name, true},
        {upper, true},
        {name.substr(0, name.size() - 4), false},  // without ".exe"
        {name.substr(1), false},
        {"x" + name, false},
        {folder.Path() + "\\" + name, false},  // a name, not a path
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(ProcessRunning(c.asked), c.running) << c.asked;
    TerminateProcess(process.hProcess, 0);
    WaitForSingleObject(process.hProcess, 30000);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    EXPECT_FALSE(ProcessRunning(name)) << "after it ended";
    DeleteFileW(copy.c_str());
}

}  // namespace gw
