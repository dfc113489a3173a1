/*
 * Hands a game command to the shell, building it first from the mod and the stored settings when
 * given a mod.
 */
#include "launch/GameStart.h"

#include "settings/Settings.h"
#include "system/Shell.h"

namespace gw::launch {

void StartCommand(const GameCommand& command) {
    gw::ShellStart(command.Executable, command.Parameters, command.Directory);
}

void StartGame(const catalogue::Mod& mod, const std::string& gameDir) {
    StartCommand(BuildGameCommand(mod, gameDir, settings::GetSettings().Values));
}

}  // namespace gw::launch
