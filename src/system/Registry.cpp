#include "system/Registry.h"

#include <algorithm>
#include <vector>

#include "system/Error.h"

namespace gw {

RegistryKey::RegistryKey(HKEY root, const std::string& path) {
    std::string subKey = path.starts_with('\\') ? path.substr(1) : path;
    HKEY key = nullptr;
    if (RegOpenKeyExA(root, subKey.c_str(), 0, KEY_READ | KEY_WOW64_32KEY, &key) == ERROR_SUCCESS) key_.reset(key);
}

std::string RegistryKey::ReadString(const std::string& name) const {
    if (!key_) return {};
    DWORD type = REG_NONE;
    DWORD size = 0;
    if (RegQueryValueExA(key_.get(), name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return {};
    if (type != REG_SZ && type != REG_EXPAND_SZ) throw Error(FormatMessageText("Invalid data type for '%s'", {name}));
    // The value may grow between the two calls; ask again until it fits.
    std::vector<char> data;
    LSTATUS status = ERROR_MORE_DATA;
    while (status == ERROR_MORE_DATA) {
        data.assign(size + 1, '\0');
        size = static_cast<DWORD>(data.size());
        status = RegQueryValueExA(key_.get(), name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data.data()),
                                  &size);
    }
    if (status != ERROR_SUCCESS) return {};
    if (type != REG_SZ && type != REG_EXPAND_SZ) throw Error(FormatMessageText("Invalid data type for '%s'", {name}));
    std::string text(data.data(), std::min<std::size_t>(size, data.size()));
    // A stored string may hold a NUL before its end, or lack the closing one.
    return text.substr(0, text.find('\0'));
}

}  // namespace gw
