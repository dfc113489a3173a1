/*
 * Keeps one icon in the notification area, with a hidden top-level window to receive its reports.
 * The window is created first, because the system identifies the icon by window handle and number.
 * The system's reports arrive in HandleMessage, pass to IconEvent and end in the owner's
 * callbacks. shown_ holds the result of the latest NIM_ADD and decides whether a balloon is tried
 * and whether the icon is deleted at the end.
 */
#include "window/TrayIcon.h"

#include <windowsx.h>

#include <cstring>

#include "window/Messages.h"

namespace gw {

namespace {

// The launcher has one icon: its number among the window's icons.
constexpr UINT kIconId = 1;

// `size` must be at least 1: the cut text has at most `size` - 1 bytes, so its ending zero still
// fits.
void CopyField(char* field, std::size_t size, const std::string& text) {
    const std::string cut = CutToField(text, size);
    std::memcpy(field, cut.c_str(), cut.size() + 1);
}

}  // namespace

std::string CutToField(std::string_view text, std::size_t size, UINT codePage) {
    // Without this, `size` - 1 below would wrap round to a huge limit.
    if (size == 0) return {};
    std::size_t end = 0;
    while (end < text.size()) {
        const std::size_t length = IsDBCSLeadByteEx(codePage, static_cast<BYTE>(text[end])) ? 2 : 1;
        // With `size` 4, "abcd" stops at "abc"; if the third byte leads a pair, 2 + 2 exceeds 3
        // and only two bytes stay. A lead byte that ends the text without its partner is dropped.
        if (end + length > size - 1 || end + length > text.size()) break;
        end += length;
    }
    return std::string(text.substr(0, end));
}

TrayIcon::TrayIcon(std::string tip) : tip_(std::move(tip)) {
    // A window that is never shown, but top-level: a message-only window would not
    // hear that the task bar was made anew.
    Create({.className = "GatewrightTrayIcon",
            .title = "",
            .style = WS_POPUP,
            .exStyle = WS_EX_TOOLWINDOW,
            .clientWidth = 0,
            .clientHeight = 0});
    icon_.reset(static_cast<HICON>(LoadImageA(GetModuleHandleA(nullptr), "MAINICON", IMAGE_ICON,
                                              GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0)));
    // Zero means the registration failed. HandleMessage tests for that, or the WM_NULL that
    // OpenPopupMenu posts to this window would match and add the icon again.
    taskbarCreated_ = RegisterWindowMessageA("TaskbarCreated");
    Add();
}

TrayIcon::~TrayIcon() {
    NOTIFYICONDATAA data = Data();
    // The icon goes before the window, while Handle() still names it.
    if (shown_) Shell_NotifyIconA(NIM_DELETE, &data);
    Destroy();
}

NOTIFYICONDATAA TrayIcon::Data() const {
    NOTIFYICONDATAA data{};
    data.cbSize = sizeof data;
    data.hWnd = Handle();
    data.uID = kIconId;
    return data;
}

void TrayIcon::Add() {
    NOTIFYICONDATAA data = Data();
    // Under version 4 the system shows the plain tool tip only when NIF_SHOWTIP is set.
    data.uFlags = NIF_MESSAGE | NIF_TIP | NIF_SHOWTIP | (icon_ ? NIF_ICON : 0);
    data.uCallbackMessage = AppMessage::TrayIcon;
    data.hIcon = icon_.get();
    CopyField(data.szTip, sizeof data.szTip, tip_);
    shown_ = Shell_NotifyIconA(NIM_ADD, &data) != FALSE;
    if (!shown_) return;
    // The version belongs to the added icon, so it is set after each NIM_ADD. IconEvent and
    // HandleMessage depend on its layout: event in the low word of lParam, icon number in the high
    // word, position in wParam.
    data.uVersion = NOTIFYICON_VERSION_4;
    Shell_NotifyIconA(NIM_SETVERSION, &data);
}

bool TrayIcon::ShowBalloon(const std::string& title, const std::string& text) {
    if (!shown_) return false;
    NOTIFYICONDATAA data = Data();
    // Only the balloon fields are marked valid, so the tip, picture and callback message stay as
    // Add set them.
    data.uFlags = NIF_INFO;
    data.dwInfoFlags = NIIF_INFO;
    CopyField(data.szInfoTitle, sizeof data.szInfoTitle, title);
    CopyField(data.szInfo, sizeof data.szInfo, text);
    return Shell_NotifyIconA(NIM_MODIFY, &data) != FALSE;
}

void TrayIcon::IconEvent(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(lParam)) {
        case WM_LBUTTONDBLCLK:
            if (OnDoubleClick) OnDoubleClick();
            break;
        case NIN_BALLOONUSERCLICK:
            if (OnBalloonClick) OnBalloonClick();
            break;
        case WM_CONTEXTMENU: {
            if (!MenuItems) break;
            // This list must outlive the menu, since OpenPopupMenu keeps pointers into it until
            // the choice is made.
            const std::vector<MenuItem> items = MenuItems();
            if (items.empty()) break;
            // The newer way gives where the menu belongs: the pointer, or the icon
            // when it was chosen with the keyboard.
            OpenPopupMenu(Handle(), items, POINT{GET_X_LPARAM(wParam), GET_Y_LPARAM(wParam)});
            break;
        }
        default:
            break;
    }
}

LRESULT TrayIcon::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == AppMessage::TrayIcon) {
        if (HIWORD(lParam) == kIconId) IconEvent(wParam, lParam);
        return 0;
    }
    // Explorer started anew: its notification area has forgotten the icon.
    if (taskbarCreated_ != 0 && message == taskbarCreated_) {
        Add();
        return 0;
    }
    return Window::HandleMessage(message, wParam, lParam);
}

}  // namespace gw
