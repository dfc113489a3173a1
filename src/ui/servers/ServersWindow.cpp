// The servers window as a window: its controls and their places, the filter they
// make, and its messages. ServersWindowRows.cpp fills the list and acts on its rows.
#include "ui/servers/ServersWindow.h"

#include <commctrl.h>

#include <algorithm>

#include "ui/Skin.h"
#include "window/Application.h"

namespace gw::ui {

namespace {

// Carries nothing: the work waits in the window's queue.
constexpr UINT kPostedWork = WM_APP + 10;
constexpr UINT_PTR kStatusTimer = 1;

// The layout, in pixels at 96 dpi.
constexpr int kClientWidth = 860;
constexpr int kClientHeight = 620;
// The least client area: the filter row's controls and the combo box's least width;
// the least list, the players pane's least height and the bottom row.
constexpr int kMinWidth = 782;
constexpr int kMinHeight = 460;
constexpr int kMargin = 8;
constexpr int kRowHeight = 23;
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 25;
// The columns' widths, by servers::Column.
constexpr int kColumnWidths[servers::ColumnCount] = {52, 290, 64, 150, 90, 52, 56};
// The players pane: its share of the height below the filter row, its least height,
// the width of its header at the left, and its columns' widths by PlayerColumn.
constexpr int kPanePercent = 42;
constexpr int kPaneMinHeight = 170;
constexpr int kPaneInfoWidth = 250;
constexpr int kPlayerColumnWidths[PlayerColumnCount] = {190, 56, 48, 52, 44};

const char* const kScopeAll = "All installed mods";

bool Checked(HWND box) { return SendMessageA(box, BM_GETCHECK, 0, 0) == BST_CHECKED; }

}  // namespace

std::string ServersWindowTitle(const std::string& modTitle) {
    return "Servers - " + (modTitle.empty() ? std::string("all installed mods") : modTitle);
}

ServersWindow::ServersWindow(HWND owner) {
    gw::Application::Get().EnsureCommonControls();
    Create({.className = "TfrmServers",
            .title = "Servers",
            .style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
            // Tab moves between the controls, as in a dialog.
            .exStyle = WS_EX_CONTROLPARENT,
            .clientWidth = kClientWidth,
            .clientHeight = kClientHeight,
            .owner = owner});
    FitToScreen();
    MakeFonts();
    filterLabel_ = AddControl("STATIC", "Filter:", SS_LEFT | SS_NOPREFIX | SS_CENTERIMAGE);
    filter_ = AddControl(WC_EDITA, "", WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE);
    hideEmpty_ = AddControl("BUTTON", "Hide empty", WS_TABSTOP | BS_AUTOCHECKBOX);
    hideFull_ = AddControl("BUTTON", "Hide full", WS_TABSTOP | BS_AUTOCHECKBOX);
    favouritesOnly_ = AddControl("BUTTON", "Favourites only", WS_TABSTOP | BS_AUTOCHECKBOX);
    friendsPlaying_ = AddControl("BUTTON", "Friends playing", WS_TABSTOP | BS_AUTOCHECKBOX);
    scope_ = AddControl(WC_COMBOBOXA, "", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST);
    list_ = AddControl(WC_LISTVIEWA, "", WS_TABSTOP | LVS_REPORT | LVS_OWNERDATA | LVS_SINGLESEL | LVS_SHOWSELALWAYS,
                       WS_EX_CLIENTEDGE);
    paneTitle_ = AddControl("STATIC", "", SS_LEFT | SS_NOPREFIX | SS_ENDELLIPSIS);
    SendMessageA(paneTitle_, WM_SETFONT, reinterpret_cast<WPARAM>(boldFont_.get()), FALSE);
    paneInfo_ = AddControl("STATIC", "", SS_LEFT | SS_NOPREFIX);
    paneNoteLabel_ = AddControl("STATIC", "", SS_LEFT | SS_NOPREFIX);
    players_ = AddControl(
        WC_LISTVIEWA, "",
        WS_TABSTOP | LVS_REPORT | LVS_OWNERDATA | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER,
        WS_EX_CLIENTEDGE);
    statusLabel_ = AddControl("STATIC", "", SS_LEFT | SS_NOPREFIX | SS_ENDELLIPSIS | SS_CENTERIMAGE);
    friendsButton_ = AddControl("BUTTON", "Friends...", WS_TABSTOP | BS_PUSHBUTTON);
    refresh_ = AddControl("BUTTON", "Refresh", WS_TABSTOP | BS_PUSHBUTTON);
    join_ = AddControl("BUTTON", "Join", WS_TABSTOP | BS_DEFPUSHBUTTON);
    close_ = AddControl("BUTTON", "Close", WS_TABSTOP | BS_PUSHBUTTON);

    SendMessageA(list_, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER,
                 LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER);
    for (int i = 0; i < servers::ColumnCount; ++i) {
        LVCOLUMNA column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
        const auto kind = static_cast<servers::Column>(i);
        column.fmt = kind == servers::Column::Players || kind == servers::Column::Ping ||
                             kind == servers::Column::Friends
                         ? LVCFMT_RIGHT
                         : LVCFMT_LEFT;
        column.cx = Scale().Length(kColumnWidths[i]);
        column.pszText = const_cast<char*>(servers::ColumnTitles[i]);
        SendMessageA(list_, LVM_INSERTCOLUMNA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&column));
    }
    SendMessageA(players_, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER,
                 LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER);
    for (int i = 0; i < PlayerColumnCount; ++i) {
        LVCOLUMNA column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
        column.fmt = i == static_cast<int>(PlayerColumn::Name) ? LVCFMT_LEFT : LVCFMT_RIGHT;
        column.cx = Scale().Length(kPlayerColumnWidths[i]);
        column.pszText = const_cast<char*>(PlayerColumnTitles[i]);
        SendMessageA(players_, LVM_INSERTCOLUMNA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&column));
    }
    ShowPane();
    SetMod({}, {});
    PlaceControls();
}

ServersWindow::~ServersWindow() {
    // The window goes first: its controls draw with the font below.
    Destroy();
}

HWND ServersWindow::AddControl(const char* className, const char* text, DWORD style, DWORD exStyle) {
    return Window::AddControl(className, text, WS_VISIBLE | style, exStyle, font_.get());
}

void ServersWindow::MakeFonts() {
    // The new font goes to the controls before the old one is deleted.
    gw::UniqueFont font = ui::MakeFont(Scale().Length(11));
    gw::UniqueFont bold = ui::MakeFont(Scale().Length(12), true);
    for (HWND control : {filterLabel_, filter_, hideEmpty_, hideFull_, favouritesOnly_, friendsPlaying_, scope_, list_,
                         paneInfo_, paneNoteLabel_, players_, statusLabel_, friendsButton_, refresh_, join_, close_})
        if (control != nullptr) SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), TRUE);
    if (paneTitle_ != nullptr) SendMessageA(paneTitle_, WM_SETFONT, reinterpret_cast<WPARAM>(bold.get()), TRUE);
    font_ = std::move(font);
    boldFont_ = std::move(bold);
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
    place(friendsPlaying_, x, margin, px(106), row);
    x += px(112);
    place(scope_, x, margin, client.right - margin - x, px(200));
    // Below: the status line, then the buttons at the right.
    const int buttonWidth = px(kButtonWidth);
    const int buttonHeight = px(kButtonHeight);
    const int bottom = client.bottom - margin - buttonHeight;
    int right = client.right - margin;
    for (HWND button : {close_, join_, refresh_, friendsButton_}) {
        right -= buttonWidth;
        place(button, right, bottom, buttonWidth, buttonHeight);
        right -= px(6);
    }
    place(statusLabel_, margin, bottom, right - margin - px(6), buttonHeight);
    // Between them: the list, and the players pane under it.
    const int top = margin + row + margin;
    const int middle = bottom - margin - top;
    const int paneHeight = std::max(px(kPaneMinHeight), middle * kPanePercent / 100);
    const int listHeight = middle - margin - paneHeight;
    place(list_, margin, top, client.right - 2 * margin, listHeight);
    PlacePane(margin, top + listHeight + margin, client.right - margin, bottom - margin);
}

void ServersWindow::FitToScreen() {
    // At a high DPI the window's usual size can be larger than the screen: it takes the
    // screen's work area then, and its controls share what there is.
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (!GetMonitorInfoA(MonitorFromWindow(Handle(), MONITOR_DEFAULTTOPRIMARY), &monitor)) return;
    RECT frame{};
    GetWindowRect(Handle(), &frame);
    const int width = std::min(frame.right - frame.left, monitor.rcWork.right - monitor.rcWork.left);
    const int height = std::min(frame.bottom - frame.top, monitor.rcWork.bottom - monitor.rcWork.top);
    if (width != frame.right - frame.left || height != frame.bottom - frame.top)
        SetWindowPos(Handle(), nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void ServersWindow::PlacePane(int left, int top, int right, int bottom) {
    const gw::Scaling scale = Scale();
    auto px = [&](int layout) { return scale.Length(layout); };
    auto place = [](HWND control, int x, int y, int w, int h) {
        SetWindowPos(control, nullptr, x, y, std::max(w, 0), std::max(h, 0), SWP_NOZORDER | SWP_NOACTIVATE);
    };
    // At the left the server's name, the header's lines and the note; the players at
    // the right.
    const int infoWidth = std::min(px(kPaneInfoWidth), (right - left) / 2);
    const int titleHeight = px(18);
    const int infoHeight = px(5 * 15 + 4);
    place(paneTitle_, left, top, infoWidth, titleHeight);
    place(paneInfo_, left, top + titleHeight + px(4), infoWidth, infoHeight);
    const int noteTop = top + titleHeight + px(4) + infoHeight + px(4);
    place(paneNoteLabel_, left, noteTop, infoWidth, bottom - noteTop);
    const int playersLeft = left + infoWidth + px(kMargin);
    place(players_, playersLeft, top, right - playersLeft, bottom - top);
}

void ServersWindow::OnScaleChanged() {
    MakeFonts();
    for (int i = 0; i < servers::ColumnCount; ++i)
        SendMessageA(list_, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(i), Scale().Length(kColumnWidths[i]));
    for (int i = 0; i < PlayerColumnCount; ++i)
        SendMessageA(players_, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(i), Scale().Length(kPlayerColumnWidths[i]));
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
    return {.Text = gw::WindowText(filter_),
            .HideEmpty = Checked(hideEmpty_),
            .HideFull = Checked(hideFull_),
            .FavouritesOnly = Checked(favouritesOnly_),
            .FriendsPlaying = Checked(friendsPlaying_),
            .Mod = ChosenMod()};
}

void ServersWindow::Post(std::function<void()> work) {
    {
        std::lock_guard lock(postedMutex_);
        posted_.push_back(std::move(work));
    }
    PostMessageA(Handle(), kPostedWork, 0, 0);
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
    } else if (control == friendsButton_ && code == BN_CLICKED) {
        if (OnEditFriends) OnEditFriends();
    } else if ((control == hideEmpty_ || control == hideFull_ || control == favouritesOnly_ ||
                control == friendsPlaying_) &&
               code == BN_CLICKED) {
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
        case kSelectionChanged:
            selectionPending_ = false;
            OnSelectionChanged();
            return 0;
        case WM_TIMER:
            if (wParam == kStatusTimer) UpdateStatus();
            return 0;
        case WM_SIZE:
            PlaceControls();
            return 0;
        case WM_GETMINMAXINFO: {
            auto& info = *reinterpret_cast<MINMAXINFO*>(lParam);
            // The least client area, with the window's frame around it.
            RECT least{0, 0, Scale().Length(kMinWidth), Scale().Length(kMinHeight)};
            AdjustWindowRectEx(&least, static_cast<DWORD>(GetWindowLongPtrA(Handle(), GWL_STYLE)), FALSE,
                               static_cast<DWORD>(GetWindowLongPtrA(Handle(), GWL_EXSTYLE)));
            info.ptMinTrackSize = {least.right - least.left, least.bottom - least.top};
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
