#include "ui/servers/ServersWindow.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <cstring>

#include "system/Error.h"
#include "ui/Skin.h"
#include "window/Application.h"

namespace gw::ui {

namespace {

// Carries nothing: the work waits in the window's queue.
constexpr UINT kPostedWork = WM_APP + 10;
constexpr UINT_PTR kStatusTimer = 1;

// The layout, in pixels at 96 dpi.
constexpr int kClientWidth = 760;
constexpr int kClientHeight = 460;
constexpr int kMinWidth = 560;
constexpr int kMinHeight = 240;
constexpr int kMargin = 8;
constexpr int kRowHeight = 23;
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 25;
// The columns' widths, by servers::Column.
constexpr int kColumnWidths[servers::ColumnCount] = {52, 290, 64, 150, 90, 52};

const char* const kScopeAll = "All installed mods";

std::string TextOf(HWND control) {
    const int length = GetWindowTextLengthA(control);
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    text.resize(static_cast<std::size_t>(GetWindowTextA(control, text.data(), length + 1)));
    return text;
}

bool Checked(HWND box) { return SendMessageA(box, BM_GETCHECK, 0, 0) == BST_CHECKED; }

}  // namespace

std::vector<ServerMenuItem> ServerMenuItems(const servers::ServerRow& row) {
    return {{ServerCommand::Join, "Join", !row.InstalledMod.empty()},
            {ServerCommand::ToggleFavourite, row.Favourite ? "Remove from favourites" : "Add to favourites", true},
            {ServerCommand::CopyJoinLink, "Copy join link", true},
            {ServerCommand::CopyAddress, "Copy address", true}};
}

std::string ServersWindowTitle(const std::string& modTitle) {
    return "Servers - " + (modTitle.empty() ? std::string("all installed mods") : modTitle);
}

ServersWindow::ServersWindow(HWND owner) {
    gw::Application::Get().Initialize();
    Create({.className = "TfrmServers",
            .title = "Servers",
            .style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
            // Tab moves between the controls, as in a dialog.
            .exStyle = WS_EX_CONTROLPARENT,
            .clientWidth = kClientWidth,
            .clientHeight = kClientHeight,
            .owner = owner});
    MakeFonts();
    filterLabel_ = AddControl("STATIC", "Filter:", SS_LEFT | SS_NOPREFIX | SS_CENTERIMAGE);
    filter_ = AddControl(WC_EDITA, "", WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE);
    hideEmpty_ = AddControl("BUTTON", "Hide empty", WS_TABSTOP | BS_AUTOCHECKBOX);
    hideFull_ = AddControl("BUTTON", "Hide full", WS_TABSTOP | BS_AUTOCHECKBOX);
    favouritesOnly_ = AddControl("BUTTON", "Favourites only", WS_TABSTOP | BS_AUTOCHECKBOX);
    scope_ = AddControl(WC_COMBOBOXA, "", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST);
    list_ = AddControl(WC_LISTVIEWA, "", WS_TABSTOP | LVS_REPORT | LVS_OWNERDATA | LVS_SINGLESEL | LVS_SHOWSELALWAYS,
                       WS_EX_CLIENTEDGE);
    statusLabel_ = AddControl("STATIC", "", SS_LEFT | SS_NOPREFIX | SS_ENDELLIPSIS | SS_CENTERIMAGE);
    refresh_ = AddControl("BUTTON", "Refresh", WS_TABSTOP | BS_PUSHBUTTON);
    join_ = AddControl("BUTTON", "Join", WS_TABSTOP | BS_DEFPUSHBUTTON);
    close_ = AddControl("BUTTON", "Close", WS_TABSTOP | BS_PUSHBUTTON);

    SendMessageA(list_, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER,
                 LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER);
    for (int i = 0; i < servers::ColumnCount; ++i) {
        LVCOLUMNA column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
        const auto kind = static_cast<servers::Column>(i);
        column.fmt = kind == servers::Column::Players || kind == servers::Column::Ping ? LVCFMT_RIGHT : LVCFMT_LEFT;
        column.cx = Scale().Length(kColumnWidths[i]);
        column.pszText = const_cast<char*>(servers::ColumnTitles[i]);
        SendMessageA(list_, LVM_INSERTCOLUMNA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&column));
    }
    SetMod({}, {});
    PlaceControls();
}

ServersWindow::~ServersWindow() {
    // The window goes first: its controls draw with the font below.
    Destroy();
}

HWND ServersWindow::AddControl(const char* className, const char* text, DWORD style, DWORD exStyle) {
    SetLastError(ERROR_SUCCESS);
    HWND control = CreateWindowExA(exStyle, className, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, Handle(),
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(nextId_++)), GetModuleHandleA(nullptr),
                                   nullptr);
    if (control == nullptr) throw gw::WindowCreationError(className, GetLastError());
    SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
    return control;
}

void ServersWindow::MakeFonts() {
    // The new font goes to the controls before the old one is deleted.
    gw::UniqueFont font = ui::MakeFont(Scale().Length(11));
    for (HWND control : {filterLabel_, filter_, hideEmpty_, hideFull_, favouritesOnly_, scope_, list_, statusLabel_,
                         refresh_, join_, close_})
        if (control != nullptr) SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), TRUE);
    font_ = std::move(font);
}

void ServersWindow::PlaceControls() {
    RECT client{};
    GetClientRect(Handle(), &client);
    const gw::Scaling scale = Scale();
    auto px = [&](int layout) { return scale.Length(layout); };
    auto place = [](HWND control, int x, int y, int w, int h) {
        SetWindowPos(control, nullptr, x, y, std::max(w, 0), std::max(h, 0), SWP_NOZORDER | SWP_NOACTIVATE);
    };
    const int margin = px(kMargin);
    const int row = px(kRowHeight);
    // Above: the filter, the three boxes and the choice of mods.
    int x = margin;
    place(filterLabel_, x, margin, px(34), row);
    x += px(36);
    place(filter_, x, margin, px(170), row);
    x += px(180);
    place(hideEmpty_, x, margin, px(88), row);
    x += px(92);
    place(hideFull_, x, margin, px(76), row);
    x += px(80);
    place(favouritesOnly_, x, margin, px(110), row);
    x += px(116);
    place(scope_, x, margin, client.right - margin - x, px(200));
    // Below: the status line, then the buttons at the right.
    const int buttonWidth = px(kButtonWidth);
    const int buttonHeight = px(kButtonHeight);
    const int bottom = client.bottom - margin - buttonHeight;
    int right = client.right - margin;
    for (HWND button : {close_, join_, refresh_}) {
        right -= buttonWidth;
        place(button, right, bottom, buttonWidth, buttonHeight);
        right -= px(6);
    }
    place(statusLabel_, margin, bottom, right - margin - px(6), buttonHeight);
    const int top = margin + row + margin;
    place(list_, margin, top, client.right - 2 * margin, bottom - margin - top);
}

void ServersWindow::OnScaleChanged() {
    MakeFonts();
    for (int i = 0; i < servers::ColumnCount; ++i)
        SendMessageA(list_, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(i), Scale().Length(kColumnWidths[i]));
    PlaceControls();
}

void ServersWindow::SetMod(const std::string& folder, const std::string& title) {
    modFolder_ = folder;
    modTitle_ = folder.empty() ? std::string() : title;
    SendMessageA(scope_, CB_RESETCONTENT, 0, 0);
    if (!modFolder_.empty()) SendMessageA(scope_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(modTitle_.c_str()));
    SendMessageA(scope_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kScopeAll));
    SendMessageA(scope_, CB_SETCURSEL, 0, 0);
    // Without a mod there is nothing else to choose.
    EnableWindow(scope_, modFolder_.empty() ? FALSE : TRUE);
    SetWindowTextA(Handle(), ServersWindowTitle(modTitle_).c_str());
    Refill();
}

std::string ServersWindow::ChosenMod() const {
    if (modFolder_.empty()) return {};
    return SendMessageA(scope_, CB_GETCURSEL, 0, 0) == 0 ? modFolder_ : std::string();
}

servers::RowFilter ServersWindow::Filter() const {
    return {.Text = TextOf(filter_),
            .HideEmpty = Checked(hideEmpty_),
            .HideFull = Checked(hideFull_),
            .FavouritesOnly = Checked(favouritesOnly_),
            .Mod = ChosenMod()};
}

std::optional<std::size_t> ServersWindow::SelectedRow() const {
    const auto item = static_cast<int>(SendMessageA(list_, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    if (item < 0 || static_cast<std::size_t>(item) >= shown_.size()) return std::nullopt;
    return shown_[static_cast<std::size_t>(item)];
}

void ServersWindow::Refill() {
    if (deferRefill_) {
        refillPending_ = true;
        return;
    }
    // The selection follows its server through a new order or filter.
    const std::optional<std::size_t> selected = SelectedRow();
    const std::size_t shownBefore = shown_.size();
    shown_ = servers::VisibleRows(rows_, Filter(), order_);
    // Giving the list its count is slow on a long list: only when the count changes.
    if (shown_.size() != shownBefore || shown_.empty())
        SendMessageA(list_, LVM_SETITEMCOUNT, shown_.size(), LVSICF_NOSCROLL);
    LVITEMA clear{};
    clear.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageA(list_, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&clear));
    if (selected) {
        auto at = std::find(shown_.begin(), shown_.end(), *selected);
        if (at != shown_.end()) {
            LVITEMA item{};
            item.state = item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
            SendMessageA(list_, LVM_SETITEMSTATE, static_cast<WPARAM>(at - shown_.begin()),
                         reinterpret_cast<LPARAM>(&item));
        }
    }
    InvalidateRect(list_, nullptr, FALSE);
    UpdateStatus();
}

void ServersWindow::UpdateStatus() {
    facts_.AgeMs = readAt_ == 0 ? 0 : servers::ListCache::SystemClock() - readAt_;
    std::string text = servers::StatusText(facts_);
    if (text != status_) {
        status_ = std::move(text);
        SetWindowTextA(statusLabel_, status_.c_str());
    }
}

void ServersWindow::ShowLoading() {
    facts_.Loading = true;
    UpdateStatus();
}

void ServersWindow::ShowList(const std::string& error, std::size_t listed, std::uint64_t readAt,
                             std::vector<servers::ServerRow> rows) {
    rows_ = std::move(rows);
    readAt_ = readAt;
    facts_ = {};
    facts_.Asking = true;
    facts_.Error = error;
    facts_.Listed = listed;
    for (const servers::ServerRow& row : rows_) {
        if (row.OnList && !row.InstalledMod.empty()) ++facts_.Running;
        if (row.Favourite && !row.OnList) ++facts_.Favourites;
    }
    // Nothing stays selected from the round before: row indices are new.
    LVITEMA clear{};
    clear.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageA(list_, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&clear));
    Refill();
}

void ServersWindow::ShowAnswers(const std::vector<std::pair<std::size_t, servers::ServerStatus>>& answers,
                                const std::vector<std::string>& installedFolders) {
    for (const auto& [index, status] : answers)
        if (index < rows_.size()) servers::ApplyStatus(rows_[index], status, installedFolders);
    Refill();
}

void ServersWindow::ShowDone() {
    facts_.Asking = false;
    UpdateStatus();
}

void ServersWindow::SetFavourite(std::size_t row, bool favourite) {
    if (row >= rows_.size()) return;
    rows_[row].Favourite = favourite;
    Refill();
}

void ServersWindow::Post(std::function<void()> work) {
    {
        std::lock_guard lock(postedMutex_);
        posted_.push_back(std::move(work));
    }
    PostMessageA(Handle(), kPostedWork, 0, 0);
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

void ServersWindow::OnShow() {
    SetTimer(Handle(), kStatusTimer, 1000, nullptr);
    SetFocus(list_);
}

void ServersWindow::Close() {
    KillTimer(Handle(), kStatusTimer);
    Hide();
    if (OnClosed) OnClosed();
}

void ServersWindow::JoinSelected() {
    if (std::optional<std::size_t> row = SelectedRow(); row && OnJoin) OnJoin(*row);
}

void ServersWindow::RunCommand(ServerCommand command, std::size_t row) {
    if (row >= rows_.size()) return;
    switch (command) {
        case ServerCommand::Join:
            if (OnJoin) OnJoin(row);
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
    }
}

void ServersWindow::OpenRowMenu() {
    const std::optional<std::size_t> row = SelectedRow();
    if (!row) return;
    gw::UniqueMenu menu(CreatePopupMenu());
    if (!menu) throw gw::Error(gw::SystemErrorText(GetLastError()));
    for (const ServerMenuItem& item : ServerMenuItems(rows_[*row])) {
        if (!AppendMenuA(menu.get(), MF_STRING | (item.Enabled ? MF_ENABLED : MF_GRAYED),
                         static_cast<UINT_PTR>(item.Command), item.Text))
            throw gw::Error(gw::SystemErrorText(GetLastError()));
    }
    SetMenuDefaultItem(menu.get(), static_cast<UINT>(ServerCommand::Join), FALSE);
    const DWORD at = GetMessagePos();
    const UINT chosen = TrackPopupMenu(menu.get(), TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, GET_X_LPARAM(at),
                                       GET_Y_LPARAM(at), 0, Handle(), nullptr);
    if (chosen != 0) RunCommand(static_cast<ServerCommand>(chosen), *row);
}

LRESULT ServersWindow::OnNotify(NMHDR& header) {
    if (header.hwndFrom != list_) return 0;
    switch (header.code) {
        case LVN_GETDISPINFOA: {
            auto& info = reinterpret_cast<NMLVDISPINFOA&>(header);
            const auto item = static_cast<std::size_t>(info.item.iItem);
            if ((info.item.mask & LVIF_TEXT) == 0 || item >= shown_.size() || info.item.cchTextMax <= 0) return 0;
            const int column = info.item.iSubItem;
            cell_ = column >= 0 && column < servers::ColumnCount
                        ? servers::CellText(rows_[shown_[item]], static_cast<servers::Column>(column))
                        : std::string();
            const std::size_t room = static_cast<std::size_t>(info.item.cchTextMax) - 1;
            const std::size_t length = std::min(cell_.size(), room);
            std::memcpy(info.item.pszText, cell_.data(), length);
            info.item.pszText[length] = '\0';
            return 0;
        }
        case LVN_COLUMNCLICK: {
            const int column = reinterpret_cast<NMLISTVIEW&>(header).iSubItem;
            if (column >= 0 && column < servers::ColumnCount) {
                order_ = servers::NextSort(order_, static_cast<servers::Column>(column));
                Refill();
            }
            return 0;
        }
        case NM_DBLCLK:
            if (reinterpret_cast<NMITEMACTIVATE&>(header).iItem >= 0) JoinSelected();
            return 0;
        case NM_RETURN:
            JoinSelected();
            return 0;
        case NM_RCLICK:
            OpenRowMenu();
            return 0;
        case LVN_KEYDOWN:
            if (reinterpret_cast<NMLVKEYDOWN&>(header).wVKey == VK_F5 && OnRefresh) OnRefresh();
            return 0;
        default:
            return 0;
    }
}

void ServersWindow::OnCommand(HWND control, WORD id, WORD code) {
    // Enter and Escape, which the dialog keys turn into IDOK and IDCANCEL.
    if (control == nullptr) {
        if (id == IDOK) JoinSelected();
        if (id == IDCANCEL) Close();
        return;
    }
    if (control == refresh_ && code == BN_CLICKED) {
        if (OnRefresh) OnRefresh();
    } else if (control == join_ && code == BN_CLICKED) {
        JoinSelected();
    } else if (control == close_ && code == BN_CLICKED) {
        Close();
    } else if ((control == hideEmpty_ || control == hideFull_ || control == favouritesOnly_) && code == BN_CLICKED) {
        Refill();
    } else if (control == filter_ && code == EN_CHANGE) {
        Refill();
    } else if (control == scope_ && code == CBN_SELCHANGE) {
        SetWindowTextA(Handle(), ServersWindowTitle(ChosenMod().empty() ? std::string() : modTitle_).c_str());
        Refill();
    }
}

LRESULT ServersWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case kPostedWork: {
            std::deque<std::function<void()>> work;
            {
                std::lock_guard lock(postedMutex_);
                work.swap(posted_);
            }
            deferRefill_ = true;
            refillPending_ = false;
            try {
                for (auto& step : work) step();
            } catch (...) {
                deferRefill_ = false;
                throw;
            }
            deferRefill_ = false;
            if (refillPending_) Refill();
            return 0;
        }
        case WM_TIMER:
            if (wParam == kStatusTimer) UpdateStatus();
            return 0;
        case WM_SIZE:
            PlaceControls();
            return 0;
        case WM_GETMINMAXINFO: {
            auto& info = *reinterpret_cast<MINMAXINFO*>(lParam);
            info.ptMinTrackSize = {Scale().Length(kMinWidth), Scale().Length(kMinHeight)};
            return 0;
        }
        case WM_KEYDOWN:
            if (wParam == VK_F5 && OnRefresh) OnRefresh();
            return 0;
        case WM_NOTIFY:
            return OnNotify(*reinterpret_cast<NMHDR*>(lParam));
        case WM_COMMAND:
            OnCommand(reinterpret_cast<HWND>(lParam), LOWORD(wParam), HIWORD(wParam));
            return 0;
        case WM_CLOSE:
            Close();
            return 0;
        default:
            break;
    }
    return Window::HandleMessage(message, wParam, lParam);
}

}  // namespace gw::ui
