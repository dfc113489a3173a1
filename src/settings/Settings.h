#pragma once

#include <string>

#include "platform/IniFile.h"

// The player's launcher settings, kept in settings.ini beside the executable. The
// account name and password are plain text here; the file holds their stored form.
class CSettings {
public:
    CSettings();                           // settings.ini beside the executable
    explicit CSettings(std::string path);  // the file at `path`

    // Reads the eleven keys (each with its default) and decrypts a non-empty UserName
    // and UserPW.
    void Load();
    // Writes the eleven keys as they are: UserName and UserPW must already hold their
    // stored form. Raises "Unable to write to %s" when the file cannot be written.
    void Save();
    // The first-start values; writes nothing.
    void SetDefaults();

    gw::IniFile Ini;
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

// The folder of the running executable followed by "settings.ini"; the working folder
// plays no part.
std::string SettingsFilePath();

// The process's one settings object; the first call reads (or creates) the file. When
// that fails nothing is kept, and the next call tries again.
CSettings& GetSettings();
