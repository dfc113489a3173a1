// Test tool: posts key-down messages as a held key sends them, where the keyboard
// would send them: to the focused window of the given window's thread when that is the
// window or one of its children (a box's button), else to the window itself.
//   postkey.exe HWND VK COUNT [repeat]
// HWND and VK are decimal; with "repeat" each message carries the repeat bit (bit 30
// of lParam: the key was down already), as the auto-repeat of a held key does.
// Posted messages bypass the system's key state, so this tests what a window does
// with the messages, whatever the display does with a key held down.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    if (argc < 4 || argc > 5 || (argc == 5 && std::strcmp(argv[4], "repeat") != 0)) {
        std::fputs("usage: postkey HWND VK COUNT [repeat]\n", stderr);
        return 2;
    }
    HWND window = reinterpret_cast<HWND>(static_cast<UINT_PTR>(std::strtoull(argv[1], nullptr, 10)));
    const auto key = static_cast<UINT>(std::strtoul(argv[2], nullptr, 10));
    const int count = std::atoi(argv[3]);
    const bool repeat = argc == 5;
    if (!IsWindow(window)) {
        std::fputs("no such window\n", stderr);
        return 1;
    }
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    HWND target = window;
    if (GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info) && info.hwndFocus != nullptr &&
        (info.hwndFocus == window || IsChild(window, info.hwndFocus)))
        target = info.hwndFocus;
    const LPARAM scanCode = static_cast<LPARAM>(MapVirtualKeyA(key, MAPVK_VK_TO_VSC)) << 16;
    const LPARAM lParam = 1 | scanCode | (repeat ? LPARAM{1} << 30 : 0);
    for (int i = 0; i < count; ++i) {
        if (!PostMessageA(target, WM_KEYDOWN, key, lParam)) {
            std::fprintf(stderr, "PostMessage failed: %lu\n", GetLastError());
            return 1;
        }
        Sleep(30);  // about the pace of a key's auto-repeat
    }
    return 0;
}
