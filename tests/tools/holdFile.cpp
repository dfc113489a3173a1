// Test tool: holds a file open without sharing it, as another program may (a Linux
// process cannot take such a lock on a file of the prefix), so that every other
// opening fails with a sharing violation. Writes MARKER once the file is held, then
// holds it until its standard input ends. Usage: holdFile.exe FILE MARKER
#include <windows.h>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: holdFile FILE MARKER\n", stderr);
        return 2;
    }
    HANDLE held = CreateFileA(argv[1], GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (held == INVALID_HANDLE_VALUE) {
        std::fprintf(stderr, "cannot open %s: %lu\n", argv[1], GetLastError());
        return 1;
    }
    HANDLE marker = CreateFileA(argv[2], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (marker == INVALID_HANDLE_VALUE) {
        std::fprintf(stderr, "cannot write %s: %lu\n", argv[2], GetLastError());
        CloseHandle(held);
        return 1;
    }
    CloseHandle(marker);
    // Whoever started the tool ends the hold by closing its end of the input.
    char buffer[64];
    DWORD read = 0;
    HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    while (ReadFile(input, buffer, sizeof buffer, &read, nullptr) && read > 0) {
    }
    CloseHandle(held);
    return 0;
}
