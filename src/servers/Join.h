#pragma once

#include <string>
#include <vector>

#include "catalogue/Mod.h"
#include "launch/GameCommand.h"
#include "settings/Settings.h"

namespace gw::servers {

// The installed mod a server runs: the one whose folder is the server's mod
// ("gameVariant"), letter case ignored. Null when none is, or the server names none:
// such a server is never offered for joining.
const catalogue::Mod* FindInstalledMod(const catalogue::ModCatalogue& installed, const std::string& serverMod);

// Why a server password cannot go on the game's command line, which carries values
// unquoted; empty when it can. Refused: an empty password, one holding a blank (or any
// control character), a quote (" or '), or one beginning with "+".
std::string PasswordProblem(const std::string& password);

// What to join.
struct JoinTarget {
    std::string Host{};       // dotted IPv4 address or host name
    unsigned short Port = 0;  // the game port
    bool HasPassword = false;
    std::string Password{};  // for a password server; never stored or logged
};

// The game's usual start for `mod` with " +joinServer <host> +port <port>" appended
// last, after the player's extra parameters (the game takes the last of repeated
// options), then " +password <text>" for a password server. Throws gw::Error for a host
// that is neither a dotted IPv4 address nor a host name, a port outside 1-65535, or a
// password PasswordProblem refuses (with its reason).
launch::GameCommand BuildJoinCommand(const catalogue::Mod& mod, const std::string& gameDir,
                                     const settings::SettingsValues& settings, const JoinTarget& target);

}  // namespace gw::servers
