/*
 * Wraps the Win32 file calls for listing and probing paths, making folders, and reading and
 * replacing whole files. Failure is told in two ways: ReadFileBytes and FileReader throw a
 * FileError through RaiseCannotOpen, while the other functions answer with an empty value, false,
 * the unchanged path or an error code. ReplaceFileWhole first resolves its path with LinkTargetOf,
 * so its temporary file lies beside the real file and not beside a link to it.
 */
#include "system/FileSystem.h"

#include <shlobj.h>

#include <algorithm>
#include <climits>

#include "system/Error.h"
#include "system/UniqueHandle.h"

namespace gw {

std::optional<std::vector<FolderEntry>> ListFolder(const std::string& pattern) {
    WIN32_FIND_DATAA data{};
    UniqueFind find(FindFirstFileA(pattern.c_str(), &data));
    if (!find) return std::nullopt;
    std::vector<FolderEntry> entries;
    // FindFirstFileA has already filled data with the first entry, so it is stored before
    // FindNextFileA overwrites it.
    do {
        // Sizes and times come as two 32-bit halves. The high half is widened before the shift,
        // since shifting a 32-bit value by 32 is undefined; high 1 and low 0 give 4294967296.
        entries.push_back(
            {data.cFileName, data.dwFileAttributes, (std::uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow,
             (std::uint64_t{data.ftLastWriteTime.dwHighDateTime} << 32) | data.ftLastWriteTime.dwLowDateTime});
    } while (FindNextFileA(find.get(), &data));
    return entries;
}

bool FileExists(const std::string& path) {
    DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool DirectoryExists(const std::string& path) {
    DWORD attributes = GetFileAttributesA(path.c_str());
    // INVALID_FILE_ATTRIBUTES has every bit set, the directory bit too, so without the first test
    // a missing path would count as a folder.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool CanCreateFile(const std::string& path) {
    // CREATE_NEW never touches a file that is there; the system deletes the new one
    // when the handle closes, even if this process ends first.
    UniqueFile file(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
    return static_cast<bool>(file);
}

bool CreateFolders(const std::string& path) {
    if (path.empty()) return false;
    if (DirectoryExists(path)) return true;
    // Parents are made first, by recursion. For "C:\a\b" the last slash follows "a", so "C:\a" is
    // handled first; there the slash follows ":", and the climb stops.
    const std::size_t slash = path.find_last_of("\\/");
    // A drive ("C:") or a share's name ends the climb.
    if (slash != std::string::npos && slash > 0 && path[slash - 1] != ':' && path[slash - 1] != '\\')
        CreateFolders(path.substr(0, slash));
    // The result is ignored because the check below decides: a folder that another process made in
    // the meantime still counts as success.
    CreateDirectoryA(path.c_str(), nullptr);
    return DirectoryExists(path);
}

std::wstring ShortPathOf(const std::wstring& path) {
    DWORD size = GetShortPathNameW(path.c_str(), nullptr, 0);
    // The path may change between the two calls; ask again until it fits.
    while (size != 0) {
        std::wstring shortPath(size, L'\0');
        const DWORD length = GetShortPathNameW(path.c_str(), shortPath.data(), size);
        if (length == 0) return std::wstring();
        // On success the length leaves out the terminating null and is below size; a buffer that
        // is too small yields the needed size with the null counted.
        if (length < size) {
            shortPath.resize(length);
            return shortPath;
        }
        size = length;
    }
    return std::wstring();
}

bool SamePath(std::wstring_view first, std::wstring_view second) {
    // CompareStringOrdinal takes int lengths, so longer views are called different rather than
    // cast to a wrong number. Separators are not unified: "a\b" and "a/b" differ.
    if (first.size() > INT_MAX || second.size() > INT_MAX) return false;
    return CompareStringOrdinal(first.data(), static_cast<int>(first.size()), second.data(),
                                static_cast<int>(second.size()), TRUE) == CSTR_EQUAL;
}

std::string UserAppDataFolder() {
    char folder[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathA(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, folder))) return std::string();
    return folder;
}

std::wstring LinkTargetOf(const std::wstring& path) {
    // Opening follows the links; the handle then knows the file's own path. No access
    // is asked for, so even a file locked against reading gives its path.
    UniqueFile file(CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    // A path that cannot be opened, such as one with no file yet, comes back unchanged, so a new
    // file can still be written there.
    if (!file) return path;
    std::wstring target(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetFinalPathNameByHandleW(file.get(), target.data(), static_cast<DWORD>(target.size()),
                                                       FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (length == 0) return path;
        if (length < target.size()) {
            target.resize(length);
            break;
        }
        // Here length is the needed size, null included. A path of 300 characters reports 301, the
        // buffer grows to 302, and the next round returns 300 and fits.
        target.resize(length + 1);
    }
    // The system gives the long form, "\\?\C:\..." or "\\?\UNC\server\...".
    if (target.starts_with(L"\\\\?\\UNC\\")) return L"\\\\" + target.substr(8);
    // Tested after the UNC form, which also begins with this prefix: "\\?\UNC\server\x" would
    // otherwise become "UNC\server\x".
    if (target.starts_with(L"\\\\?\\")) return target.substr(4);
    return target;
}

DWORD ReplaceFileWhole(const std::wstring& path, std::string_view bytes) {
    const std::wstring target = LinkTargetOf(path);
    // The process id alone is not enough: two Wine prefixes sharing one home (or one
    // folder) can each run a process of the same id, so a name is taken only when no
    // file has it yet.
    const std::wstring stem = target + L"." + std::to_wstring(GetCurrentProcessId()) + L"-";
    std::wstring temporary;
    UniqueFile file;
    // CREATE_NEW fails on a taken name, and the next number is tried. Any other error, or a taken
    // name at attempt 1000, returns at once, with no temporary file to remove.
    for (unsigned attempt = 0; !file; ++attempt) {
        temporary = stem + std::to_wstring(attempt) + L".tmp";
        file.reset(
            CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
        const DWORD code = file ? ERROR_SUCCESS : GetLastError();
        if (!file && ((code != ERROR_FILE_EXISTS && code != ERROR_ALREADY_EXISTS) || attempt >= 1000)) return code;
    }
    DWORD code = ERROR_SUCCESS;
    // Empty input skips the loop and leaves an empty file. Chunks of at most 16 MiB keep the count
    // within a DWORD: 40 MiB goes out as 16, 16 and 8.
    for (std::size_t done = 0; done < bytes.size() && code == ERROR_SUCCESS;) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 24));
        DWORD written = 0;
        if (!WriteFile(file.get(), bytes.data() + done, chunk, &written, nullptr))
            code = GetLastError();
        else if (written == 0)
            code = ERROR_DISK_FULL;
        done += written;
    }
    if (code == ERROR_SUCCESS && !FlushFileBuffers(file.get())) code = GetLastError();
    // The handle shares nothing, so it must be closed before the file can be moved or deleted.
    file.reset();
    if (code == ERROR_SUCCESS) {
        // Attributes are set before the move, so the new file never appears under the final name
        // without them.
        const DWORD attributes = GetFileAttributesW(target.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)))
            SetFileAttributesW(temporary.c_str(), attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
        if (!MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            code = GetLastError();
    }
    // The first error stays in code; failures of this cleanup do not replace it.
    if (code != ERROR_SUCCESS) {
        SetFileAttributesW(temporary.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(temporary.c_str());
    }
    return code;
}

namespace {
[[noreturn]] void RaiseCannotOpen(const std::string& path, DWORD code) {
    throw FileError(FormatMessageText("Cannot open file \"%s\". %s", {path, SystemErrorText(code)}));
}
}  // namespace

// file_ opens path_, not the parameter, which has been moved from by then. This relies on path_
// being declared before file_.
FileReader::FileReader(std::string path)
    : path_(std::move(path)),
      file_(CreateFileA(path_.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                        FILE_ATTRIBUTE_NORMAL, nullptr)) {
    if (!file_) RaiseCannotOpen(path_, GetLastError());
}

// Makes one ReadFile call of at most 16 MiB, so a result below size does not mean the end; callers
// repeat until 0.
std::size_t FileReader::Read(char* into, std::size_t size) {
    DWORD read = 0;
    DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 24));
    if (!ReadFile(file_.get(), into, chunk, &read, nullptr)) RaiseCannotOpen(path_, GetLastError());
    return read;
}

std::string ReadFileBytes(const std::string& path) {
    // Share modes as a reader that lets others read and write: only a file locked
    // against reading fails.
    UniqueFile file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) RaiseCannotOpen(path, GetLastError());
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.get(), &size)) RaiseCannotOpen(path, GetLastError());
    std::string bytes(static_cast<std::size_t>(size.QuadPart), '\0');
    std::size_t done = 0;
    while (done < bytes.size()) {
        DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 24));
        DWORD read = 0;
        if (!ReadFile(file.get(), bytes.data() + done, chunk, &read, nullptr)) RaiseCannotOpen(path, GetLastError());
        // The file became shorter after its size was taken; the resize below drops the unread
        // tail.
        if (read == 0) break;
        done += read;
    }
    bytes.resize(done);
    return bytes;
}

}  // namespace gw
