#pragma once

#include <string>

#include "catalogue/Mod.h"
#include "launch/GameCommand.h"

namespace gw::launch {

// Starts the game with `command` through the shell: the one way the launcher starts it,
// for a mod's start as for a join. The launcher neither waits for the game nor watches
// it: each call is one start. Raises a gw::Error naming the program and the system's
// reason when the system cannot start it.
void StartCommand(const GameCommand& command);

// Starts the game with `mod` and the player's settings (BuildGameCommand, then
// StartCommand).
void StartGame(const catalogue::Mod& mod, const std::string& gameDir);

}  // namespace gw::launch
