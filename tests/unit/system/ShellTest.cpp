/*
 * Checks that a failed program start throws an error whose whole text is what StartFailureText
 * builds from the program and the Windows error code, and that a successful start throws nothing;
 * the last test pins that text's own form.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/TestFolder.h"
#include "system/Error.h"
#include "system/Shell.h"

namespace gw {

namespace {

TEST(ShellStart, RaisesWithTheProgramAndTheSystemsReasonWhenItCannotStart) {
    gw::test::TestFolder folder;
    struct Case {
        std::string program;
        std::string directory;
        DWORD reason;
    };
    // In the last row program and directory are both missing, and the program's reason, file not
    // found, is the one expected.
    const Case cases[] = {
        {folder.Path() + "\\bf2.exe", folder.Path(), ERROR_FILE_NOT_FOUND},
        {folder.Path() + "\\gone\\bf2.exe", folder.Path(), ERROR_PATH_NOT_FOUND},
        {folder.Path() + "\\bf2.exe", folder.Path() + "\\gone", ERROR_FILE_NOT_FOUND},
    };
    for (const Case& c : cases) {
        try {
            gw::ShellStart(c.program, "+menu 1", c.directory);
            // Reached only when nothing was thrown; the failure is recorded and the remaining
            // cases still run.
            ADD_FAILURE() << c.program << " started";
        } catch (const gw::Error& error) {
            EXPECT_EQ(std::string(error.what()), gw::StartFailureText(c.program, c.reason)) << c.program;
        }
    }
}

TEST(ShellStart, IsSilentWhenTheProgramStarts) {
    gw::test::TestFolder folder;
    char system[MAX_PATH] = {};
    GetSystemDirectoryA(system, MAX_PATH);
    // With /c exit the command interpreter ends by itself, so no console stays open.
    EXPECT_NO_THROW(gw::ShellStart(std::string(system) + "\\cmd.exe", "/c exit", folder.Path()));
}

TEST(StartFailureText, NamesTheProgramAndTheReason) {
    EXPECT_EQ(gw::StartFailureText("C:\\Games\\BF2\\bf2.exe", ERROR_ACCESS_DENIED),
              "Cannot start \"C:\\Games\\BF2\\bf2.exe\". " + gw::SystemErrorText(ERROR_ACCESS_DENIED));
}

}  // namespace

}  // namespace gw
