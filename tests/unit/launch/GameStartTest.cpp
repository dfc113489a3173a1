/*
 * Checks the error raised when the program to start does not exist, once in the game folder and
 * once at the user's own path. StartGame is really called, and its message must equal
 * StartFailureText for that program and reason. The choice of program passes through the global
 * settings, which the test must set before each start.
 */
#include <gtest/gtest.h>

#include <string>

#include "catalogue/Mod.h"
#include "launch/GameStart.h"
#include "settings/Settings.h"
#include "support/TestFolder.h"
#include "system/Error.h"
#include "system/Shell.h"

namespace gw::launch {

namespace {

TEST(StartGame, AProgramThatCannotStartIsToldByName) {
    gw::test::TestFolder game;
    const catalogue::Mod alpha("Alpha", "alpha", "", "", "");
    struct Case {
        bool useOwnPath;
        std::string ownPath;
        std::string program;
    };
    const Case cases[] = {
        {false, "", game.Path() + "\\bf2.exe"},
        {true, game.Path() + "\\moved\\bf2_w32.exe", game.Path() + "\\moved\\bf2_w32.exe"},
    };
    for (const Case& c : cases) {
        // Start from defaults so that no row inherits values from an earlier row or test.
        settings::GetSettings().Values = settings::SettingsValues{};
        settings::GetSettings().Values.UseOwnPath = c.useOwnPath;
        settings::GetSettings().Values.OwnPath = c.ownPath;
        try {
            launch::StartGame(alpha, game.Path());
            ADD_FAILURE() << c.program << " started";
        } catch (const gw::Error& error) {
            // Windows tells the two cases apart: the game folder exists without its program, while
            // the "moved" folder does not exist at all.
            const DWORD reason = c.useOwnPath ? ERROR_PATH_NOT_FOUND : ERROR_FILE_NOT_FOUND;
            EXPECT_EQ(std::string(error.what()), gw::StartFailureText(c.program, reason));
        }
    }
    // The settings outlive this test, so later ones in the same process get the defaults back.
    settings::GetSettings().Values = settings::SettingsValues{};
}

}  // namespace

}  // namespace gw::launch
