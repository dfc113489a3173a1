#include "settings/Settings.h"

#include "platform/Application.h"
#include "platform/FileSystem.h"
#include "settings/Credential.h"

namespace {
constexpr char kBattlefield[] = "Battlefield";
constexpr char kUser[] = "User";
constexpr char kLauncher[] = "Launcher";
constexpr char kFileName[] = "settings.ini";
}  // namespace

std::string SettingsFileFor(const std::string& exeFolder, const std::function<std::string()>& perUserFolder) {
    const std::string besideExe = exeFolder + kFileName;
    // A launcher in a folder the player may not write (under Program Files, say) keeps
    // its settings in the player's profile; one already beside the exe stays in use,
    // and a read-only one there still gives the write error on saving.
    if (gw::FileExists(besideExe) || gw::CanCreateFile(besideExe)) return besideExe;
    const std::string folder = perUserFolder();
    // Without a profile folder the file beside the exe is all there is.
    return folder.empty() ? besideExe : folder + "\\" + kFileName;
}

std::string PerUserSettingsFolder() {
    const std::string appData = gw::UserAppDataFolder();
    if (appData.empty()) return std::string();
    const std::string folder = appData + "\\Pellworth\\Gatewright";
    gw::CreateFolders(folder);
    return folder;
}

std::string SettingsFilePath() {
    std::string exe = gw::Application::Get().ExeName();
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
    Fullscreen = Ini.ReadBool(kBattlefield, "Fullscreen", true);
    Resolution = Ini.ReadInteger(kBattlefield, "Resolution", 0);
    SkipMovies = Ini.ReadBool(kBattlefield, "SkipMovies", false);
    UseOwnPath = Ini.ReadBool(kBattlefield, "UseOwnPath", false);
    OwnPath = Ini.ReadString(kBattlefield, "OwnPath", "");
    UseCustomCmd = Ini.ReadBool(kBattlefield, "UseCustomCmd", false);
    CustomCmd = Ini.ReadString(kBattlefield, "CustomCmd", "");
    UserName = Ini.ReadString(kUser, "UserName", "");
    UserPW = Ini.ReadString(kUser, "UserPW", "");
    AutoUpdate = Ini.ReadBool(kLauncher, "AutoUpdate", true);
    SearchInsideUTXT = Ini.ReadBool(kLauncher, "SearchInsideUTXT", true);
    // An empty value means nothing is stored.
    if (!UserName.empty()) UserName = DecryptCredential(UserName);
    if (!UserPW.empty()) UserPW = DecryptCredential(UserPW);
}

void CSettings::Save() {
    Ini.WriteBool(kBattlefield, "Fullscreen", Fullscreen);
    Ini.WriteInteger(kBattlefield, "Resolution", Resolution);
    Ini.WriteBool(kBattlefield, "SkipMovies", SkipMovies);
    Ini.WriteBool(kBattlefield, "UseOwnPath", UseOwnPath);
    Ini.WriteString(kBattlefield, "OwnPath", OwnPath);
    Ini.WriteBool(kBattlefield, "UseCustomCmd", UseCustomCmd);
    Ini.WriteString(kBattlefield, "CustomCmd", CustomCmd);
    Ini.WriteString(kUser, "UserName", UserName);
    Ini.WriteString(kUser, "UserPW", UserPW);
    Ini.WriteBool(kLauncher, "AutoUpdate", AutoUpdate);
    Ini.WriteBool(kLauncher, "SearchInsideUTXT", SearchInsideUTXT);
}

void CSettings::SetDefaults() {
    Fullscreen = true;
    Resolution = 0;
    SkipMovies = false;
    UseOwnPath = false;
    OwnPath.clear();
    UseCustomCmd = false;
    CustomCmd.clear();
    UserName.clear();
    UserPW.clear();
    AutoUpdate = true;
    SearchInsideUTXT = true;
}

CSettings& GetSettings() {
    // Created on first use and kept until the process ends; remembered only once the
    // constructor has finished, so a failed first start is tried again next time.
    static CSettings* instance = nullptr;
    if (instance == nullptr) instance = new CSettings();
    return *instance;
}
