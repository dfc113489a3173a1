#include "settings/Settings.h"

#include <type_traits>
#include <variant>
#include <vector>

#include "settings/Credential.h"
#include "system/Error.h"
#include "system/FileSystem.h"
#include "system/Phases.h"
#include "system/Process.h"

namespace gw::settings {

namespace {
constexpr char kBattlefield[] = "Battlefield";
constexpr char kUser[] = "User";
constexpr char kLauncher[] = "Launcher";
constexpr char kServers[] = "Servers";
constexpr char kFileName[] = "settings.ini";

// The eleven keys, each with the value it holds, in the order they are written.
struct Key {
    const char* section;
    const char* name;
    std::variant<bool SettingsValues::*, int SettingsValues::*, std::string SettingsValues::*> field;
};

const Key kKeys[] = {
    {kBattlefield, "Fullscreen", &SettingsValues::Fullscreen},
    {kBattlefield, "Resolution", &SettingsValues::Resolution},
    {kBattlefield, "SkipMovies", &SettingsValues::SkipMovies},
    {kBattlefield, "UseOwnPath", &SettingsValues::UseOwnPath},
    {kBattlefield, "OwnPath", &SettingsValues::OwnPath},
    {kBattlefield, "UseCustomCmd", &SettingsValues::UseCustomCmd},
    {kBattlefield, "CustomCmd", &SettingsValues::CustomCmd},
    {kUser, "UserName", &SettingsValues::UserName},
    {kUser, "UserPW", &SettingsValues::UserPW},
    {kLauncher, "AutoUpdate", &SettingsValues::AutoUpdate},
    {kLauncher, "SearchInsideUTXT", &SettingsValues::SearchInsideUTXT},
};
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

Settings::Settings() : Settings(SettingsFilePath()) {}

Settings::Settings(std::string path) : Ini(std::move(path)) {
    // A folder standing at the file's path counts as no file; writing then fails.
    if (gw::FileExists(Ini.Path())) {
        Load();
    } else {
        SetDefaults();
        Save();
    }
}

void Settings::Load() {
    // A missing or unreadable key reads as its first-start value.
    const SettingsValues defaults;
    SettingsValues& v = Values;
    for (const Key& key : kKeys) {
        std::visit(
            [&](auto field) {
                using Value = std::decay_t<decltype(v.*field)>;
                if constexpr (std::is_same_v<Value, bool>)
                    v.*field = Ini.ReadBool(key.section, key.name, defaults.*field);
                else if constexpr (std::is_same_v<Value, int>)
                    v.*field = Ini.ReadInteger(key.section, key.name, defaults.*field);
                else
                    v.*field = Ini.ReadString(key.section, key.name, defaults.*field);
            },
            key.field);
    }
    // An empty value means nothing is stored.
    if (!v.UserName.empty()) v.UserName = DecryptCredential(v.UserName);
    if (!v.UserPW.empty()) v.UserPW = DecryptCredential(v.UserPW);
}

void Settings::Save() { Save(Values); }

void Settings::Save(const SettingsValues& v) {
    // The eleven keys in one write: the file holds all of them as they were, or all as
    // they are now.
    std::vector<gw::IniValue> values;
    for (const Key& key : kKeys) {
        std::visit(
            [&](auto field) {
                using Value = std::decay_t<decltype(v.*field)>;
                if constexpr (std::is_same_v<Value, bool>)
                    values.push_back({key.section, key.name, v.*field ? "1" : "0"});
                else if constexpr (std::is_same_v<Value, int>)
                    values.push_back({key.section, key.name, std::to_string(v.*field)});
                else
                    values.push_back({key.section, key.name, v.*field});
            },
            key.field);
    }
    Ini.WriteStrings(values);
}

namespace {
// The stored form of one account text, checked to read back.
std::string StoredCredential(const std::string& text, const char* what) {
    std::string stored = EncryptCredential(text);
    if (!CredentialReadsBack(text, stored))
        throw gw::Error(std::string("The ") + what +
                        " cannot be stored in encrypted form; the settings were not saved. Please change it");
    return stored;
}
}  // namespace

SettingsValues WithStoredAccount(const SettingsValues& plain) {
    SettingsValues stored = plain;
    stored.UserName = StoredCredential(plain.UserName, "user name");
    stored.UserPW = StoredCredential(plain.UserPW, "password");
    return stored;
}

void Settings::SetDefaults() { Values = SettingsValues{}; }

std::string Settings::ReadGameDir() const { return Ini.ReadString(kBattlefield, "GameDir", ""); }

void Settings::WriteGameDir(const std::string& folder) { Ini.WriteString(kBattlefield, "GameDir", folder); }

bool Settings::ReadShowPlayers() const { return Ini.ReadBool(kServers, "ShowPlayers", true); }

void Settings::WriteShowPlayers(bool show) { Ini.WriteBool(kServers, "ShowPlayers", show); }

bool Settings::ReadAlerts() const { return Ini.ReadBool(kServers, "Alerts", false); }

void Settings::WriteAlerts(bool on) { Ini.WriteBool(kServers, "Alerts", on); }

bool Settings::ReadTrayNoticeShown() const { return Ini.ReadBool(kServers, "TrayNoticeShown", false); }

void Settings::WriteTrayNoticeShown() { Ini.WriteBool(kServers, "TrayNoticeShown", true); }

std::string ReadListUrl(const gw::IniFile& ini, const std::string& otherwise) {
    std::string url = ini.ReadString(kServers, "ListUrl", "");
    return url.empty() ? otherwise : url;
}

std::string ReadFh2ListUrl(const gw::IniFile& ini, const std::string& otherwise) {
    std::string url = ini.ReadString(kServers, "Fh2ListUrl", "");
    return url.empty() ? otherwise : url;
}

std::optional<WindowSize> WindowSizeOf(int resolution) {
    if (resolution < 0 || resolution >= static_cast<int>(std::size(WindowSizes))) return std::nullopt;
    return WindowSizes[resolution];
}

Settings& GetSettings() {
    // Created on first use and kept until the process ends; remembered only once the
    // constructor has finished, so a failed first start is tried again next time.
    static Settings* instance = nullptr;
    if (instance == nullptr) {
        gw::PhaseScope phase("settings");
        instance = new Settings();
    }
    return *instance;
}

}  // namespace gw::settings
