#include "launch/Launch.h"

#include "launch/GameCommand.h"
#include "launch/Homepage.h"
#include "launch/UpdateAnswer.h"
#include "launch/UpdateServer.h"
#include "settings/Settings.h"
#include "system/Http.h"
#include "system/Shell.h"

namespace gw::launch {

void StartGame(const catalogue::Mod& mod, const std::string& gameDir) {
    GameCommand command = BuildGameCommand(mod, gameDir, settings::GetSettings().Values);
    // The launcher neither waits for the game nor watches it: each click is one start.
    gw::ShellStart(command.Executable, command.Parameters, command.Directory);
}

std::optional<int> CheckForUpdate() {
    // The check is a courtesy: whatever goes wrong (no network, a dead or odd
    // server, a strange answer), the player just gets the launcher.
    try {
        std::string body = gw::HttpGet(UpdateServer(), "/hosted/modmanager/getversion.php?mod=launcher",
                                       "Mozilla/3.0 (compatible; Indy Library)", "text/html, */*");
        std::optional<int> version = ParseVersionAnswer(body);
        if (version && *version > LauncherVersion) return version;
    } catch (...) {
    }
    return std::nullopt;
}

void OpenModHomepage(const catalogue::Mod& mod) {
    // Mod.desc comes with the download; only a web address may reach the shell.
    if (std::optional<std::string> address = HomepageAddress(mod.Url)) gw::ShellOpen(*address);
}

}  // namespace gw::launch
