#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

#include "servers/Address.h"
#include "servers/JoinCheck.h"
#include "servers/RecentServers.h"

namespace gw::app {

// A server to join, as the servers window, the command line, a link or a recent
// server gives it, and what is known of it.
struct ServerJoinRequest {
    std::string Ip{};                                      // the dotted IPv4 address joined (a name resolved before)
    unsigned short Port = 0;                               // the game port
    unsigned short QueryPort = servers::DefaultQueryPort;  // kept with the recent server
    std::string ModFolder{};                               // the installed mod's folder it is joined with
    std::string ModTitle{};                                // as the question names the mod; the folder when empty
    std::string ServerName{};                              // as the password box names it; the address when empty
    servers::ServerFacts Facts{};                          // its map and game version, where known
    bool HasPassword = false;                              // the server asks for one
    std::optional<std::string> Password{};                 // given already; none: asked for when HasPassword
    bool Confirmed = false;                                // the question about the map and version was answered Yes
};

// Where the game is: its folder (the one holding bf2.exe) and its mods folder.
struct GamePlace {
    std::string GameDir{};
    std::string ModsDir{};
};

enum class JoinResult {
    Started,    // the game was started to join the server, and the server is remembered
    Declined,   // the player answered No to the question about its map or game version
    Cancelled,  // the player cancelled the password box
};

// The one way the launcher joins a server: unless already Confirmed, asks the question
// of a map or game version known not to fit (servers::JoinQuestionFor, No the default);
// asks for the password in the password box over `owner` when the server asks for one
// and none is given; starts the game with the mod and the player's settings and the
// join's options last (launch::StartCommand); and then puts the server first among the
// recent servers, at `now` (Unix seconds). Raises gw::Error when the mod's folder or the
// game's program cannot be used, and starts nothing then. Once the game is started a
// settings file that cannot be written keeps the recent list as it was, without a word:
// the join itself has been made.
JoinResult JoinServer(const ServerJoinRequest& request, const GamePlace& game, HWND owner);
JoinResult JoinServer(const ServerJoinRequest& request, const GamePlace& game, HWND owner, std::int64_t now);

// The request for a recent server: its address, ports and mod, nothing else known (the
// caller adds what it learns, its password flag, map and version).
ServerJoinRequest RequestFor(const servers::RecentServer& server);

}  // namespace gw::app
