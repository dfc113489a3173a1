#include "system/UnixFiles.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>

#include "system/Error.h"
#include "system/FileSystem.h"
#include "system/TextConversion.h"
#include "system/UniqueHandle.h"
#include "system/UnixProgram.h"
#include "system/Wine.h"

namespace gw {

namespace {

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

// Writes `bytes` at `offset` of the open file; 0 or the system's error code.
DWORD WriteAt(HANDLE file, std::uint64_t offset, std::string_view bytes) {
    LARGE_INTEGER at{};
    at.QuadPart = static_cast<LONGLONG>(offset);
    if (!SetFilePointerEx(file, at, nullptr, FILE_BEGIN)) return GetLastError();
    while (!bytes.empty()) {
        DWORD written = 0;
        if (!WriteFile(file, bytes.data(), static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 24)), &written,
                       nullptr))
            return GetLastError();
        if (written == 0) return ERROR_DISK_FULL;
        bytes.remove_prefix(written);
    }
    return ERROR_SUCCESS;
}

DWORD EndAt(HANDLE file, std::uint64_t size) {
    LARGE_INTEGER at{};
    at.QuadPart = static_cast<LONGLONG>(size);
    return SetFilePointerEx(file, at, nullptr, FILE_BEGIN) && SetEndOfFile(file) ? ERROR_SUCCESS : GetLastError();
}

// Gives the open file `bytes` in place, so that it keeps its mode and owner, and its
// links lead to it still. What the new bytes need beyond the old ones is written first,
// after the old end: a full disk stops the write there, and the old end is put back.
// Only then are the old bytes overwritten, which needs no more room. 0 or the system's
// error code; after a failure the file holds its old bytes again as far as the system
// lets them be written back.
DWORD RewriteInPlace(HANDLE file, std::string_view bytes) {
    std::string old;
    char buffer[16384];
    for (DWORD read = 0;; old.append(buffer, read)) {
        if (!ReadFile(file, buffer, sizeof buffer, &read, nullptr)) return GetLastError();
        if (read == 0) break;
    }
    if (bytes == old) return ERROR_SUCCESS;
    const std::size_t kept = std::min(old.size(), bytes.size());
    if (bytes.size() > old.size()) {
        if (const DWORD code = WriteAt(file, old.size(), bytes.substr(old.size()))) {
            EndAt(file, old.size());
            return code;
        }
    }
    DWORD code = WriteAt(file, 0, bytes.substr(0, kept));
    if (code == ERROR_SUCCESS && bytes.size() < old.size()) code = EndAt(file, bytes.size());
    if (code == ERROR_SUCCESS && !FlushFileBuffers(file)) code = GetLastError();
    if (code != ERROR_SUCCESS) {
        WriteAt(file, 0, old);
        EndAt(file, old.size());
    }
    return code;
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
    // A file that is there is written where it lies, through a link to it: a file Wine
    // makes anew gets Wine's mode, not the player's, and a link moved over would become a
    // plain file.
    UniqueFile file(CreateFileW(windowsPath.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        const DWORD code = GetLastError();
        if (code != ERROR_FILE_NOT_FOUND) throw FileFailure("Cannot write file \"%s\". %s", path, code);
        if (const DWORD failed = ReplaceFileWhole(windowsPath, bytes))
            throw FileFailure("Cannot write file \"%s\". %s", path, failed);
        return;
    }
    if (const DWORD failed = RewriteInPlace(file.get(), bytes))
        throw FileFailure("Cannot write file \"%s\". %s", path, failed);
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
    // The path is one word of the command line, whatever it holds: no shell reads it.
    StartUnixProgram("/bin/chmod", {"+x", std::string(path)});
}

}  // namespace gw
