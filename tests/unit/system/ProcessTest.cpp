#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <string>

#include "support/TestFolder.h"
#include "system/FileSystem.h"
#include "system/Process.h"
#include "system/TextConversion.h"

namespace gw {

namespace {

// Set for a copy of this test program that only tells its own path.
constexpr const wchar_t* kReportTo = L"GW_TEST_EXE_PATH_REPORT";

// A copy of this program in a folder whose name code page 1252 cannot hold, started to
// write what ExePathWide reads in it. Wine can name such a folder only under a Unix
// locale of UTF-8: ctest runs this once more under C.UTF-8 (ExePathWide.Utf8FileNames),
// where GW_EXPECT_UTF8_FILE_NAMES makes a folder that cannot be made a failure.
TEST(ExePathWide, ReadsAPathTheAnsiCodePageCannotHold) {
    if (const wchar_t* report = _wgetenv(kReportTo)) {
        const std::wstring path = gw::ExePathWide();
        HANDLE file = CreateFileW(report, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        DWORD written = 0;
        WriteFile(file, path.data(), static_cast<DWORD>(path.size() * sizeof(wchar_t)), &written, nullptr);
        CloseHandle(file);
        return;
    }
    test::TestFolder folder;
    const std::wstring copyFolder = gw::DecodeText(folder.Path()) + L"\\\x03A9mega \x4E2D";
    if (!CreateDirectoryW(copyFolder.c_str(), nullptr)) {
        if (_wgetenv(L"GW_EXPECT_UTF8_FILE_NAMES")) FAIL() << "cannot make the folder: " << GetLastError();
        GTEST_SKIP() << "this Unix locale names no such folder; ExePathWide.Utf8FileNames runs this under C.UTF-8";
    }
    const std::wstring copy = copyFolder + L"\\copy.exe";
    ASSERT_TRUE(CopyFileW(gw::ExePathWide().c_str(), copy.c_str(), TRUE));
    const std::wstring report = gw::DecodeText(folder.Path()) + L"\\report.bin";
    ASSERT_TRUE(SetEnvironmentVariableW(kReportTo, report.c_str()));
    std::wstring commandLine = L"\"" + copy + L"\" --gtest_filter=ExePathWide.*";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    const BOOL started = CreateProcessW(copy.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                        &startup, &process);
    SetEnvironmentVariableW(kReportTo, nullptr);
    ASSERT_TRUE(started) << GetLastError();
    WaitForSingleObject(process.hProcess, 60000);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    const std::string bytes = gw::ReadFileBytes(gw::EncodeText(report));
    const std::wstring reported(reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / sizeof(wchar_t));
    EXPECT_TRUE(gw::SamePath(reported, copy)) << gw::EncodeText(reported);
    DeleteFileW(copy.c_str());
    RemoveDirectoryW(copyFolder.c_str());
}

}  // namespace

}  // namespace gw
