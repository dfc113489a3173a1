#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace gw {

struct FolderEntry {
    std::string Name;
    DWORD Attributes = 0;
    [[nodiscard]] bool IsFolder() const noexcept { return (Attributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }
};

// Every entry matching `pattern` (such as "C:\Games\mods\*.*"), in the order the
// system returns them, "." and ".." included. Nothing when the listing cannot start
// (folder missing, not a folder, not readable); GetLastError then tells why.
std::optional<std::vector<FolderEntry>> ListFolder(const std::string& pattern);

// True for an existing file; a folder of that name does not count.
bool FileExists(const std::string& path);

// True for an existing folder.
bool DirectoryExists(const std::string& path);

// The whole file as bytes. Raises "Cannot open file "%s". %s" with the path and the
// system's reason when it cannot be opened or read (a folder, a locked file, ...).
std::string ReadFileBytes(const std::string& path);

}  // namespace gw
