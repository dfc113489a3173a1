// What the player does with a row of the servers window: its menu (join, favourite,
// copy, the recent servers, the favourite's watch) and each command of it.
#include "ui/servers/ServersWindow.h"

#include <windowsx.h>

#include <cstring>

#include "system/Error.h"
#include "ui/servers/PasswordDialog.h"
#include "window/Handles.h"

namespace gw::ui {

std::vector<ServerMenuItem> ServerMenuItems(const servers::ServerRow& row) {
    std::vector<ServerMenuItem> items = {
        {ServerCommand::Join, "Join", !row.InstalledMod.empty()},
        {ServerCommand::ToggleFavourite, row.Favourite ? "Remove from favourites" : "Add to favourites", true},
        {ServerCommand::CopyJoinLink, "Copy join link", true},
        {ServerCommand::CopyAddress, "Copy address", true},
        {ServerCommand::RemoveRecent, "Remove from recent servers", row.LastPlayed > 0},
        {ServerCommand::ClearRecent, "Clear recent servers", true}};
    if (row.Favourite) items.push_back({ServerCommand::WatchFavourite, "Tell me when N play...", true});
    return items;
}

void ServersWindow::CopyText(const std::string& text) {
    if (!OpenClipboard(Handle())) throw gw::Error("The clipboard is in use: " + gw::SystemErrorText(GetLastError()));
    struct Closer {
        ~Closer() { CloseClipboard(); }
    } closer;
    EmptyClipboard();
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    if (memory == nullptr) throw gw::Error(gw::SystemErrorText(GetLastError()));
    void* bytes = GlobalLock(memory);
    std::memcpy(bytes, text.c_str(), text.size() + 1);
    GlobalUnlock(memory);
    // The clipboard owns the memory once it has taken it.
    if (SetClipboardData(CF_TEXT, memory) == nullptr) {
        GlobalFree(memory);
        throw gw::Error(gw::SystemErrorText(GetLastError()));
    }
}

void ServersWindow::JoinSelected() {
    if (!JoinEnabled()) return;
    if (std::optional<std::size_t> row = SelectedRow()) Join(*row);
}

std::optional<std::string> ServersWindow::AskPassword(const servers::ServerRow& row) {
    const std::string name = servers::NameOf(row);
    return AskServerPassword(Handle(), name.empty() ? servers::AddressOf(row) : name, [this](const std::string& text) {
        return PasswordProblem ? PasswordProblem(text) : std::string();
    });
}

void ServersWindow::Join(std::size_t row) {
    if (row >= rows_.size() || !OnJoin) return;
    // A server of no installed mod, or one the owner cannot join, is not asked for: the
    // owner says why it cannot be joined.
    if (rows_[row].InstalledMod.empty() || (JoinRefused && JoinRefused(rows_[row]))) {
        OnJoin(row, {});
        return;
    }
    const std::string ip = rows_[row].Listed.Ip;
    const unsigned short port = rows_[row].Listed.Port;
    if (JoinConfirmed) {
        if (!JoinConfirmed(rows_[row])) return;
        // The question's loop took the round's reports: the server is joined as the rows have it now.
        std::optional<std::size_t> now = servers::FindServerRow(rows_, ip, port);
        if (!now) return;
        row = *now;
    }
    if (!rows_[row].HasPassword()) {
        OnJoin(row, {});
        return;
    }
    std::optional<std::string> password = AskPassword(rows_[row]);
    if (!password) return;
    // The box's loop took the round's reports: the server is joined as the rows have it now.
    if (std::optional<std::size_t> now = servers::FindServerRow(rows_, ip, port)) OnJoin(*now, *password);
}

void ServersWindow::RunCommand(ServerCommand command, std::size_t row) {
    if (row >= rows_.size()) return;
    switch (command) {
        case ServerCommand::Join:
            Join(row);
            break;
        case ServerCommand::ToggleFavourite:
            if (OnToggleFavourite) OnToggleFavourite(row);
            break;
        case ServerCommand::CopyJoinLink:
            CopyText(servers::JoinLinkOf(rows_[row]));
            break;
        case ServerCommand::CopyAddress:
            CopyText(servers::AddressOf(rows_[row]));
            break;
        case ServerCommand::RemoveRecent:
            if (OnRemoveRecent) OnRemoveRecent(row);
            break;
        case ServerCommand::ClearRecent:
            if (OnClearRecent) OnClearRecent();
            break;
        case ServerCommand::WatchFavourite:
            if (OnWatchFavourite) OnWatchFavourite(row);
            break;
    }
}

UINT ServersWindow::TrackRowMenu(HMENU menu) {
    const DWORD at = GetMessagePos();
    return TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, GET_X_LPARAM(at), GET_Y_LPARAM(at), 0,
                          Handle(), nullptr);
}

void ServersWindow::OpenRowMenu() {
    const std::optional<std::size_t> row = SelectedRow();
    if (!row) return;
    // The menu's loop takes the reports of a round too: the rows may be new once it is
    // closed, so the command goes to the server, not to the index.
    const std::string ip = rows_[*row].Listed.Ip;
    const unsigned short port = rows_[*row].Listed.Port;
    gw::UniqueMenu menu(CreatePopupMenu());
    if (!menu) throw gw::Error(gw::SystemErrorText(GetLastError()));
    for (const ServerMenuItem& item : ServerMenuItems(rows_[*row])) {
        if (!AppendMenuA(menu.get(), MF_STRING | (item.Enabled ? MF_ENABLED : MF_GRAYED),
                         static_cast<UINT_PTR>(item.Command), item.Text))
            throw gw::Error(gw::SystemErrorText(GetLastError()));
    }
    SetMenuDefaultItem(menu.get(), static_cast<UINT>(ServerCommand::Join), FALSE);
    const UINT chosen = TrackRowMenu(menu.get());
    if (chosen == 0) return;
    if (std::optional<std::size_t> now = servers::FindServerRow(rows_, ip, port))
        RunCommand(static_cast<ServerCommand>(chosen), *now);
}

}  // namespace gw::ui
