#pragma once

#include <functional>
#include <optional>
#include <string>

#include "settings/SettingsValues.h"
#include "system/IniFile.h"

namespace gw::settings {

// The values as settings.ini keeps them: `plain` with the account name and password
// in their stored form (EncryptCredential). Raises a gw::Error, "The user name (or
// password) cannot be stored in encrypted form; the settings were not saved. Please
// change it", when one would not read back (CredentialReadsBack).
SettingsValues WithStoredAccount(const SettingsValues& plain);

// The size a Resolution value names; none for a value outside the list.
std::optional<WindowSize> WindowSizeOf(int resolution);

// The player's launcher settings, kept in settings.ini (see SettingsFilePath). The
// account name and password are plain text here; the file holds their stored form.
class Settings {
public:
    Settings();                           // the file SettingsFilePath() names
    explicit Settings(std::string path);  // the file at `path`

    // Reads the eleven keys (each with its default) and decrypts a non-empty UserName
    // and UserPW.
    void Load();
    // Writes the eleven keys of Values as they are: UserName and UserPW must already
    // hold their stored form. Raises "Unable to write to %s" when the file cannot be
    // written.
    void Save();
    // Writes the eleven keys of `values` as Save does; Values stays as it is, so a
    // failed write leaves nothing half-stored in memory.
    void Save(const SettingsValues& values);
    // The first-start values; writes nothing.
    void SetDefaults();

    // The game folder the player chose when the registry names none ([Battlefield]
    // GameDir): a line of its own, which Load, Save and SetDefaults leave alone. Empty
    // when none is stored.
    [[nodiscard]] std::string ReadGameDir() const;
    // Stores `folder` as GameDir at once; raises "Unable to write to %s" as Save does.
    void WriteGameDir(const std::string& folder);

    // Whether the main window shows who is playing, which reads the public server list
    // at start ([Servers] ShowPlayers=0|1): a line of its own as GameDir, on when the
    // key is missing (the first-start file has none) or holds no number.
    [[nodiscard]] bool ReadShowPlayers() const;
    // Stores the choice at once; raises "Unable to write to %s" as Save does.
    void WriteShowPlayers(bool show);

    // Whether the launcher stays in the notification area when its window is closed
    // and tells the player when friends play ([Servers] Alerts=0|1): a line of its own
    // as ShowPlayers, off when the key is missing or holds no number.
    [[nodiscard]] bool ReadAlerts() const;
    // Stores the choice at once; raises "Unable to write to %s" as Save does.
    void WriteAlerts(bool on);

    // Whether the balloon that tells the player the launcher went on running in the
    // notification area was shown once ([Servers] TrayNoticeShown=1): a line of its
    // own as Alerts, no when the key is missing.
    [[nodiscard]] bool ReadTrayNoticeShown() const;
    // Remembers that it was; raises "Unable to write to %s" as Save does.
    void WriteTrayNoticeShown();

    gw::IniFile Ini;
    SettingsValues Values;
};

// The server list's address as settings.ini names it ([Servers] ListUrl); `otherwise`
// when the key is missing or empty. Read only: nothing is ever written there.
std::string ReadListUrl(const gw::IniFile& ini, const std::string& otherwise);
// Forgotten Hope 2's list ([Servers] Fh2ListUrl), read as ReadListUrl.
std::string ReadFh2ListUrl(const gw::IniFile& ini, const std::string& otherwise);

// The settings file of the running launcher (SettingsFileFor the executable's folder
// and PerUserSettingsFolder). The working folder plays no part.
std::string SettingsFilePath();

// The rule of SettingsFilePath for an executable in `exeFolder` (ending in a
// backslash), the first that applies:
//   1. settings.ini there, when a file of that name exists;
//   2. settings.ini in the folder `perUserFolder` gives, when that file exists;
//   3. settings.ini beside the exe, when a new one can be made there (tried without
//      leaving anything behind);
//   4. settings.ini in the per-user folder, which is made now (nothing is made by the
//      other rules).
// `perUserFolder` is asked only when there is no file beside the exe; when it gives
// an empty text, the file beside the exe is all there is.
std::string SettingsFileFor(const std::string& exeFolder, const std::function<std::string()>& perUserFolder);

// %APPDATA%\Pellworth\Gatewright (not made here); empty when the system cannot tell
// %APPDATA%.
std::string PerUserSettingsFolder();

// The process's one settings object; the first call reads (or creates) the file. When
// that fails nothing is kept, and the next call tries again.
Settings& GetSettings();

}  // namespace gw::settings
