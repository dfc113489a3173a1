#pragma once

#include <string>

// The player's launcher settings, read from settings.ini beside the executable.
// (Skeleton: the settings work fills in the file handling; the fields and the
// accessor are what the rest of the launcher uses.)
class CSettings {
public:
    CSettings();                           // settings.ini beside the executable
    explicit CSettings(std::string path);  // the file at `path`

    void Load();
    void Save();
    void SetDefaults();

    bool Fullscreen = true;
    int Resolution = 0;
    bool SkipMovies = false;
    bool UseOwnPath = false;
    std::string OwnPath;
    bool UseCustomCmd = false;
    std::string CustomCmd;
    std::string UserName;  // plain text in memory
    std::string UserPW;    // plain text in memory
    bool AutoUpdate = true;
    bool SearchInsideUTXT = true;
};

// The process's one settings object; the first call reads (or creates) the file.
CSettings& GetSettings();
