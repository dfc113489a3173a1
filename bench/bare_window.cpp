// The yardstick of the start-up benchmark: the least a Win32 program does to show a
// window of the launcher's size (a borderless client area, centred, painted
// once with a plain colour). Built like the launcher, static runtime included. With
// GATEWRIGHT_PHASES set it records its phases under the launcher's names (the
// loader, the main window and of it the window, the first paint), so that each of
// the launcher's phases has its counterpart here.
#include <windows.h>

#include "SkinLayout.h"
#include "system/Phases.h"

namespace {

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT: {
            PAINTSTRUCT paint;
            HDC dc = BeginPaint(window, &paint);
            FillRect(dc, &paint.rcPaint, GetSysColorBrush(COLOR_BTNFACE));
            EndPaint(window, &paint);
            return 0;
        }
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcA(window, message, wParam, lParam);
    }
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    gw::MarkProgramStart();
    HWND window = nullptr;
    {
        gw::PhaseScope mainWindow("main window");
        gw::PhaseScope phase("window");
        WNDCLASSEXA windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = WindowProc;
        windowClass.hInstance = instance;
        windowClass.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
        windowClass.lpszClassName = "BareWindow";
        if (RegisterClassExA(&windowClass) == 0) return 1;
        RECT work{};
        SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
        const int width = gw::ui::layout::MainClient.Width;
        const int height = gw::ui::layout::MainClient.Height;
        window = CreateWindowExA(
            0, "BareWindow", "Bare window", WS_POPUP, work.left + (work.right - work.left - width) / 2,
            work.top + (work.bottom - work.top - height) / 2, width, height, nullptr, nullptr, instance, nullptr);
        if (window == nullptr) return 1;
    }
    {
        gw::PhaseScope phase("first paint");
        ShowWindow(window, SW_SHOW);
        UpdateWindow(window);
    }
    gw::WritePhases();
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return 0;
}
