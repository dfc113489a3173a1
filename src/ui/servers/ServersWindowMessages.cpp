// The servers window's messages: the work other threads hand over, its showing and
// closing, its controls' commands, its timer, and how its links look.
#include "ui/servers/ServersWindow.h"

#include <commctrl.h>

#include <algorithm>

#include "window/Gdi.h"
#include "window/Messages.h"

namespace gw::ui {

namespace {

// The status line's age is said anew each second while the window is shown.
constexpr UINT_PTR kStatusTimer = 1;

}  // namespace

// Runs the whole batch through the base class with refills held back, then does at most one refill
// if any step of the batch asked for it.
void ServersWindow::RunPosted(std::deque<std::function<void()>>& work) {
    deferRefill_ = true;
    refillPending_ = false;
    try {
        Window::RunPosted(work);
    } catch (...) {
        // The flag must come down on this path too, or later filter and answer changes would go on
        // being held back.
        deferRefill_ = false;
        throw;
    }
    // Lowered before the call below, which would otherwise count as one more held-back refill.
    deferRefill_ = false;
    if (refillPending_) Refill();
}

void ServersWindow::OnShow() {
    FitToScreen();
    // Setting a timer under an identifier already in use replaces it, so showing the window twice
    // leaves one timer, not two.
    SetTimer(Handle(), kStatusTimer, 1000, nullptr);
    SetFocus(list_);
}

// The Close button, Escape and the close box all end here. The window is already hidden when the
// owner hears of it.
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
        // Returning here keeps a null control from matching a member below that is still null.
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
    } else if (const auto link = std::find(paneLinks_.begin(), paneLinks_.end(), control);
               link != paneLinks_.end() && code == STN_CLICKED) {
        // Links and targets share their index: the third link is at distance 2 and opens
        // paneLinkTargets_[2].
        const std::string& address = paneLinkTargets_[static_cast<std::size_t>(link - paneLinks_.begin())];
        if (!address.empty() && OnOpenLink) OnOpenLink(address);
    } else if ((control == hideEmpty_ || control == hideFull_ || control == favouritesOnly_ || control == recentOnly_ ||
                control == friendsPlaying_) &&
               code == BN_CLICKED) {
        Refill();
    } else if (control == filter_ && code == EN_CHANGE) {
        Refill();
    } else if (control == scope_ && code == CBN_SELCHANGE) {
        // modTitle_ is left as it is when all mods are chosen, so choosing the mod again brings
        // its title back.
        SetWindowTextA(Handle(), ServersWindowTitle(ChosenMod().empty() ? std::string() : modTitle_).c_str());
        Refill();
    }
}

LRESULT ServersWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case gw::AppMessage::SelectionChanged:
            // Cleared first, so that a change arriving during the handling can be marked as
            // pending anew.
            selectionPending_ = false;
            OnSelectionChanged();
            return 0;
        case WM_TIMER:
            if (wParam == kStatusTimer) UpdateStatus();
            return 0;
        case WM_SIZE:
            // Sizes can arrive while the window is still being created, before there are controls
            // to place.
            if (list_ != nullptr) PlaceControls();
            return 0;
        case WM_CTLCOLORSTATIC:
        case WM_SETCURSOR:
            if (const std::optional<LRESULT> answer = gw::ShowLinks(
                    message, wParam, lParam, [this](HWND control) { return IsPaneLink(control); }))
                return *answer;
            break;
        case WM_GETMINMAXINFO: {
            auto& info = *reinterpret_cast<MINMAXINFO*>(lParam);
            // The least client area, never more than the screen's work area leaves,
            // with the window's frame around it.
            const SIZE size = LeastServersClientSize(Scale(), WorkAreaClientRoom());
            RECT least{0, 0, size.cx, size.cy};
            AdjustWindowRectEx(&least, static_cast<DWORD>(GetWindowLongPtrA(Handle(), GWL_STYLE)), FALSE,
                               static_cast<DWORD>(GetWindowLongPtrA(Handle(), GWL_EXSTYLE)));
            // The adjusted rectangle starts at negative coordinates, hence the subtractions: a 600
            // by 400 client area with 8-pixel borders and 31 pixels on top becomes {-8, -31, 608,
            // 408}, so 616 by 439.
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
            // Handled without the default procedure, which would destroy the window instead of
            // hiding it.
            Close();
            return 0;
        default:
            break;
    }
    return Window::HandleMessage(message, wParam, lParam);
}

}  // namespace gw::ui
