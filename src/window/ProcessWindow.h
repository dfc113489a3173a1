#pragma once

#include <windows.h>

namespace gw {

// Waits until `process` shows a top-level window of the class `className` (a program
// whose main window is on the screen is ready for the player), or the process has
// ended, or `timeoutMs` has passed; returns whether the window showed. Messages other
// threads send to this one are handled meanwhile, so that a program that activates its
// window and tells ours is never kept waiting; nothing posted is dispatched.
bool WaitForProcessWindow(HANDLE process, const char* className, DWORD timeoutMs);

}  // namespace gw
