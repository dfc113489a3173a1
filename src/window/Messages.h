#pragma once

#include <windows.h>

namespace gw {

// The program's own window messages. Each number is handed out here and nowhere else,
// so that no two of them ever meet in one window.
namespace AppMessage {
// A form looks again which control lies under the pointer, once a control was shown
// or hidden outside of a mouse event.
inline constexpr UINT RecheckMouse = WM_APP + 1;
// The main window is on the screen: posted before it is first shown, the message is
// dispatched only once it is visible.
inline constexpr UINT Shown = WM_APP + 2;
// Work that another thread handed over to the window's (Window::Post). It carries
// nothing: the work waits in the window's queue.
inline constexpr UINT PostedWork = WM_APP + 3;
// The servers list has made a new selection.
inline constexpr UINT SelectionChanged = WM_APP + 4;
// Another start of the same launcher asks the running one to show its window and come
// to the front (InstanceWindow). It crosses processes: its number stays as it is.
inline constexpr UINT ComeForward = WM_APP + 5;
// What the player did with the launcher's icon in the notification area (TrayIcon).
inline constexpr UINT TrayIcon = WM_APP + 6;
}  // namespace AppMessage

}  // namespace gw
