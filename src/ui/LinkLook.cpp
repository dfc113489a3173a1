/*
 * Answers the two messages that decide how a link control looks, its colours and its cursor, and
 * leaves the rest to the calling window by returning nothing.
 */
#include "ui/LinkLook.h"

namespace gw::ui {

std::optional<LRESULT> LinkLookAnswer(UINT message, WPARAM wParam, LPARAM lParam,
                                      const std::function<bool(HWND)>& isLink) {
    constexpr COLORREF kLinkColour = RGB(0, 0, 255);
    switch (message) {
        case WM_CTLCOLORSTATIC:
            // The control's handle comes in lParam here, but in wParam for WM_SETCURSOR.
            if (isLink(reinterpret_cast<HWND>(lParam))) {
                auto dc = reinterpret_cast<HDC>(wParam);
                SetTextColor(dc, kLinkColour);
                SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
                // A system brush belongs to the system and must not be deleted.
                return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
            }
            break;
        case WM_SETCURSOR:
            if (isLink(reinterpret_cast<HWND>(wParam)) && LOWORD(lParam) == HTCLIENT) {
                SetCursor(LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_HAND)));
                return TRUE;
            }
            break;
        default:
            break;
    }
    return std::nullopt;
}

}  // namespace gw::ui
