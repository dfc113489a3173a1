#include "system/UnixFiles.h"

#include <windows.h>

#include "system/Error.h"
#include "system/Shell.h"
#include "system/TextConversion.h"
#include "system/UniqueHandle.h"
#include "system/Wine.h"

namespace gw {

namespace {

// A process's or thread's handle, which CreateProcess gives null when it has none.
using UniqueProcessHandle = UniqueHandle<NullHandleTraits<HANDLE, &CloseHandle>>;

// A Unix path (UTF-8) as the launcher's messages, in the ANSI code page, name it.
std::string Named(std::string_view path) { return EncodeText(DecodeText(path, CP_UTF8)); }

// The Windows path of a Unix path, or an error naming it.
std::wstring MappedPath(std::string_view path) {
    std::wstring windowsPath = WindowsPathOf(path);
    if (windowsPath.empty()) throw Error(FormatMessageText("Wine cannot reach \"%s\".", {Named(path)}));
    return windowsPath;
}

Error FileFailure(const char* pattern, std::string_view path, DWORD code) {
    return Error(FormatMessageText(pattern, {Named(path), SystemErrorText(code)}));
}

// Makes the folder of `path` and those above it that are missing.
void CreateFolderOf(const std::wstring& path) {
    const std::size_t slash = path.find_last_of(L'\\');
    if (slash == std::wstring::npos || slash < 3) return;
    const std::wstring folder = path.substr(0, slash);
    const DWORD attributes = GetFileAttributesW(folder.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) return;
    CreateFolderOf(folder);
    CreateDirectoryW(folder.c_str(), nullptr);  // a failure shows when the file is made there
}

// A command line's word as a program's startup code splits it back: quoted, with the
// backslashes before a quote (or the closing one) doubled and each quote escaped.
std::wstring CommandLineWord(std::wstring_view word) {
    std::wstring quoted = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : word) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(backslashes * 2, L'\\');
    return quoted + L"\"";
}

}  // namespace

std::optional<std::string> ReadUnixFile(std::string_view path) {
    const std::wstring windowsPath = MappedPath(path);
    UniqueFile file(CreateFileW(windowsPath.c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        const DWORD code = GetLastError();
        if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) return std::nullopt;
        throw FileFailure("Cannot open file \"%s\". %s", path, code);
    }
    std::string bytes;
    char buffer[16384];
    DWORD read = 0;
    for (;;) {
        if (!ReadFile(file.get(), buffer, sizeof buffer, &read, nullptr))
            throw FileFailure("Cannot open file \"%s\". %s", path, GetLastError());
        if (read == 0) return bytes;
        bytes.append(buffer, read);
    }
}

void WriteUnixFileAtomically(std::string_view path, std::string_view bytes) {
    const std::wstring windowsPath = MappedPath(path);
    CreateFolderOf(windowsPath);
    // A name of its own per process, so two launchers writing at once never share one.
    const std::wstring temporary = windowsPath + L"." + std::to_wstring(GetCurrentProcessId()) + L".tmp";
    {
        UniqueFile file(
            CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file) throw FileFailure("Cannot write file \"%s\". %s", path, GetLastError());
        DWORD written = 0;
        const bool wrote = WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                           written == bytes.size() && FlushFileBuffers(file.get());
        if (!wrote) {
            const DWORD code = GetLastError();
            file.reset();
            DeleteFileW(temporary.c_str());
            throw FileFailure("Cannot write file \"%s\". %s", path, code);
        }
    }
    if (!MoveFileExW(temporary.c_str(), windowsPath.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const DWORD code = GetLastError();
        DeleteFileW(temporary.c_str());
        throw FileFailure("Cannot write file \"%s\". %s", path, code);
    }
}

void RemoveUnixFile(std::string_view path) {
    const std::wstring windowsPath = MappedPath(path);
    if (DeleteFileW(windowsPath.c_str())) return;
    const DWORD code = GetLastError();
    if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) return;
    throw FileFailure("Cannot remove file \"%s\". %s", path, code);
}

bool IsUnixFolder(const std::string& windowsFolder, std::string_view unixFolder) {
    const std::wstring unixSide = WindowsPathOf(unixFolder);
    if (windowsFolder.empty() || unixSide.empty()) return false;
    // A name no other file has: the process's and the moment's. The file goes when it
    // is closed, whatever happens in between.
    const std::string name = ".gatewright-" + std::to_string(GetCurrentProcessId()) + "-" +
                             std::to_string(GetTickCount64()) + ".probe";
    std::string probePath = windowsFolder;
    if (probePath.back() != '\\') probePath += '\\';
    probePath += name;
    const UniqueFile probe(CreateFileA(probePath.c_str(), GENERIC_WRITE,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                                       FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
    if (!probe) return false;
    const std::wstring seen = unixSide + (unixSide.back() == L'\\' ? L"" : L"\\") + DecodeText(name);
    return GetFileAttributesW(seen.c_str()) != INVALID_FILE_ATTRIBUTES;
}

void MakeUnixFileExecutable(std::string_view path) {
    constexpr const wchar_t* kChmod = L"/bin/chmod";
    // The path is one word of the command line, whatever it holds: no shell reads it.
    std::wstring commandLine = L"chmod +x " + CommandLineWord(DecodeText(path, CP_UTF8));
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(kChmod, commandLine.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr,
                        &startup, &started))
        throw Error(StartFailureText("/bin/chmod", GetLastError()));
    const UniqueProcessHandle process(started.hProcess), thread(started.hThread);
}

}  // namespace gw
