// Test tool: shows, hides or minimises another program's window as the system's task
// bar or notification area would, by ShowWindow from outside that program.
//   showwindow.exe HWND CMD
// HWND and CMD (an SW_ value: 0 hides, 6 minimises) are decimal.
#include <windows.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: showwindow HWND CMD\n", stderr);
        return 2;
    }
    HWND window = reinterpret_cast<HWND>(static_cast<UINT_PTR>(std::strtoull(argv[1], nullptr, 10)));
    if (!IsWindow(window)) {
        std::fputs("no such window\n", stderr);
        return 1;
    }
    ShowWindow(window, std::atoi(argv[2]));
    return 0;
}
