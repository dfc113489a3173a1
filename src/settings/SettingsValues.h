#pragma once

// The values of the settings, with nothing to read or write them: what the settings
// dialog edits and the settings store keeps.

#include <string>

namespace gw::settings {

// The eleven settings, named like their keys in settings.ini. A value made with {}
// holds the first-start values.
struct SettingsValues {
    bool Fullscreen = true;
    int Resolution = 0;  // index into WindowSizes; a hand-edited file may hold any number
    bool SkipMovies = false;
    bool UseOwnPath = false;
    std::string OwnPath{};
    bool UseCustomCmd = false;
    std::string CustomCmd{};
    std::string UserName{};  // plain text in memory
    std::string UserPW{};    // plain text in memory
    bool AutoUpdate = true;
    bool SearchInsideUTXT = true;

    bool operator==(const SettingsValues&) const = default;
};

// A window size the game can be started in.
struct WindowSize {
    int Width;
    int Height;
};

// The sizes offered for windowed play; the setting Resolution is an index into them.
inline constexpr WindowSize WindowSizes[] = {{640, 480},   {800, 600},   {1024, 768}, {1152, 864},
                                             {1280, 1024}, {1600, 1200}, {1920, 1080}};

}  // namespace gw::settings
