// Test tool: asks for the launcher's settings the way the launcher does, so tests can
// start it from any working folder with any settings.ini beside it.
//   settingsprobe get                 GetSettings(), then prints the fields or the error
//   settingsprobe rmdir:PATH          removes an (empty) folder
// Commands run in order; "get" prints "new" or "same" for the instance it got.
#include <windows.h>

#include <cstdio>
#include <string>

#include "settings/Settings.h"
#include "system/Error.h"

int main(int argc, char** argv) {
    const gw::settings::Settings* last = nullptr;
    for (int i = 1; i < argc; ++i) {
        std::string command = argv[i];
        if (command == "get") {
            try {
                gw::settings::Settings& settings = gw::settings::GetSettings();
                const gw::settings::SettingsValues& s = settings.Values;
                std::printf(
                    "ok %s Fullscreen=%d Resolution=%d SkipMovies=%d UseOwnPath=%d OwnPath=%s UseCustomCmd=%d "
                    "CustomCmd=%s UserName=%s UserPW=%s AutoUpdate=%d SearchInsideUTXT=%d\n",
                    &settings == last ? "same" : "new", s.Fullscreen, s.Resolution, s.SkipMovies, s.UseOwnPath,
                    s.OwnPath.c_str(), s.UseCustomCmd, s.CustomCmd.c_str(), s.UserName.c_str(), s.UserPW.c_str(),
                    s.AutoUpdate, s.SearchInsideUTXT);
                last = &settings;
            } catch (const gw::Error& e) {
                std::printf("error %s\n", e.what());
            }
        } else if (command.starts_with("rmdir:")) {
            std::printf("rmdir %d\n", RemoveDirectoryA(command.substr(6).c_str()) ? 1 : 0);
        } else {
            std::printf("unknown command %s\n", command.c_str());
            return 2;
        }
    }
    std::fflush(stdout);
    return 0;
}
