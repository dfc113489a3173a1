#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace gw {

// True when the launcher runs under Wine, whose ntdll.dll exports wine_get_version.
// The function is looked up when asked, so Windows never loads anything for it.
[[nodiscard]] bool RunningUnderWine();

// Paths of the Unix side are kept as Wine gives them to Unix programs: UTF-8 bytes
// (the desktop files and mimeapps.list that hold them are UTF-8 as well).

// The Unix path of a Windows path, from Wine's wine_get_unix_file_name; empty when not
// under Wine or when Wine cannot map it. The file need not exist.
[[nodiscard]] std::string UnixPathOf(std::wstring_view windowsPath);

// The Windows path of a Unix path, from Wine's wine_get_dos_file_name; empty when not
// under Wine or when Wine cannot map it.
[[nodiscard]] std::wstring WindowsPathOf(std::string_view unixPath);

// The Windows path held by one of the folder variables Wine sets (WINECONFIGDIR,
// WINEHOMEDIR), which have the form "\??\Z:\home\player": what follows "\??\". Empty
// for any other form.
[[nodiscard]] std::wstring PathOfWineFolderVariable(std::wstring_view value);

// An XDG base folder: the variable's value when it is an absolute path (the XDG base
// directory rules ignore a relative one), else `home` + "/" + `fallback` (such as
// ".local/share"). A trailing slash of the value goes.
[[nodiscard]] std::string XdgBaseFolder(std::string_view value, std::string_view home, std::string_view fallback);

// The desktop folder named by XDG_DESKTOP_DIR in the text of a user-dirs.dirs file
// (lines XDG_DESKTOP_DIR="$HOME/Desktop", read as the shell reads them: backslash
// escapes inside the quotes, "$HOME" or "${HOME}" replaced by `home`, comments after
// "#"; the last line wins, and one naming a path neither absolute nor under $HOME is
// skipped), or "<home>/Desktop" when the file names none.
[[nodiscard]] std::string DesktopFolderFromUserDirs(std::string_view text, std::string_view home);

// The facts about the Unix side that the launcher's Linux files need, all Unix paths.
struct UnixSide {
    std::string Wine{};        // the Wine program that started us (WINELOADER)
    std::string Prefix{};      // the Wine prefix (WINECONFIGDIR)
    std::string Home{};        // the player's Unix home (WINEHOMEDIR; Wine passes no HOME)
    std::string DataHome{};    // XDG_DATA_HOME or ~/.local/share
    std::string ConfigHome{};  // XDG_CONFIG_HOME or ~/.config
    std::string Desktop{};     // the desktop folder of user-dirs.dirs, or ~/Desktop
    bool operator==(const UnixSide&) const = default;
};

// The Unix side when running under Wine and Wine tells the loader, the prefix and the
// home; nothing on Windows, or when one of them is missing.
[[nodiscard]] std::optional<UnixSide> FindUnixSide();

}  // namespace gw
