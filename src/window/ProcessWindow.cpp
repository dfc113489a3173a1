#include "window/ProcessWindow.h"

#include <cstring>

namespace gw {

namespace {

struct WindowSearch {
    DWORD ProcessId;
    const char* ClassName;
    bool Found;
};

BOOL CALLBACK FindShownWindow(HWND window, LPARAM param) {
    auto& search = *reinterpret_cast<WindowSearch*>(param);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != search.ProcessId || !IsWindowVisible(window)) return TRUE;
    char className[64]{};
    if (GetClassNameA(window, className, sizeof className) == 0 || std::strcmp(className, search.ClassName) != 0)
        return TRUE;
    search.Found = true;
    return FALSE;
}

bool HasShownWindow(DWORD processId, const char* className) {
    WindowSearch search{processId, className, false};
    EnumWindows(FindShownWindow, reinterpret_cast<LPARAM>(&search));
    return search.Found;
}

}  // namespace

bool WaitForProcessWindow(HANDLE process, const char* className, DWORD timeoutMs) {
    const DWORD processId = GetProcessId(process);
    if (processId == 0) return false;
    // The window is looked for every few milliseconds: no message tells another
    // process that it was shown.
    constexpr DWORD kLookEvery = 15;
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    for (;;) {
        if (HasShownWindow(processId, className)) return true;
        const ULONGLONG now = GetTickCount64();
        if (now >= deadline) return false;
        const DWORD wait = static_cast<DWORD>(deadline - now < kLookEvery ? deadline - now : kLookEvery);
        const DWORD woken = MsgWaitForMultipleObjects(1, &process, FALSE, wait, QS_SENDMESSAGE);
        if (woken == WAIT_OBJECT_0) return false;  // it ended without showing one
        if (woken == WAIT_OBJECT_0 + 1) {
            // Peeking handles the messages sent to this thread; none is taken off the queue.
            MSG message;
            PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
        }
    }
}

}  // namespace gw
