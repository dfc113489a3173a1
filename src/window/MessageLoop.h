#pragma once

#include <windows.h>

namespace gw {

class Window;

// Shows the main window (its show handler runs first) and dispatches messages until
// Application::Terminate is called. Returns at once if Terminate came earlier.
// Without `show` the window stays hidden (a start into the notification area) until
// the program shows it.
void RunMessageLoop(Window& mainWindow, bool show = true);

// Shows `dialog` modally and runs its own message loop until `done` is set by one of
// its handlers: its owner, if any, is disabled meanwhile and the dialog centred over
// it, and the dialog keys (Tab, Enter, Escape) work as in a dialog. The dialog is
// hidden and its owner enabled and active again before this returns. A quit message
// that ends the loop early is posted again for the loop outside.
void RunModal(Window& dialog, HWND focus, const bool& done);

}  // namespace gw
