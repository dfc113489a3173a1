#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "system/UniqueHandle.h"

namespace gw {

// One entry of a folder's listing, as the listing gives it: no file is opened for it.
struct FolderEntry {
    std::string Name;
    DWORD Attributes = 0;
    std::uint64_t Size = 0;
    std::uint64_t LastWrite = 0;  // the last-write time as a FILETIME's 100 ns units
    [[nodiscard]] bool IsFolder() const noexcept { return (Attributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }
    bool operator==(const FolderEntry&) const = default;
};

// Every entry matching `pattern` (such as "C:\Games\mods\*.*"), in the order the
// system returns them, "." and ".." included. Nothing when the listing cannot start
// (folder missing, not a folder, not readable); GetLastError then tells why.
std::optional<std::vector<FolderEntry>> ListFolder(const std::string& pattern);

// True for an existing file; a folder of that name does not count.
bool FileExists(const std::string& path);

// True for an existing folder.
bool DirectoryExists(const std::string& path);

// True when a new file could be made at `path`: one is created there and removed
// again at once. Nothing is created when something already stands at the path.
bool CanCreateFile(const std::string& path);

// Makes `path` and every missing folder above it; false when one cannot be made.
bool CreateFolders(const std::string& path);

// The short (8.3) form of an existing path, as the system gives it; empty when the
// system gives none. A name that has no short form of its own comes back as it is.
std::wstring ShortPathOf(const std::wstring& path);

// True when two paths name the same file as the file system compares names: letter
// for letter, without regard to case, in wide characters.
bool SamePath(std::wstring_view first, std::wstring_view second);

// The player's own application data folder (%APPDATA%, "...\AppData\Roaming"); empty
// when the system cannot tell it.
std::string UserAppDataFolder();

// The whole file as bytes. Raises a FileError, "Cannot open file "%s". %s" with the
// path and the system's reason, when it cannot be opened or read (a folder, a locked file, ...).
std::string ReadFileBytes(const std::string& path);

// The path of the file that `path` leads to: the target of a link (the last of a chain
// of links), else `path` itself, also when there is no file there. Writing there keeps
// the link a link.
std::wstring LinkTargetOf(const std::wstring& path);

// Replaces the file at `path` (or at the target of a link there, LinkTargetOf) with
// `bytes` in one step: they go to a new file in the same folder under a name no other
// file has (two processes, or two programs of the same process id, never share one),
// which is flushed to the disk and then moved over the old file, keeping its hidden and
// system attributes. A reader sees the old file or the new one, never a part of either;
// when anything fails (a full disk, a folder or a locked file at the path, a missing
// folder) the new file goes again and the old one stays as it was. Gives 0 when done,
// else the system's error code.
[[nodiscard]] DWORD ReplaceFileWhole(const std::wstring& path, std::string_view bytes);

// A file read from start to end a part at a time, for files too large to be worth
// holding whole. Opening and reading fail with the error of ReadFileBytes.
class FileReader {
public:
    explicit FileReader(std::string path);
    // Up to `size` bytes into `into`; 0 at the end of the file.
    std::size_t Read(char* into, std::size_t size);

private:
    std::string path_;
    UniqueFile file_;
};

}  // namespace gw
