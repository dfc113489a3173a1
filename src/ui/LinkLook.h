#pragma once

#include <windows.h>

#include <functional>
#include <optional>

namespace gw::ui {

// The look of the static controls that work as links (and of the clickable pictures):
// blue text on the face colour, and the hand over them. A window's answer to
// WM_CTLCOLORSTATIC and WM_SETCURSOR when `isLink` says the control the message is
// about is one; nothing for any other message or control, which the window handles
// as before.
std::optional<LRESULT> LinkLookAnswer(UINT message, WPARAM wParam, LPARAM lParam,
                                      const std::function<bool(HWND)>& isLink);

}  // namespace gw::ui
