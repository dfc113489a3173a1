/*
 * Finds the path of the running program and looks for other processes by file name. Both path
 * functions double their buffer until the path fits; the process search walks a snapshot, so it
 * sees the moment of the call.
 */
#include "system/Process.h"

#include <windows.h>
#include <tlhelp32.h>

#include "system/TextConversion.h"
#include "system/UniqueHandle.h"

namespace gw {

std::string ExePath() {
    std::string path(MAX_PATH, '\0');
    for (;;) {
        DWORD length = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
        // A path that does not fit is cut and the buffer's size returned, so only a smaller length
        // proves it whole. A failure returns 0 and gives an empty path.
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

std::wstring ExePathWide() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

bool ProcessRunning(std::string_view exeName) {
    const std::wstring wanted = DecodeText(exeName);
    if (wanted.empty()) return false;
    const UniqueFile snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot) return false;
    PROCESSENTRY32W entry{};
    // Process32FirstW fails unless the size is set beforehand.
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot.get(), &entry); more; more = Process32NextW(snapshot.get(), &entry)) {
        // The name is the file's own; a system that gives a path gives it after the last backslash.
        std::wstring_view name(entry.szExeFile);
        if (const std::size_t slash = name.find_last_of(L"\\/"); slash != std::wstring_view::npos)
            name.remove_prefix(slash + 1);
        // Whole names are compared, so an exeName containing a folder never matches.
        if (CompareStringOrdinal(name.data(), static_cast<int>(name.size()), wanted.data(),
                                 static_cast<int>(wanted.size()), TRUE) == CSTR_EQUAL)
            return true;
    }
    return false;
}

}  // namespace gw
