// Test tool: a stand-in for the game. Each start appends its command line and
// working folder to bf2-launches.txt beside itself, one record per start, so the
// tests see exactly what the launcher asked for. With a file show-launch.txt
// beside it (the demo puts one there) it also shows both in a message box.
#include <windows.h>

#include <string>

namespace {

std::string OwnFolder() {
    char path[MAX_PATH * 4] = {};
    DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
    std::string folder(path, length);
    return folder.substr(0, folder.rfind('\\') + 1);
}

std::string CurrentFolder() {
    char path[MAX_PATH * 4] = {};
    DWORD length = GetCurrentDirectoryA(sizeof path, path);
    return std::string(path, length < sizeof path ? length : 0);
}

// One record, written in one call and flushed, so a reader never sees half of it.
void AppendRecord(const std::string& file, const std::string& record) {
    HANDLE handle = CreateFileA(file.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    WriteFile(handle, record.data(), static_cast<DWORD>(record.size()), &written, nullptr);
    FlushFileBuffers(handle);
    CloseHandle(handle);
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    const std::string commandLine = GetCommandLineA();
    const std::string workingFolder = CurrentFolder();
    const std::string folder = OwnFolder();
    AppendRecord(folder + "bf2-launches.txt",
                 "command line: " + commandLine + "\r\nworking folder: " + workingFolder + "\r\n\r\n");

    if (GetFileAttributesA((folder + "show-launch.txt").c_str()) != INVALID_FILE_ATTRIBUTES) {
        std::string text = "The launcher started the game with\r\n\r\nCommand line:\r\n" + commandLine +
                           "\r\n\r\nWorking folder:\r\n" + workingFolder;
        MessageBoxA(nullptr, text.c_str(), "bf2.exe (demo stand-in)", MB_OK | MB_ICONINFORMATION | MB_SETFOREGROUND);
    }
    return 0;
}
