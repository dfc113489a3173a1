// The recent servers as the main window's row menu offers them ("Rejoin <server>", by
// the names the list last gave), and the rejoin of one of them.
#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/LauncherController.h"
#include "app/ServerJoin.h"
#include "app/ServersController.h"
#include "servers/Join.h"
#include "servers/RecentServerLabel.h"
#include "servers/list/ListFetch.h"
#include "servers/query/StatusQuery.h"
#include "settings/Settings.h"
#include "system/Error.h"
#include "window/Application.h"

namespace gw::app {

namespace {
// How long a server to rejoin is waited for, as a server's players are.
constexpr int kRejoinDeadlineMs = 1500;
}  // namespace

std::vector<servers::RecentServer> LauncherController::RecentOfMod(const catalogue::Mod& mod) const {
    try {
        return servers::LatestRecent(servers::RecentServers(settings::GetSettings().Ini).Read(), mod.Folder,
                                     ui::MaxRejoinItems);
    } catch (const gw::Error&) {
        return {};  // a settings file that cannot be read offers nothing to rejoin
    }
}

std::vector<std::string> LauncherController::RejoinLabels(const catalogue::Mod& mod) const {
    const std::vector<std::shared_ptr<const servers::ListResult>> lists = listCache_->LastResults();
    std::vector<std::string> labels;
    for (const servers::RecentServer& server : RecentOfMod(mod))
        labels.push_back(servers::RecentServerLabel(server, lists));
    return labels;
}

void LauncherController::Rejoin(std::size_t index) {
    const catalogue::Mod* mod = window_->SelectedMod();
    if (mod == nullptr) return;
    const std::vector<servers::RecentServer> recent = RecentOfMod(*mod);
    if (index >= recent.size()) return;
    RejoinServer(recent[index]);
}

void LauncherController::RejoinServer(const servers::RecentServer& server) {
    ui::MainWindow* window = window_.get();
    rejoinQuery_.Run([this, window, server](const std::atomic<bool>& cancelled) {
        std::optional<servers::ServerStatus> status;
        try {
            status = servers::AskServerForStatus(server.Ip, server.QueryPort, kRejoinDeadlineMs);
        } catch (const gw::Error&) {
            // Without a socket nothing is learnt: the join goes on with what is kept.
        }
        // An answer for another game port of the host is another server's.
        if (status && status->HostPort && *status->HostPort != server.Port) status.reset();
        if (cancelled) return;
        window->Post([this, server, status = std::move(status)] {
            gw::Application& application = gw::Application::Get();
            try {
                ServerJoinRequest request = RequestFor(server);
                if (status) {
                    request.ServerName = status->Name;
                    request.HasPassword = status->Password;
                    request.Facts = {.Map = status->Map, .GameVersion = status->GameVersion};
                    if (!status->Mod.empty()) {
                        const catalogue::Mod* installed = servers::FindInstalledMod(Catalogue, status->Mod);
                        if (installed == nullptr)
                            throw gw::Error("The server runs " + status->Mod + ", which is not installed");
                        request.ModFolder = installed->Folder;
                    }
                }
                if (const catalogue::Mod* installed = servers::FindInstalledMod(Catalogue, request.ModFolder))
                    request.ModTitle = installed->Title;
                JoinServer(request, {GameDir, ModsDir}, Handle());
                if (servers_) servers_->ShowRecent();
            } catch (...) {
                application.ShowException(std::current_exception());
            }
        });
    });
}

}  // namespace gw::app
