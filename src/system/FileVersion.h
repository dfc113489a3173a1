#pragma once

#include <optional>
#include <string>

namespace gw {

// The four numbers of a program's file version, as its version resource gives them
// (1.5.3153.0).
struct FileVersion {
    unsigned Major = 0;
    unsigned Minor = 0;
    unsigned Build = 0;
    unsigned Revision = 0;

    bool operator==(const FileVersion&) const = default;
};

// "1.5.3153.0".
std::string FileVersionText(const FileVersion& version);

// The file version of the program at `path`; none when it has no version resource or
// cannot be read.
std::optional<FileVersion> FileVersionOf(const std::string& path);

}  // namespace gw
