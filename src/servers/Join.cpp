/*
 * Checks what is to be joined and turns it into the game's start command. FindInstalledMod matches
 * a server's mod name to an installed mod. BuildJoinCommand takes a mod, throws on a bad host,
 * port or password, and only then builds the command and appends the join options.
 */
#include "servers/Join.h"

#include <windows.h>

#include "servers/Address.h"
#include "system/Error.h"

namespace gw::servers {

const catalogue::Mod* FindInstalledMod(const catalogue::ModCatalogue& installed, const std::string& serverMod) {
    if (serverMod.empty()) return nullptr;
    for (const catalogue::Mod& mod : installed)
        if (catalogue::SameModFolder(mod.Folder, serverMod)) return &mod;
    return nullptr;
}

std::string PasswordProblem(const std::string& password) {
    if (password.empty()) return "Enter the server's password.";
    // Unsigned matters here: where char is signed, bytes from 128 up would be negative and be
    // refused as blanks.
    for (unsigned char c : password)
        if (c <= 32 || c == 127) return "The password cannot contain blanks: the game cannot take it.";
    if (password.find_first_of("\"'") != std::string::npos)
        return "The password cannot contain quotes: the game cannot take it.";
    if (password[0] == '+') return "The password cannot begin with \"+\": the game would read it as an option.";
    return {};
}

launch::GameCommand BuildJoinCommand(const catalogue::Mod& mod, const std::string& gameDir,
                                     const settings::SettingsValues& settings, const JoinTarget& target) {
    if (!IsHostName(target.Host)) throw gw::Error("\"" + target.Host + "\" is not a server address.");
    if (target.Port == 0) throw gw::Error("The server's port must be 1 to 65535.");
    if (target.HasPassword) {
        std::string problem = PasswordProblem(target.Password);
        if (!problem.empty()) throw gw::Error(problem);
    }
    launch::GameCommand command = launch::BuildGameCommand(mod, gameDir, settings);
    // Host and password are appended without quotes, so the checks above are what keep each one a
    // single word.
    command.Parameters += " +joinServer " + target.Host + " +port " + std::to_string(target.Port);
    if (target.HasPassword) command.Parameters += " +password " + target.Password;
    return command;
}

}  // namespace gw::servers
