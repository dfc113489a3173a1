/*
 * Joins a server in a fixed order: check the mod folder, build the command, ask what has to be
 * asked, start the game, remember the server. Problems found by the first two steps are thrown
 * before the player sees a box. Declined and Cancelled return before the start, so neither changes
 * the recent list. RequestFor turns a remembered server into a request for the same path.
 */
#include "app/ServerJoin.h"

#include <ctime>

#include "catalogue/Mod.h"
#include "launch/GameCommand.h"
#include "launch/GameStart.h"
#include "servers/Join.h"
#include "settings/Settings.h"
#include "system/Error.h"
#include "ui/servers/PasswordDialog.h"
#include "window/Application.h"

namespace gw::app {

JoinResult JoinServer(const ServerJoinRequest& request, const GamePlace& game, HWND owner) {
    return JoinServer(request, game, owner, static_cast<std::int64_t>(std::time(nullptr)));
}

// Takes the time as a parameter, and uses it only as the stamp of the recent entry. The overload
// above passes the current time.
JoinResult JoinServer(const ServerJoinRequest& request, const GamePlace& game, HWND owner, std::int64_t now) {
    if (std::string problem = launch::ModFolderProblem(request.ModFolder); !problem.empty()) throw gw::Error(problem);
    settings::Settings& settings = settings::GetSettings();
    servers::JoinTarget target{.Host = request.Ip, .Port = request.Port};
    // The command is made first: what keeps the game from starting is told before any
    // question is asked.
    const catalogue::Mod mod("", request.ModFolder, "", "", "");
    launch::GameCommand command = servers::BuildJoinCommand(mod, game.GameDir, settings.Values, target);
    gw::Application& application = gw::Application::Get();
    if (!request.Confirmed) {
        const std::string question = servers::JoinQuestionFor(
            request.Facts, game.ModsDir + "\\" + request.ModFolder,
            request.ModTitle.empty() ? request.ModFolder : request.ModTitle, command.Executable);
        if (!question.empty() &&
            application.ShowMessageBox(question, application.Title, MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) != IDYES)
            return JoinResult::Declined;
    }
    // A password given in the request is used as it is, even an empty one. The box opens only when
    // HasPassword is set and no password came with the request.
    std::optional<std::string> password = request.Password;
    if (request.HasPassword && !password) {
        const std::string name = request.ServerName.empty() ? servers::AddressText(request.Ip, request.Port)
                                                            : request.ServerName;
        password = ui::AskServerPassword(owner, name,
                                         [](const std::string& typed) { return servers::PasswordProblem(typed); });
        if (!password) return JoinResult::Cancelled;
    }
    if (password) {
        target.HasPassword = true;
        target.Password = *password;
        // The first command was built before the password was known, so it is built again from the
        // completed target.
        command = servers::BuildJoinCommand(mod, game.GameDir, settings.Values, target);
    }
    // An error here leaves the function before Remember, so a game that did not start adds no
    // recent server.
    launch::StartCommand(command);
    try {
        servers::RecentServers(settings.Ini)
            .Remember({request.Ip, request.Port, request.QueryPort, request.ModFolder, now});
    } catch (const gw::Error&) {
        // The game is on its way; the list stays as it was.
    }
    return JoinResult::Started;
}

ServerJoinRequest RequestFor(const servers::RecentServer& server) {
    ServerJoinRequest request;
    request.Ip = server.Ip;
    request.Port = server.Port;
    request.QueryPort = server.QueryPort;
    request.ModFolder = server.ModFolder;
    return request;
}

}  // namespace gw::app
