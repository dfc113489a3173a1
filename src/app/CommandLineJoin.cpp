/*
 * Joins a game server without the main window and turns the outcome into the process's exit code.
 * The steps build on each other: find the game, resolve the server's address, learn its mod, match
 * that to an installed folder, check the password, then hand a ServerJoinRequest to JoinServer. A
 * failure in these steps travels as a JoinFailure, which pairs the exit code with the exception to
 * show, and the outermost handler shows it in one box and returns its code.
 */
#include "app/CommandLineJoin.h"

#include <optional>

#include "app/CommandLine.h"
#include "app/GameChoice.h"
#include "app/PublicList.h"
#include "app/ServerJoin.h"
#include "catalogue/ModScan.h"
#include "launch/GameCommand.h"
#include "launch/GameStart.h"
#include "servers/Address.h"
#include "servers/Join.h"
#include "servers/JoinCheck.h"
#include "servers/JoinLookup.h"
#include "servers/ListSources.h"
#include "servers/list/ListPage.h"
#include "settings/Settings.h"
#include "system/Error.h"
#include "window/Application.h"

namespace gw::app {

namespace {

// A failure that ends the process with `code` after its box.
struct JoinFailure {
    int Code;
    // Held as a pointer so that a text made by Fail and an exception caught from elsewhere reach
    // ShowException in the same way.
    std::exception_ptr Error;
};

// What is thrown is a JoinFailure and not a gw::Error, so a handler for gw::Error does not stop
// it, but a catch (...) does and must let it through.
[[noreturn]] void Fail(int code, const std::string& text) {
    throw JoinFailure{code, std::make_exception_ptr(gw::Error(text))};
}

// The mod's title as the main window would show it; its folder when it cannot be read.
std::string ModTitle(const catalogue::GameInstall& game, const std::string& folder) {
    try {
        catalogue::ModCatalogue mods;
        catalogue::ReadModDesc(mods, game.Language, folder, game.ModsDir,
                               [] { return settings::GetSettings().Values.SearchInsideUTXT; });
        // A description that adds no mod, or one without a title, falls through to the folder's
        // name just as an exception does.
        if (mods.Count() == 1 && !mods[0].Title.empty()) return mods[0].Title;
    } catch (...) {
        // The question names the folder instead.
    }
    return folder;
}

}  // namespace

int JoinFromCommandLine(const servers::JoinArguments& join) {
    gw::Application& application = gw::Application::Get();
    // Used for the messages only; the join itself goes to the resolved address.
    const std::string server = servers::AddressText(join.Address.Host, join.Address.Port);
    try {
        catalogue::GameInstall game;
        std::string folder;
        std::string joinedIp;
        // These three keep their starting values when --mod names the mod, as the server is not
        // looked up then: no password is known to be needed, the query port is the default one and
        // the facts are empty.
        bool password = false;
        unsigned short queryPort = servers::DefaultQueryPort;
        servers::ServerFacts facts;
        try {
            game = LocateGame();
            if (!game.Found)
                Fail(ExitModNotFound,
                     gw::FormatMessageText(
                         "The server %s cannot be joined: Battlefield 2 was not found. The registry names no folder "
                         "with bf2.exe, the GameDir setting in \"%s\" names none with bf2.exe and a mods folder, and "
                         "\"%s\" holds no bf2.exe and mods folder. Start Gatewright.exe without arguments to choose "
                         "the game's folder",
                         {server, settings::SettingsFilePath(), LauncherFolder()}));
            // The saved settings, read first so that a settings file that cannot be made is told as such.
            settings::Settings& settings = settings::GetSettings();
            // The name is resolved once: the address asked is the address joined.
            // Forgotten Hope 2's servers are on a list of their own, read when that mod is installed.
            const bool fh2Installed = catalogue::FindListedMod(game.ModsDir, servers::Fh2Folder).has_value();
            const servers::LookupServices services = servers::NetworkLookupServices(
                ListUrlSetting(settings.Ini), fh2Installed ? Fh2ListUrlSetting(settings.Ini) : std::string());
            std::string mod = join.ModFolder;
            std::optional<std::string> ip;
            if (mod.empty()) {
                const servers::FoundServer found = servers::LookUpServer(join.Address, services);
                // An empty Ip leaves `ip` without a value. The text about a server that was not
                // found is then passed over, and the check after this block tells that the name
                // has no IPv4 address.
                if (!found.Ip.empty()) ip = found.Ip;
                if (ip && !found.Found) {
                    std::string text = "The server " + server +
                                       " could not be found: it is not on the server list, and no server answered "
                                       "for its game port " +
                                       std::to_string(join.Address.Port) +
                                       " on its query port (the one the list gives, else " +
                                       std::to_string(servers::DefaultQueryPort) + ").";
                    // Trouble with the list itself is added, so the player can tell it from a
                    // server that is merely absent from the list.
                    if (!found.ListError.empty()) text += " " + found.ListError;
                    Fail(ExitServerNotFound, text);
                }
                mod = found.Mod;
                password = found.Password;
                queryPort = found.QueryPort;
                facts = found.Facts;
            } else {
                // With the mod given, the name is only resolved; neither the list nor the server
                // is asked about it.
                ip = services.Resolve(join.Address.Host);
            }
            if (!ip)
                Fail(ExitServerNotFound, "The server " + server + " could not be found: the name \"" +
                                             join.Address.Host + "\" has no IPv4 address.");
            joinedIp = *ip;
            const std::optional<std::string> listed = catalogue::FindListedMod(game.ModsDir, mod);
            if (!listed) {
                // The mod's name came from the lookup here, so the message speaks of the server; a
                // name the player typed is told with the folder that was searched.
                if (join.ModFolder.empty())
                    Fail(ExitModNotFound, "The server runs " + mod + ", which is not installed.");
                Fail(ExitModNotFound,
                     gw::FormatMessageText("The mod \"%s\" was not found in \"%s\"", {mod, game.ModsDir}));
            }
            // From here on the name FindListedMod gave is used, not the one typed or told by the
            // server.
            folder = *listed;
            if (std::string problem = launch::ModFolderProblem(folder); !problem.empty())
                Fail(ExitModNotFound, problem);
        } catch (const JoinFailure&) {
            // Must stand before the catch (...) below, which would otherwise replace the code Fail
            // chose, such as ExitServerNotFound, with ExitModNotFound.
            throw;
        } catch (...) {
            // Whatever else goes wrong while preparing, such as settings that cannot be read, ends
            // with ExitModNotFound.
            throw JoinFailure{ExitModNotFound, std::current_exception()};
        }
        // Can stop only a join whose mod was looked up, since `password` stays false with --mod.
        // It comes after the mod's checks, so a mod that is not installed is told first.
        if (password && !join.HasPassword)
            Fail(ExitUsage, "The server " + server +
                                " asks for a password: give it with --password <text> (Gatewright.exe --join " +
                                server + " --password <text>).");
        ServerJoinRequest request;
        request.Ip = joinedIp;
        request.Port = join.Address.Port;
        request.QueryPort = queryPort;
        request.ModFolder = folder;
        // This is what the lookup told of the server, not whether a password was typed: with both
        // --mod and --password it is false while Password is filled.
        request.HasPassword = password;
        if (join.HasPassword) request.Password = join.Password;
        // What the lookup learnt of the server, against the mod and the game: the same
        // question as the servers window's.
        request.Facts = facts;
        try {
            request.ModTitle = ModTitle(game, folder);
            // A No from the player is no failure: it has its own exit code and shows no error box
            // here.
            if (JoinServer(request, {game.GameDir, game.ModsDir}, nullptr) == JoinResult::Declined)
                return ExitJoinDeclined;
        } catch (...) {
            throw JoinFailure{ExitStartFailed, std::current_exception()};
        }
    } catch (const JoinFailure& failure) {
        application.ShowException(failure.Error);
        return failure.Code;
    }
    return ExitOk;
}

}  // namespace gw::app
