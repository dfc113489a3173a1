/*
 * Reads the four-part version from a program's version resource and writes such a version as
 * dotted text.
 */
#include "system/FileVersion.h"

#include <windows.h>

#include <vector>

namespace gw {

std::string FileVersionText(const FileVersion& version) {
    return std::to_string(version.Major) + "." + std::to_string(version.Minor) + "." + std::to_string(version.Build) +
           "." + std::to_string(version.Revision);
}

std::optional<FileVersion> FileVersionOf(const std::string& path) {
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeA(path.c_str(), &ignored);
    if (size == 0) return std::nullopt;
    std::vector<char> data(size);
    if (!GetFileVersionInfoA(path.c_str(), 0, size, data.data())) return std::nullopt;
    // VerQueryValueA points this into data, so the numbers are copied out before data is
    // destroyed.
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    if (!VerQueryValueA(data.data(), "\\", reinterpret_cast<void**>(&fixed), &length) || fixed == nullptr ||
        length < sizeof(VS_FIXEDFILEINFO) || fixed->dwSignature != VS_FFI_SIGNATURE)
        return std::nullopt;
    // Each 32-bit value packs two numbers, the high word first: 0x00010005 in dwFileVersionMS
    // gives Major 1 and Minor 5.
    return FileVersion{HIWORD(fixed->dwFileVersionMS), LOWORD(fixed->dwFileVersionMS), HIWORD(fixed->dwFileVersionLS),
                       LOWORD(fixed->dwFileVersionLS)};
}

}  // namespace gw
