/*
 * Runs the servers window: it fills the window's list, joins servers, and keeps the favourites,
 * recent servers and friends in the settings file. Open makes the window and the browser on first
 * use and wires the window's events to the methods here; until then the methods that need a window
 * return without doing anything. List reports and players' answers arrive from background work and
 * are posted to the window. Each carries a round number, and a number that is no longer current is
 * dropped. Row events carry an index, which is checked against the window's present rows before
 * use.
 */
#include "app/ServersController.h"

#include <utility>

#include "app/PublicList.h"
#include "app/ServerJoin.h"
#include "launch/GameCommand.h"
#include "launch/GameStart.h"
#include "servers/Favourites.h"
#include "servers/FriendFinder.h"
#include "servers/Join.h"
#include "servers/JoinCheck.h"
#include "servers/RecentServers.h"
#include "servers/query/PlayersQuery.h"
#include "settings/Friends.h"
#include "settings/Settings.h"
#include "system/Error.h"
#include "system/Shell.h"
#include "ui/servers/FriendsDialog.h"
#include "ui/servers/PasswordDialog.h"
#include "ui/servers/ServerTable.h"
#include "ui/servers/WatchDialog.h"
#include "window/Application.h"

namespace gw::app {

// Makes neither window nor browser. The first Open does that and hands the browser this shared
// cache.
ServersController::ServersController(const catalogue::ModCatalogue& catalogue, HWND owner,
                                     std::shared_ptr<servers::ListCache> listCache)
    : catalogue_(catalogue), owner_(owner), cache_(std::move(listCache)) {}

namespace {

// The one deadline of a server's players, from the request.
constexpr int kPlayersDeadlineMs = 1500;

}  // namespace

ServersController::~ServersController() {
    // No report may reach the window once it is going.
    browser_.reset();
    // The players' query posts to the window as well, so it must also end before the window is
    // destroyed.
    playersQuery_.Cancel();
}

// Cancelling alone does not recall reports already posted to the window. The new number makes them
// stale: one posted in round 4 finds 5 when it runs, and shows nothing.
void ServersController::CancelBrowser() {
    if (browser_) browser_->Cancel();
    ++browserRound_;
}

// Does for the players' answers what CancelBrowser does for the list, with a counter of its own,
// so a new roster request does not discard list reports.
void ServersController::CancelPlayers() {
    playersQuery_.Cancel();
    ++playersRound_;
}

// Copies the folder names, so what is handed to the browser does not point into the catalogue.
std::vector<std::string> ServersController::InstalledFolders() const {
    std::vector<std::string> folders;
    for (const catalogue::Mod& mod : catalogue_) folders.push_back(mod.Folder);
    return folders;
}

// Can be called again while the window is open: the window and browser are kept, while the
// friends, mod titles, chosen mod and list are renewed. A null mod gives the window an empty
// folder and title.
void ServersController::Open(const catalogue::Mod* mod, const std::string& gameDir) {
    gameDir_ = gameDir;
    if (!window_) {
        window_ = std::make_unique<ui::ServersWindow>(owner_);
        // The handlers below keep this raw pointer. It stays good because window_ is set only
        // once, and the destructor ends the browser and the query before the members go.
        ui::ServersWindow* window = window_.get();
        window->OnRefresh = [this] { Refresh(); };
        window->OnJoin = [this](std::size_t row, const std::string& password) { Join(row, password); };
        window->OnToggleFavourite = [this](std::size_t row) { ToggleFavourite(row); };
        window->OnWatchFavourite = [this](std::size_t row) { WatchFavourite(row); };
        window->OnRemoveRecent = [this](std::size_t row) { RemoveRecent(row); };
        window->OnClearRecent = [this] { ClearRecent(); };
        window->OnPlayersWanted = [this](std::size_t row) { ShowPlayers(row); };
        window->OnToggleFriend = [this](const std::string& name) { ToggleFriend(name); };
        window->OnEditFriends = [this] { EditFriends(); };
        // The window lets through only addresses that the homepage's rule opens.
        window->OnOpenLink = [](const std::string& address) { gw::ShellOpen(address); };
        window->PasswordProblem = [](const std::string& password) { return servers::PasswordProblem(password); };
        // A folder the game cannot take is refused before any password is asked for.
        window->JoinRefused = [](const servers::ServerRow& row) {
            return !launch::ModFolderProblem(row.InstalledMod).empty();
        };
        // Only asks the question. The join itself comes later through OnJoin, which takes the
        // question as answered.
        window->JoinConfirmed = [this](const servers::ServerRow& row) { return JoinConfirmed(row); };
        // Closing ends the work under way but keeps the window object, so the next Open shows the
        // same window and starts a fresh round.
        window->OnClosed = [this] {
            CancelBrowser();
            CancelPlayers();
        };
        // The reports come on the browser's thread: each goes to the window's thread,
        // which never waits for them.
        servers::ServerBrowser::Events events;
        events.OnList = [this, window](const servers::ListSummary& list, std::vector<servers::ServerRow> rows) {
            // The round is read when the report is posted and compared when the window's thread
            // runs it, so a refresh or close in between discards the report. The lambda is mutable
            // so that the rows can be moved on instead of copied.
            window->Post([this, window, round = browserRound_.load(), list, rows = std::move(rows)]() mutable {
                if (round == browserRound_) window->ShowList(list, std::move(rows));
            });
        };
        events.OnAnswers = [this, window, folders = InstalledFolders()](
                               std::vector<std::pair<std::size_t, servers::ServerStatus>> answers) {
            window->Post([this, window, round = browserRound_.load(), folders, answers = std::move(answers)] {
                if (round == browserRound_) window->ShowAnswers(answers, folders);
            });
        };
        events.OnDone = [this, window] {
            window->Post([this, window, round = browserRound_.load()] {
                if (round == browserRound_) window->ShowDone();
            });
        };
        browser_ = std::make_unique<servers::ServerBrowser>(cache_, std::move(events));
    }
    window_->SetFriends(settings::ReadFriends(settings::GetSettings().Ini));
    std::vector<std::pair<std::string, std::string>> titles;
    for (const catalogue::Mod& installed : catalogue_) titles.emplace_back(installed.Folder, installed.Title);
    window_->SetModTitles(std::move(titles));
    window_->SetMod(mod ? mod->Folder : std::string(), mod ? mod->Title : std::string());
    // Centred only when it is not showing yet, so a window already open stays where the player put
    // it.
    if (!window_->Visible()) window_->CenterOver(owner_);
    window_->Show();
    SetForegroundWindow(window_->Handle());
    Refresh();
}

// Reads the addresses, favourites and recent servers anew each time, so a change in the settings
// counts from the next refresh without opening the window again.
void ServersController::Refresh() {
    if (!window_ || !browser_) return;
    servers::ServerBrowser::Options options;
    const settings::Settings& settings = settings::GetSettings();
    options.ListUrl = ListUrlSetting(settings.Ini);
    options.Fh2ListUrl = Fh2ListUrlSetting(settings.Ini);
    options.InstalledFolders = InstalledFolders();
    options.Favourites = servers::Favourites(settings.Ini).Read();
    options.Recent = servers::RecentServers(settings.Ini).Read();
    window_->ShowLoading();
    // The round before ends first, so that none of its reports still on the way counts.
    CancelBrowser();
    // Must follow CancelBrowser: the reports of this round have to be posted under the new number,
    // or the window would drop them.
    browser_->Refresh(options);
}

// Gives the installed mod for the row and never null: whatever prevents the join is thrown as the
// text for the player. An unusable folder, a server that names no mod and a mod that is not
// installed each get their own message.
const catalogue::Mod* ServersController::JoinableMod(const servers::ServerRow& row) const {
    const catalogue::Mod* mod = servers::FindInstalledMod(catalogue_, row.InstalledMod);
    if (mod != nullptr) {
        if (std::string problem = launch::ModFolderProblem(mod->Folder); !problem.empty()) throw gw::Error(problem);
        return mod;
    }
    const std::string serverMod = row.Mod();
    if (serverMod.empty()) throw gw::Error("The server has not said which mod it runs; it cannot be joined");
    throw gw::Error("The server runs " + serverMod + ", which is not installed");
}

// True means the join may go on, not that it will succeed. Where the mod is missing or the command
// cannot be built it also returns true, because Join meets the same problem and throws it with its
// reason.
bool ServersController::JoinConfirmed(const servers::ServerRow& row) const {
    const catalogue::Mod* mod = servers::FindInstalledMod(catalogue_, row.InstalledMod);
    if (mod == nullptr) return true;  // the join says why it cannot be
    // The server's own answer is the fresher word; the list's stands in where it says nothing.
    const servers::ServerFacts facts{.Map = servers::MapOf(row),
                                     .GameVersion = row.Status && !row.Status->GameVersion.empty()
                                                        ? row.Status->GameVersion
                                                        : row.Listed.GameVersion};
    std::string question;
    try {
        // Built only for its Executable, which the question needs; nothing is started here.
        const launch::GameCommand command = launch::BuildGameCommand(*mod, gameDir_, settings::GetSettings().Values);
        question = servers::JoinQuestionFor(facts, gameDir_ + "\\mods\\" + mod->Folder,
                                            mod->Title.empty() ? mod->Folder : mod->Title, command.Executable);
    } catch (const gw::Error&) {
        return true;  // the join tells it
    }
    // An empty question means there is nothing to ask, so no box is shown.
    if (question.empty()) return true;
    gw::Application& application = gw::Application::Get();
    return application.ShowMessageBox(question, application.Title, MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) == IDYES;
}

// Turns the row into a request for JoinServer. An index past the present rows is ignored, and
// JoinableMod throws before any request is made.
void ServersController::Join(std::size_t index, const std::string& password) {
    if (!window_ || index >= window_->Rows().size()) return;
    const servers::ServerRow& row = window_->Rows()[index];
    const catalogue::Mod* mod = JoinableMod(row);
    // The window asked the question and the password before it raised the join.
    ServerJoinRequest request;
    request.Ip = row.Listed.Ip;
    request.Port = row.Listed.Port;
    // A listed query port of 0 means none is known, so the default is stored with the recent
    // server instead.
    request.QueryPort = row.Listed.QueryPort != 0 ? row.Listed.QueryPort : servers::DefaultQueryPort;
    request.ModFolder = mod->Folder;
    request.ModTitle = mod->Title;
    request.ServerName = servers::NameOf(row);
    request.HasPassword = row.HasPassword();
    // Set even when the text is empty: a password that is present keeps JoinServer from opening
    // its own box.
    if (request.HasPassword) request.Password = password;
    // Makes JoinServer skip its question, which is why the request's Facts can stay empty.
    request.Confirmed = true;
    // The recent list can only have changed when the game was started, so the other results leave
    // the window as it is.
    if (JoinServer(request, {gameDir_, gameDir_ + "\\mods"}, window_->Handle()) == JoinResult::Started) ShowRecent();
}

// Changes the stored favourites first and the row's mark second, so an error from the first leaves
// the mark as it was. A server is matched by address and game port together.
void ServersController::ToggleFavourite(std::size_t index) {
    if (!window_ || index >= window_->Rows().size()) return;
    const servers::ServerRow& row = window_->Rows()[index];
    servers::Favourites favourites(settings::GetSettings().Ini);
    if (favourites.Contains(row.Listed.Ip, row.Listed.Port)) {
        favourites.Remove(row.Listed.Ip, row.Listed.Port);
        window_->SetFavourite(index, false);
    } else {
        const unsigned short queryPort = row.Listed.QueryPort != 0 ? row.Listed.QueryPort : servers::DefaultQueryPort;
        favourites.Add({row.Listed.Ip, row.Listed.Port, queryPort});
        window_->SetFavourite(index, true);
    }
}

void ServersController::WatchFavourite(std::size_t index) {
    if (!window_ || index >= window_->Rows().size()) return;
    // A copy, unlike in the methods around it: the box below waits for the player, and a report
    // shown meanwhile may replace the window's rows.
    const servers::ServerRow row = window_->Rows()[index];
    servers::Favourites favourites(settings::GetSettings().Ini);
    // Stays 0 when the server is not among the favourites, and the box then starts from 0.
    int current = 0;
    for (const servers::Favourite& favourite : favourites.Read())
        if (favourite.Ip == row.Listed.Ip && favourite.Port == row.Listed.Port) current = favourite.WatchAt;
    const std::string name = servers::NameOf(row);
    const std::optional<int> count = ui::AskWatchCount(window_->Handle(), name.empty() ? servers::AddressOf(row) : name,
                                                       current, servers::MaxWatchPlayers);
    // No value means no choice was made. An unchanged one, such as 8 answered when 8 was set,
    // writes nothing and raises no event.
    if (!count || *count == current) return;
    favourites.Watch(row.Listed.Ip, row.Listed.Port, *count);
    if (OnWatchesChanged) OnWatchesChanged();
}

// Takes the server out of the file and then shows the list as read back from it, so the window
// follows what is stored.
void ServersController::RemoveRecent(std::size_t index) {
    if (!window_ || index >= window_->Rows().size()) return;
    const servers::ServerRow& row = window_->Rows()[index];
    servers::RecentServers(settings::GetSettings().Ini).Remove(row.Listed.Ip, row.Listed.Port);
    ShowRecent();
}

void ServersController::ClearRecent() {
    if (!window_) return;
    servers::RecentServers(settings::GetSettings().Ini).Clear();
    ShowRecent();
}

// The window looks rows up by address text, so the address and port are joined into that form
// first.
void ServersController::SelectServer(const std::string& ip, unsigned short port) {
    if (window_) window_->SelectServer(servers::AddressText(ip, port));
}

void ServersController::ShowRecent() {
    if (window_) window_->SetRecent(servers::RecentServers(settings::GetSettings().Ini).Read());
}

// Shows a roster at once when the list brought one. Otherwise the pane says the server is being
// asked, and the answer replaces that later.
void ServersController::ShowPlayers(std::size_t index) {
    if (!window_ || index >= window_->Rows().size()) return;
    const servers::ServerRow& row = window_->Rows()[index];
    const std::string address = servers::AddressOf(row);
    // The list's players data when it has some; else the server itself is asked, and
    // only this one.
    if (!row.Listed.Roster.Players.empty()) {
        // An earlier server's answer may still be on its way and would otherwise overwrite this
        // roster.
        CancelPlayers();
        window_->ShowPlayers(address, row.Listed.Roster);
        return;
    }
    window_->ShowAskingPlayers(address);
    ui::ServersWindow* window = window_.get();
    // Each question takes a new number. If one server is asked as 7 and the next as 8, a late
    // answer to 7 no longer matches and is dropped.
    const std::uint64_t round = ++playersRound_;
    // The row and address are captured by copy, since the window's rows may change before the
    // answer comes.
    playersQuery_.Run(
        [this, window, round, address, row,
         target = servers::QueryTarget{row.Listed.Ip, row.Listed.QueryPort}](const std::atomic<bool>& cancelled) {
            std::optional<servers::PlayersReply> reply;
            try {
                reply = servers::AskServerForPlayers(target, kPlayersDeadlineMs, &cancelled);
            } catch (const gw::Error&) {
                // Without a socket no server answers: the pane says so as for silence.
            }
            // Another server's roster, from a query port guessed for a favourite, is none
            // of this one's: the pane and its friends count say it did not answer.
            if (reply && !servers::AnswerSpeaksForRow(row, reply->Status)) reply.reset();
            // Checked after the wait as well, so a cancelled query posts nothing. The round check
            // below covers answers posted before the cancel.
            if (cancelled) return;
            window->Post([this, window, round, address, reply = std::move(reply)]() mutable {
                // Another server asked since, or the window closed: the answer is no longer wanted.
                if (round != playersRound_) return;
                // No reply here stands for silence, a socket error or an answer from another
                // server; the pane shows the same text for all three.
                if (reply)
                    window->ShowPlayers(address, std::move(reply->Players), reply->MapSize, reply->Status.Players);
                else
                    window->ShowNoPlayers(address);
            });
        });
}

void ServersController::ToggleFriend(const std::string& playerName) {
    if (!window_) return;
    settings::Settings& settings = settings::GetSettings();
    std::vector<std::string> friends = settings::ReadFriends(settings.Ini);
    // The friend the player is, with or without a clan tag, goes; else its name comes.
    const servers::FriendFinder finder(friends);
    if (const std::string* known = finder.FriendOf(playerName)) {
        // Copied before the removal, so the name does not depend on anything RemoveFriend changes
        // in the list.
        const std::string name = *known;
        settings::RemoveFriend(friends, name);
    } else if (settings::AddFriend(friends, playerName) == settings::FriendAdded::CannotBeKept) {
        // Thrown before the write, so both the file and the window keep the friends they had.
        throw gw::Error("This player's name cannot be kept among the friends");
    }
    settings::WriteFriends(settings.Ini, friends);
    window_->SetFriends(friends);
    // Raised last, when the file already holds the new list, so a listener that reads it finds the
    // change.
    if (OnFriendsChanged) OnFriendsChanged();
}

// Passes the names and the muted friends to the dialog as one value and compares the result with
// it. An unchanged choice writes nothing and raises no event.
void ServersController::EditFriends() {
    if (!window_) return;
    settings::Settings& settings = settings::GetSettings();
    const ui::FriendsChoice before{settings::ReadFriends(settings.Ini), settings::ReadMutedFriends(settings.Ini)};
    const ui::FriendsChoice after = ui::EditFriends(window_->Handle(), before);
    if (after != before) settings::WriteFriends(settings.Ini, after.Names, after.Muted);
    window_->SetFriends(after.Names);
    if (after != before && OnFriendsChanged) OnFriendsChanged();
}

}  // namespace gw::app
