/*
 * Reads, writes and removes registry keys and values, in one set of ANSI functions and one of wide
 * ones. Reads ask for a value's size first and then fetch it, repeating while it has outgrown the
 * buffer. Missing keys and values are ordinary results for reads and removals, while a refused
 * write or removal raises Error. Most opened handles go to a UniqueRegKey at once, so that early
 * returns and throws close them too.
 */
#include "system/Registry.h"

#include <algorithm>
#include <vector>

#include "system/Error.h"
#include "system/TextConversion.h"

namespace gw {

RegistryKey::RegistryKey(HKEY root, const std::string& path) {
    // The path is relative to root, so one leading backslash is dropped.
    std::string subKey = path.starts_with('\\') ? path.substr(1) : path;
    HKEY key = nullptr;
    // On failure key_ stays empty, which is what IsOpen and ReadString test.
    if (RegOpenKeyExA(root, subKey.c_str(), 0, KEY_READ | KEY_WOW64_32KEY, &key) == ERROR_SUCCESS) key_.reset(key);
}

std::string RegistryKey::ReadString(const std::string& name) const {
    if (!key_) return {};
    DWORD type = REG_NONE;
    DWORD size = 0;
    // Without a data buffer the call reports only the type and the size in bytes.
    if (RegQueryValueExA(key_.get(), name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return {};
    if (type != REG_SZ && type != REG_EXPAND_SZ) throw Error(FormatMessageText("Invalid data type for '%s'", {name}));
    // The value may grow between the two calls; ask again until it fits.
    std::vector<char> data;
    LSTATUS status = ERROR_MORE_DATA;
    while (status == ERROR_MORE_DATA) {
        // The spare byte keeps the buffer from being empty: a null data pointer would turn the
        // call into another size query. A stored "abc" with its NUL has size 4 and gets 5 bytes.
        // When the value has grown, the call puts the size now needed in size for the next round.
        data.assign(size + 1, '\0');
        size = static_cast<DWORD>(data.size());
        status = RegQueryValueExA(key_.get(), name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data.data()),
                                  &size);
    }
    if (status != ERROR_SUCCESS) return {};
    // Checked again because the value may have been replaced by one of another type since the
    // first call.
    if (type != REG_SZ && type != REG_EXPAND_SZ) throw Error(FormatMessageText("Invalid data type for '%s'", {name}));
    std::string text(data.data(), std::min<std::size_t>(size, data.size()));
    // A stored string may hold a NUL before its end, or lack the closing one.
    return text.substr(0, text.find('\0'));
}

// Unlike RegistryKey::ReadString, this tells a missing value (none) from an empty string, and a
// value of another type gives none instead of raising an error.
std::optional<std::string> ReadRegistryText(HKEY root, const std::string& path, const std::string& name) {
    HKEY opened = nullptr;
    if (RegOpenKeyExA(root, path.c_str(), 0, KEY_QUERY_VALUE, &opened) != ERROR_SUCCESS) return std::nullopt;
    UniqueRegKey key(opened);
    DWORD type = REG_NONE;
    DWORD size = 0;
    if (RegQueryValueExA(key.get(), name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return std::nullopt;
    if (type != REG_SZ && type != REG_EXPAND_SZ) return std::nullopt;
    std::vector<char> data;
    LSTATUS status = ERROR_MORE_DATA;
    while (status == ERROR_MORE_DATA) {
        data.assign(size + 1, '\0');
        size = static_cast<DWORD>(data.size());
        status = RegQueryValueExA(key.get(), name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size);
    }
    // The type is that of the last call, so it is tested together with the status.
    if (status != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return std::nullopt;
    std::string text(data.data(), std::min<std::size_t>(size, data.size()));
    return text.substr(0, text.find('\0'));
}

void WriteRegistryText(HKEY root, const std::string& path, const std::string& name, const std::string& text) {
    HKEY created = nullptr;
    // Opens the key when it exists already. The registry functions return their error code, so the
    // message is made from status and not from GetLastError.
    LSTATUS status = RegCreateKeyExA(root, path.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &created, nullptr);
    if (status != ERROR_SUCCESS)
        throw Error(FormatMessageText("The registry key \"%s\" cannot be written: %s",
                                      {path, SystemErrorText(static_cast<DWORD>(status))}));
    UniqueRegKey key(created);
    // The size counts the closing NUL, as the registry expects for REG_SZ: "abc" is stored with 4
    // bytes.
    status = RegSetValueExA(key.get(), name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                            static_cast<DWORD>(text.size() + 1));
    if (status != ERROR_SUCCESS)
        throw Error(FormatMessageText("The registry key \"%s\" cannot be written: %s",
                                      {path, SystemErrorText(static_cast<DWORD>(status))}));
}

void DeleteRegistryTree(HKEY root, const std::string& path) {
    LSTATUS status = RegDeleteTreeA(root, path.c_str());
    // A missing key goes on to the second call too, which then reports it missing again and ends
    // in the plain return. Any other failure, of either call, reaches the throw with its own
    // status.
    if (status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND) {
        // RegDeleteTree empties the key; the key itself may remain on some systems.
        status = RegDeleteKeyA(root, path.c_str());
        if (status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND) return;
    }
    throw Error(FormatMessageText("The registry key \"%s\" cannot be removed: %s",
                                  {path, SystemErrorText(static_cast<DWORD>(status))}));
}

namespace {

// The message needs two "%s", first for the path and then for the system's reason. The error is
// returned, not thrown, so the throw stays visible at the caller.
Error KeyError(const char* message, const std::wstring& path, LSTATUS status) {
    return Error(FormatMessageText(message, {EncodeText(path), SystemErrorText(static_cast<DWORD>(status))}));
}

}  // namespace

RegistryValue RegistryString(const std::wstring& text) {
    const auto* bytes = reinterpret_cast<const BYTE*>(text.c_str());
    // Sizes are in bytes with the NUL included: "ab" gives (2 + 1) * 2 = 6 bytes.
    return {REG_SZ, std::vector<BYTE>(bytes, bytes + (text.size() + 1) * sizeof(wchar_t))};
}

std::optional<std::wstring> RegistryValueText(const RegistryValue& value) {
    if (value.Type != REG_SZ && value.Type != REG_EXPAND_SZ) return std::nullopt;
    // The division drops an odd last byte: 7 bytes give 3 units, and 6 bytes are copied. The bytes
    // are copied into a wstring because a byte vector promises no alignment for wchar_t.
    std::wstring text(value.Data.size() / sizeof(wchar_t), L'\0');
    std::copy_n(value.Data.begin(), text.size() * sizeof(wchar_t), reinterpret_cast<BYTE*>(text.data()));
    // A stored string may hold a NUL before its end, or lack the closing one.
    return text.substr(0, text.find(L'\0'));
}

bool RegistryKeyExists(HKEY root, const std::wstring& path, REGSAM view) {
    HKEY opened = nullptr;
    if (RegOpenKeyExW(root, path.c_str(), 0, KEY_QUERY_VALUE | view, &opened) != ERROR_SUCCESS) return false;
    RegCloseKey(opened);
    return true;
}

std::optional<RegistryValue> ReadRegistryValue(HKEY root, const std::wstring& path, const std::wstring& name,
                                               REGSAM view) {
    HKEY opened = nullptr;
    if (RegOpenKeyExW(root, path.c_str(), 0, KEY_QUERY_VALUE | view, &opened) != ERROR_SUCCESS) return std::nullopt;
    UniqueRegKey key(opened);
    RegistryValue value;
    DWORD size = 0;
    if (RegQueryValueExW(key.get(), name.c_str(), nullptr, &value.Type, nullptr, &size) != ERROR_SUCCESS)
        return std::nullopt;
    // The value may grow between the two calls; ask again until it fits.
    LSTATUS status = ERROR_MORE_DATA;
    while (status == ERROR_MORE_DATA) {
        // No spare byte here, as the value must come back with exactly its stored bytes. Each
        // round fills Type as well, so type and data belong to the same call.
        value.Data.assign(size, 0);
        status = RegQueryValueExW(key.get(), name.c_str(), nullptr, &value.Type, value.Data.data(), &size);
    }
    if (status != ERROR_SUCCESS) return std::nullopt;
    // The value may also have shrunk since its size was asked; the surplus zeros are cut off.
    value.Data.resize(std::min<std::size_t>(size, value.Data.size()));
    return value;
}

void WriteRegistryValue(HKEY root, const std::wstring& path, const std::wstring& name, const RegistryValue& value) {
    HKEY created = nullptr;
    LSTATUS status = RegCreateKeyExW(root, path.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &created, nullptr);
    if (status != ERROR_SUCCESS) throw KeyError("The registry key \"%s\" cannot be written: %s", path, status);
    UniqueRegKey key(created);
    // Data goes out as it is, so a string value must already hold its closing NUL, as
    // RegistryString provides.
    status = RegSetValueExW(key.get(), name.c_str(), 0, value.Type, value.Data.data(),
                            static_cast<DWORD>(value.Data.size()));
    if (status != ERROR_SUCCESS) throw KeyError("The registry key \"%s\" cannot be written: %s", path, status);
}

void DeleteRegistryValue(HKEY root, const std::wstring& path, const std::wstring& name) {
    HKEY opened = nullptr;
    LSTATUS status = RegOpenKeyExW(root, path.c_str(), 0, KEY_SET_VALUE, &opened);
    // Without the key there is no value to remove; the test after RegDeleteValueW covers a key
    // that lacks only the value.
    if (status == ERROR_FILE_NOT_FOUND) return;
    if (status != ERROR_SUCCESS) throw KeyError("The registry key \"%s\" cannot be written: %s", path, status);
    UniqueRegKey key(opened);
    status = RegDeleteValueW(key.get(), name.c_str());
    if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND)
        throw KeyError("The registry key \"%s\" cannot be written: %s", path, status);
}

void DeleteEmptyRegistryKey(HKEY root, const std::wstring& path) {
    HKEY opened = nullptr;
    LSTATUS status = RegOpenKeyExW(root, path.c_str(), 0, KEY_QUERY_VALUE, &opened);
    if (status == ERROR_FILE_NOT_FOUND) return;
    if (status != ERROR_SUCCESS) throw KeyError("The registry key \"%s\" cannot be removed: %s", path, status);
    UniqueRegKey key(opened);
    DWORD subKeys = 0;
    DWORD values = 0;
    status = RegQueryInfoKeyW(key.get(), nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, &values, nullptr,
                              nullptr, nullptr, nullptr);
    if (status != ERROR_SUCCESS) throw KeyError("The registry key \"%s\" cannot be removed: %s", path, status);
    // RegDeleteKeyW refuses a key with subkeys but would delete one that still holds values, so
    // both counts must be zero.
    if (subKeys != 0 || values != 0) return;
    // Closed before the removal, since a deleted key lingers until its last open handle is closed.
    key.reset();
    status = RegDeleteKeyW(root, path.c_str());
    // A key that someone else removed in the meantime counts as done.
    if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND)
        throw KeyError("The registry key \"%s\" cannot be removed: %s", path, status);
}

}  // namespace gw
