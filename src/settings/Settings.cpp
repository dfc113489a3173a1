#include "settings/Settings.h"

#include "settings/Credential.h"
#include "system/FileSystem.h"
#include "system/Phases.h"
#include "system/Process.h"

namespace {
constexpr char kBattlefield[] = "Battlefield";
constexpr char kUser[] = "User";
constexpr char kLauncher[] = "Launcher";
constexpr char kFileName[] = "settings.ini";
}  // namespace

std::string SettingsFileFor(const std::string& exeFolder, const std::function<std::string()>& perUserFolder) {
    const std::string besideExe = exeFolder + kFileName;
    // A file beside the exe is always the one used (a read-only one still gives the
    // write error on saving).
    if (gw::FileExists(besideExe)) return besideExe;
    // A launcher once kept its settings in the player's profile because its folder
    // took no file; after a start as administrator, or a move to a writable folder,
    // that file still holds them.
    const std::string folder = perUserFolder();
    const std::string perUser = folder.empty() ? std::string() : folder + "\\" + kFileName;
    if (!perUser.empty() && gw::FileExists(perUser)) return perUser;
    // A launcher in a folder the player may not write (under Program Files, say) keeps
    // its settings in the player's profile; without a profile folder the file beside
    // the exe is all there is.
    if (perUser.empty() || gw::CanCreateFile(besideExe)) return besideExe;
    // When the folder cannot be made the path is still given: writing the settings
    // there then fails with the path in the message.
    gw::CreateFolders(folder);
    return perUser;
}

std::string PerUserSettingsFolder() {
    const std::string appData = gw::UserAppDataFolder();
    if (appData.empty()) return std::string();
    return appData + "\\Pellworth\\Gatewright";
}

std::string SettingsFilePath() {
    std::string exe = gw::ExePath();
    return SettingsFileFor(exe.substr(0, exe.find_last_of('\\') + 1), PerUserSettingsFolder);
}

CSettings::CSettings() : CSettings(SettingsFilePath()) {}

CSettings::CSettings(std::string path) : Ini(std::move(path)) {
    // A folder standing at the file's path counts as no file; writing then fails.
    if (gw::FileExists(Ini.Path())) {
        Load();
    } else {
        SetDefaults();
        Save();
    }
}

void CSettings::Load() {
    // A missing or unreadable key reads as its first-start value.
    const SettingsValues defaults;
    SettingsValues& v = Values;
    v.Fullscreen = Ini.ReadBool(kBattlefield, "Fullscreen", defaults.Fullscreen);
    v.Resolution = Ini.ReadInteger(kBattlefield, "Resolution", defaults.Resolution);
    v.SkipMovies = Ini.ReadBool(kBattlefield, "SkipMovies", defaults.SkipMovies);
    v.UseOwnPath = Ini.ReadBool(kBattlefield, "UseOwnPath", defaults.UseOwnPath);
    v.OwnPath = Ini.ReadString(kBattlefield, "OwnPath", defaults.OwnPath);
    v.UseCustomCmd = Ini.ReadBool(kBattlefield, "UseCustomCmd", defaults.UseCustomCmd);
    v.CustomCmd = Ini.ReadString(kBattlefield, "CustomCmd", defaults.CustomCmd);
    v.UserName = Ini.ReadString(kUser, "UserName", defaults.UserName);
    v.UserPW = Ini.ReadString(kUser, "UserPW", defaults.UserPW);
    v.AutoUpdate = Ini.ReadBool(kLauncher, "AutoUpdate", defaults.AutoUpdate);
    v.SearchInsideUTXT = Ini.ReadBool(kLauncher, "SearchInsideUTXT", defaults.SearchInsideUTXT);
    // An empty value means nothing is stored.
    if (!v.UserName.empty()) v.UserName = DecryptCredential(v.UserName);
    if (!v.UserPW.empty()) v.UserPW = DecryptCredential(v.UserPW);
}

void CSettings::Save() { Save(Values); }

void CSettings::Save(const SettingsValues& v) {
    Ini.WriteBool(kBattlefield, "Fullscreen", v.Fullscreen);
    Ini.WriteInteger(kBattlefield, "Resolution", v.Resolution);
    Ini.WriteBool(kBattlefield, "SkipMovies", v.SkipMovies);
    Ini.WriteBool(kBattlefield, "UseOwnPath", v.UseOwnPath);
    Ini.WriteString(kBattlefield, "OwnPath", v.OwnPath);
    Ini.WriteBool(kBattlefield, "UseCustomCmd", v.UseCustomCmd);
    Ini.WriteString(kBattlefield, "CustomCmd", v.CustomCmd);
    Ini.WriteString(kUser, "UserName", v.UserName);
    Ini.WriteString(kUser, "UserPW", v.UserPW);
    Ini.WriteBool(kLauncher, "AutoUpdate", v.AutoUpdate);
    Ini.WriteBool(kLauncher, "SearchInsideUTXT", v.SearchInsideUTXT);
}

void CSettings::SetDefaults() { Values = SettingsValues{}; }

std::string CSettings::ReadGameDir() const { return Ini.ReadString(kBattlefield, "GameDir", ""); }

void CSettings::WriteGameDir(const std::string& folder) { Ini.WriteString(kBattlefield, "GameDir", folder); }

std::optional<WindowSize> WindowSizeOf(int resolution) {
    if (resolution < 0 || resolution >= static_cast<int>(std::size(WindowSizes))) return std::nullopt;
    return WindowSizes[resolution];
}

CSettings& GetSettings() {
    // Created on first use and kept until the process ends; remembered only once the
    // constructor has finished, so a failed first start is tried again next time.
    static CSettings* instance = nullptr;
    if (instance == nullptr) {
        gw::PhaseScope phase("settings");
        instance = new CSettings();
    }
    return *instance;
}
