/*
 * Lists folders, tests paths and reads files through the ANSI Win32 calls. Listings and path tests
 * report failure in their return value, while reading raises an Error that carries the path and
 * the system's reason. A file can be taken in pieces, by repeated calls on an open reader, or
 * whole as one string.
 */
#include "platform/FileSystem.h"

#include "platform/Error.h"
#include "platform/UniqueHandle.h"

namespace gw {

std::optional<std::vector<FolderEntry>> ListFolder(const std::string& pattern) {
    WIN32_FIND_DATAA data{};
    UniqueFind find(FindFirstFileA(pattern.c_str(), &data));
    if (!find) return std::nullopt;
    std::vector<FolderEntry> entries;
    // FindFirstFileA has already filled data with the first match, so the body must run before
    // FindNextFileA overwrites it.
    do {
        entries.push_back({data.cFileName, data.dwFileAttributes});
    } while (FindNextFileA(find.get(), &data));
    return entries;
}

bool FileExists(const std::string& path) {
    DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool DirectoryExists(const std::string& path) {
    DWORD attributes = GetFileAttributesA(path.c_str());
    // INVALID_FILE_ATTRIBUTES has every bit set, the directory bit included, so without the first
    // test a missing path would count as a folder.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

namespace {
// Takes the error code as an argument so that it is read at the point of failure, before building
// the message can change it.
[[noreturn]] void RaiseCannotOpen(const std::string& path, DWORD code) {
    throw Error(FormatMessageText("Cannot open file \"%s\". %s", {path, SystemErrorText(code)}));
}
}  // namespace

FileReader::FileReader(std::string path)
    : path_(std::move(path)),
      file_(CreateFileA(path_.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                        FILE_ATTRIBUTE_NORMAL, nullptr)) {
    if (!file_) RaiseCannotOpen(path_, GetLastError());
}

// Returns at most 16,777,216 bytes per call, even when more are asked for, so a caller goes on
// until it gets 0, the end of the file.
std::size_t FileReader::Read(char* into, std::size_t size) {
    DWORD read = 0;
    DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 24));
    if (!ReadFile(file_.get(), into, chunk, &read, nullptr)) RaiseCannotOpen(path_, GetLastError());
    return read;
}

std::string ReadFileBytes(const std::string& path) {
    // Share modes as a reader that lets others read and write: only a file locked
    // against reading fails.
    UniqueFile file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) RaiseCannotOpen(path, GetLastError());
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.get(), &size)) RaiseCannotOpen(path, GetLastError());
    std::string bytes(static_cast<std::size_t>(size.QuadPart), '\0');
    std::size_t done = 0;
    while (done < bytes.size()) {
        // The cap keeps the count within a DWORD. A file of 40,000,000 bytes takes reads of
        // 16,777,216, 16,777,216 and 6,445,568 when each is filled.
        DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 24));
        DWORD read = 0;
        if (!ReadFile(file.get(), bytes.data() + done, chunk, &read, nullptr)) RaiseCannotOpen(path, GetLastError());
        // Others may shorten the file after its size was taken. A read of 0 then ends the loop,
        // which would otherwise never finish, and the resize below drops the unfilled tail.
        if (read == 0) break;
        done += read;
    }
    bytes.resize(done);
    return bytes;
}

}  // namespace gw
