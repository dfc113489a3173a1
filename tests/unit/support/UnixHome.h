#pragma once

#include <string>

#include "support/TestFolder.h"
#include "system/Wine.h"

namespace gw::test {

// A Unix side whose home, a fresh test folder, holds nothing but what a test puts
// there. The folders of the side lie under the home, named as the test wants them
// (a name with a blank shows that paths are quoted where they must be).
struct UnixHomeFolders {
    std::string DataHome = ".local/share";
    std::string ConfigHome = ".config";
    std::string Desktop = "Desktop";
};

struct UnixHome {
    TestFolder folder;
    std::string home;
    gw::UnixSide side;

    explicit UnixHome(const UnixHomeFolders& folders = {})
        : home(gw::UnixPathOf(std::wstring(folder.Path().begin(), folder.Path().end()))) {
        side = {.Wine = "/usr/lib/wine/wine64",
                .Prefix = home + "/.wine",
                .Home = home,
                .DataHome = home + "/" + folders.DataHome,
                .ConfigHome = home + "/" + folders.ConfigHome,
                .Desktop = home + "/" + folders.Desktop};
    }
};

}  // namespace gw::test
