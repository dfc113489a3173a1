// The import check's own test: a program that imports, directly, two functions and a
// DLL that Windows 7 lacks. check_imports.py must name each of them.
#include <windows.h>

#include <shellscalingapi.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    FILETIME now{};
    GetSystemTimePreciseAsFileTime(&now);
    UINT x = 0, y = 0;
    GetDpiForMonitor(MonitorFromWindow(nullptr, MONITOR_DEFAULTTOPRIMARY), MDT_EFFECTIVE_DPI, &x, &y);
    return static_cast<int>(GetDpiForWindow(GetDesktopWindow()) + x + now.dwLowDateTime);
}
