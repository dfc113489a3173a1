#include "launch/Launch.h"

#include <windows.h>

#include "launch/GameCommand.h"
#include "launch/Homepage.h"
#include "launch/UpdateAnswer.h"
#include "launch/UpdateServer.h"
#include "platform/Application.h"
#include "platform/Http.h"
#include "platform/Shell.h"
#include "settings/Settings.h"

namespace launch {

void StartGame(const CModManager& mods, const std::string& gameDir) {
    if (mods.Selected < 0 || mods.Selected >= mods.Count || mods.Mods[mods.Selected] == nullptr) return;
    GameCommand command = BuildGameCommand(*mods.Mods[mods.Selected], gameDir, GetSettings().Values);
    // The launcher neither waits for the game nor watches it: each click is one start.
    gw::ShellStart(command.Executable, command.Parameters, command.Directory);
}

void CheckForUpdate() {
    // The check is a courtesy: whatever goes wrong (no network, a dead or odd
    // server, a strange answer), the player just gets the launcher.
    try {
        std::string body = gw::HttpGet(UpdateServer(), "/hosted/modmanager/getversion.php?mod=launcher",
                                       "Mozilla/3.0 (compatible; Indy Library)", "text/html, */*");
        std::optional<int> version = ParseVersionAnswer(body);
        if (version && *version > LauncherVersion) {
            gw::Application::Get().ShowMessageBox(UpdateMessageText(GATEWRIGHT_COMMUNITY_SITE_URL), "Updatecheck",
                                                  MB_OK | MB_ICONWARNING);
        }
    } catch (...) {
    }
}

void OpenModHomepage(const CModManager& mods) {
    if (mods.Selected < 0 || mods.Selected >= mods.Count || mods.Mods[mods.Selected] == nullptr) return;
    // Mod.desc comes with the download; only a web address may reach the shell.
    if (std::optional<std::string> address = HomepageAddress(mods.Mods[mods.Selected]->Url)) gw::ShellOpen(*address);
}

}  // namespace launch
