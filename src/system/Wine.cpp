/*
 * Finds where the Unix side of a Wine session keeps its folders and maps paths between the two
 * sides. FindUnixSide drives the rest: it reads Wine's variables, strips the folder variables to
 * Windows paths, has Wine map those to Unix ones, then derives the XDG folders from the home and
 * the desktop from user-dirs.dirs. The path functions report failure as an empty string, which
 * FindUnixSide turns into no result when the prefix or the home is concerned.
 */
#include "system/Wine.h"

#include <windows.h>

#include "system/Error.h"
#include "system/TextConversion.h"
#include "system/UnixFiles.h"

namespace gw {

namespace {

using UnixFileNameOf = char*(CDECL*)(LPCWSTR);
using DosFileNameOf = WCHAR*(CDECL*)(LPCSTR);

// A function of Wine's own, found when asked; null on Windows.
void* WineFunction(const char* module, const char* name) {
    // GetModuleHandleA finds only a module already in the process and takes no reference to it, so
    // there is nothing to free afterwards.
    HMODULE handle = GetModuleHandleA(module);
    return handle == nullptr ? nullptr : reinterpret_cast<void*>(GetProcAddress(handle, name));
}

// An environment variable as UTF-16; nothing when it is not set.
std::optional<std::wstring> EnvironmentValue(const wchar_t* name) {
    std::wstring value(256, L'\0');
    for (;;) {
        const DWORD length = GetEnvironmentVariableW(name, value.data(), static_cast<DWORD>(value.size()));
        // Zero can stand for a missing variable or for an empty value; only the last error marks
        // it as missing.
        if (length == 0) {
            if (GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
            return std::wstring();
        }
        // The length leaves out the closing NUL when the value fitted, but counts it when the
        // buffer was too small. A value of 300 characters first gives 301, the buffer grows to
        // that, and the next call gives 300, which fits. A loop also copes with a value that grows
        // between two calls.
        if (length < value.size()) {
            value.resize(length);
            return value;
        }
        value.resize(length);
    }
}

std::string Utf8(const std::wstring& text) { return EncodeText(text, CP_UTF8); }

// The Unix path of one of Wine's folder variables; empty when it is missing or of
// another form.
std::string UnixFolderOfVariable(const wchar_t* name) {
    const std::wstring windowsPath = PathOfWineFolderVariable(EnvironmentValue(name).value_or(std::wstring()));
    return windowsPath.empty() ? std::string() : UnixPathOf(windowsPath);
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// A value of user-dirs.dirs as the shell reads a double-quoted word: a backslash
// takes the next character as it is, and the value ends at the closing quote.
// Nothing when the value is not quoted (xdg-user-dirs writes every one quoted).
std::optional<std::string> QuotedValue(std::string_view text) {
    if (text.empty() || text.front() != '"') return std::nullopt;
    std::string value;
    for (std::size_t i = 1; i < text.size(); ++i) {
        if (text[i] == '"') return value;
        // Stepping over the backslash keeps an escaped quote from ending the value: "a\"b" gives
        // a"b.
        if (text[i] == '\\' && i + 1 < text.size()) ++i;
        value += text[i];
    }
    return std::nullopt;
}

}  // namespace

bool RunningUnderWine() { return WineFunction("ntdll.dll", "wine_get_version") != nullptr; }

std::string UnixPathOf(std::wstring_view windowsPath) {
    const auto unixFileNameOf = reinterpret_cast<UnixFileNameOf>(
        WineFunction("kernel32.dll", "wine_get_unix_file_name"));
    if (unixFileNameOf == nullptr || windowsPath.empty()) return {};
    // A view need not end in a NUL, which Wine's function relies on, so it gets a copy that does.
    const std::wstring terminated(windowsPath);
    char* path = unixFileNameOf(terminated.c_str());
    if (path == nullptr) return {};
    std::string result(path);
    // Wine allocates the path on the process heap and leaves the caller to free it.
    HeapFree(GetProcessHeap(), 0, path);
    return result;
}

std::wstring WindowsPathOf(std::string_view unixPath) {
    const auto dosFileNameOf = reinterpret_cast<DosFileNameOf>(WineFunction("kernel32.dll", "wine_get_dos_file_name"));
    if (dosFileNameOf == nullptr || unixPath.empty()) return {};
    const std::string terminated(unixPath);
    WCHAR* path = dosFileNameOf(terminated.c_str());
    if (path == nullptr) return {};
    std::wstring result(path);
    HeapFree(GetProcessHeap(), 0, path);
    return result;
}

std::wstring PathOfWineFolderVariable(std::wstring_view value) {
    constexpr std::wstring_view kNtPrefix = L"\\??\\";
    if (!value.starts_with(kNtPrefix) || value.size() == kNtPrefix.size()) return {};
    return std::wstring(value.substr(kNtPrefix.size()));
}

std::string XdgBaseFolder(std::string_view value, std::string_view home, std::string_view fallback) {
    std::string folder;
    if (value.starts_with('/')) {
        folder = value;
    } else {
        folder = home;
        // A home of "/" already ends in a slash, so the result is "/.config" and not "//.config".
        // The trimming below stops at one character, which keeps the root itself as "/".
        if (!folder.ends_with('/')) folder += '/';
        folder += fallback;
    }
    while (folder.size() > 1 && folder.ends_with('/')) folder.pop_back();
    return folder;
}

std::string DesktopFolderFromUserDirs(std::string_view text, std::string_view home) {
    std::string desktop;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // The last line may lack a line end: it is then taken whole and the rest becomes empty,
        // which ends the loop.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (line.ends_with('\r')) line.remove_suffix(1);
        while (!line.empty() && IsBlank(line.front())) line.remove_prefix(1);
        constexpr std::string_view kKey = "XDG_DESKTOP_DIR=";
        if (!line.starts_with(kKey)) continue;
        const std::optional<std::string> value = QuotedValue(line.substr(kKey.size()));
        if (!value) continue;
        // The last assignment wins, as when the shell reads the file.
        for (const std::string_view variable : {std::string_view("$HOME"), std::string_view("${HOME}")}) {
            // Asking for the slash keeps out longer names such as $HOMES. With a home of
            // /home/player, "$HOME/Desktop" becomes /home/player/Desktop. A relative value of
            // another form leaves the folder found so far.
            if (*value == variable || value->starts_with(std::string(variable) + "/")) {
                desktop = std::string(home) + value->substr(variable.size());
                break;
            }
        }
        if (value->starts_with('/')) desktop = *value;
    }
    if (desktop.empty()) desktop = XdgBaseFolder({}, home, "Desktop");
    while (desktop.size() > 1 && desktop.ends_with('/')) desktop.pop_back();
    return desktop;
}

std::optional<UnixSide> FindUnixSide() {
    if (!RunningUnderWine()) return std::nullopt;
    UnixSide side;
    side.Wine = Utf8(EnvironmentValue(L"WINELOADER").value_or(std::wstring()));
    side.Prefix = UnixFolderOfVariable(L"WINECONFIGDIR");
    side.Home = UnixFolderOfVariable(L"WINEHOMEDIR");
    // The loader is taken as a Unix path without mapping, so its leading slash is checked here.
    // The folders below are built on Home, which must not be empty by then.
    if (!side.Wine.starts_with('/') || side.Prefix.empty() || side.Home.empty()) return std::nullopt;
    side.DataHome = XdgBaseFolder(Utf8(EnvironmentValue(L"XDG_DATA_HOME").value_or(std::wstring())), side.Home,
                                  ".local/share");
    side.ConfigHome = XdgBaseFolder(Utf8(EnvironmentValue(L"XDG_CONFIG_HOME").value_or(std::wstring())), side.Home,
                                    ".config");
    std::string userDirs;
    try {
        // ConfigHome has to be settled first, since the file is looked for there.
        userDirs = ReadUnixFile(side.ConfigHome + "/user-dirs.dirs").value_or(std::string());
    } catch (const Error&) {
        // An unreadable file names no folder: the desktop is the default one.
    }
    side.Desktop = DesktopFolderFromUserDirs(userDirs, side.Home);
    return side;
}

}  // namespace gw
