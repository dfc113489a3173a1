#include "system/InstanceClaim.h"

#include <cstdint>
#include <cstdio>
#include <vector>

#include "system/Error.h"

namespace gw {

InstanceClaim::InstanceClaim(const std::string& name) {
    const std::string full = "Local\\" + name;
    mutex_.reset(CreateMutexA(nullptr, FALSE, full.c_str()));
    // Read at once: the next call may change it.
    const DWORD error = GetLastError();
    if (!mutex_) throw Error(SystemErrorText(error));
    first_ = error != ERROR_ALREADY_EXISTS;
}

std::string InstanceNameOf(std::wstring_view exePath) {
    std::wstring path(exePath);
    // The long form of the path, as a start by its short form would otherwise differ.
    if (const DWORD size = GetLongPathNameW(path.c_str(), nullptr, 0); size > 0) {
        std::vector<wchar_t> full(size);
        if (const DWORD length = GetLongPathNameW(path.c_str(), full.data(), size); length > 0 && length < size)
            path.assign(full.data(), length);
    }
    // Letter case aside, as the file system compares names.
    if (!path.empty()) CharUpperBuffW(path.data(), static_cast<DWORD>(path.size()));
    // FNV-1a over the UTF-16 units: a name of fixed length, whatever the path's.
    std::uint64_t hash = 14695981039346656037ull;
    for (const wchar_t unit : path) {
        hash ^= static_cast<std::uint16_t>(unit);
        hash *= 1099511628211ull;
    }
    char text[17] = {};
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return std::string("Pellworth.Gatewright.") + text;
}

}  // namespace gw
