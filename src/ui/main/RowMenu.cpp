/*
 * Builds the right-click menu of a list row and carries out the command chosen from it.
 * OpenRowMenu selects the row first, turns the items of RowMenuItems into a Windows popup menu,
 * waits for the choice and hands it to RunRowCommand, which raises the owner's event. A command's
 * number doubles as its menu id, and the rejoin entries take consecutive numbers from FirstRejoin
 * on, which RejoinIndex turns back into a list index.
 */
#include "ui/main/RowMenu.h"

#include <windowsx.h>

#include "system/Error.h"
#include "ui/main/MainWindow.h"
#include "window/Handles.h"
#include "window/PopupMenu.h"

namespace gw::ui {

std::vector<RowMenuItem> RowMenuItems(const catalogue::Mod& mod,
                                      const std::function<bool(const catalogue::Mod&)>& canOpenHomepage,
                                      const std::vector<std::string>& rejoin) {
    // An unset callback greys the item, the same rule by which ShowHomepageState dims the button.
    const bool homepage = canOpenHomepage && canOpenHomepage(mod);
    std::vector<RowMenuItem> items = {{RowCommand::Start, "Start", true},
                                      {RowCommand::OpenHomepage, "Open homepage", homepage},
                                      {RowCommand::OpenModFolder, "Open mod folder", true},
                                      {RowCommand::CreateShortcut, "Create desktop shortcut", true},
                                      {RowCommand::FindServers, "Find servers", true}};
    // Entry i gets the number FirstRejoin + i, so the third server has FirstRejoin + 2 and
    // RejoinIndex gives 2 for it. Servers past MaxRejoinItems are left out, since RejoinIndex
    // would refuse their numbers.
    for (std::size_t i = 0; i < rejoin.size() && i < MaxRejoinItems; ++i)
        items.push_back({static_cast<RowCommand>(static_cast<int>(RowCommand::FirstRejoin) + static_cast<int>(i)),
                         "Rejoin " + rejoin[i], true});
    return items;
}

std::optional<std::size_t> RejoinIndex(RowCommand command) {
    const int index = static_cast<int>(command) - static_cast<int>(RowCommand::FirstRejoin);
    if (index < 0 || static_cast<std::size_t>(index) >= MaxRejoinItems) return std::nullopt;
    return static_cast<std::size_t>(index);
}

void MainWindow::OpenRowMenu(int row) {
    const catalogue::Mod* mod = catalogue_.Find(firstVisible_ + row);
    if (mod == nullptr) return;  // an empty row has no menu
    // The menu's commands act on the selected mod, as the buttons do.
    SelectRow(row);

    gw::UniqueMenu menu(CreatePopupMenu());
    if (!menu) throw gw::Error(gw::SystemErrorText(GetLastError()));
    // Only an index into this list goes back through OnRejoin, so the owner must keep the same
    // order.
    const std::vector<std::string> rejoin = RecentServersOf ? RecentServersOf(*mod) : std::vector<std::string>();
    for (const RowMenuItem& item : RowMenuItems(*mod, CanOpenHomepage, rejoin)) {
        // A server's name may hold "&", which the menu would take for a mnemonic.
        const std::string text = gw::MenuText(item.Text);
        if (!AppendMenuA(menu.get(), MF_STRING | (item.Enabled ? MF_ENABLED : MF_GRAYED),
                         static_cast<UINT_PTR>(item.Command), text.c_str()))
            throw gw::Error(gw::SystemErrorText(GetLastError()));
    }
    // Start in bold: what the Start button does.
    SetMenuDefaultItem(menu.get(), static_cast<UINT>(RowCommand::Start), FALSE);

    // The menu opens where the button was released; the choice comes back here once
    // the menu has closed, rather than as a message.
    const DWORD at = GetMessagePos();
    // Returns 0 when the menu is dismissed, so no command may have the value 0. Screen coordinates
    // can be negative on a monitor left of the primary one, and GET_X_LPARAM keeps the sign.
    const UINT chosen = TrackPopupMenu(menu.get(), TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, GET_X_LPARAM(at),
                                       GET_Y_LPARAM(at), 0, Handle(), nullptr);
    if (chosen != 0) RunRowCommand(static_cast<RowCommand>(chosen));
}

void MainWindow::RunRowCommand(RowCommand command) {
    switch (command) {
        case RowCommand::Start:
            Raise(OnStart);
            break;
        case RowCommand::OpenHomepage:
            Raise(OnHomepage);
            break;
        case RowCommand::OpenModFolder:
            Raise(OnOpenModFolder);
            break;
        case RowCommand::CreateShortcut:
            Raise(OnCreateShortcut);
            break;
        case RowCommand::FindServers:
            Raise(OnFindServers);
            break;
        default:
            // A number outside the rejoin range does nothing.
            if (const std::optional<std::size_t> index = RejoinIndex(command); index && OnRejoin) OnRejoin(*index);
            break;
    }
}

}  // namespace gw::ui
