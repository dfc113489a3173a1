#include "launch/Shortcut.h"

#include <windows.h>

#include <cstring>

#include "system/ShellLink.h"

namespace launch {

namespace {

bool Forbidden(unsigned char c) { return c < 32 || std::strchr("\\/:*?\"<>|", c) != nullptr; }

// The title's characters, the forbidden ones as blanks and without runs of blanks,
// up to the limit. A double-byte character is kept or cut as a whole, since its
// second byte may look like a backslash or a bar.
std::string Cleaned(const std::string& text) {
    std::string name;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const std::size_t length = IsDBCSLeadByte(c) ? 2 : 1;
        if (i + length > text.size()) break;  // a lead byte without its second byte
        if (name.size() + length > ShortcutNameLimit) break;
        if (length == 2) {
            name.append(text, i, 2);
        } else if (Forbidden(c) || c == ' ') {
            if (!name.empty() && name.back() != ' ') name += ' ';
        } else {
            name += static_cast<char>(c);
        }
        i += length;
    }
    // Windows drops blanks and dots at the end of a file name.
    while (!name.empty() && (name.back() == ' ' || name.back() == '.')) name.pop_back();
    return name;
}

// An underscore after a device name at the start, as "CON" or "con.txt" name the
// device whatever the extension.
std::string OutOfReservedNames(std::string name) {
    const std::size_t dot = name.find('.');
    std::size_t end = dot == std::string::npos ? name.size() : dot;
    while (end > 0 && name[end - 1] == ' ') --end;
    std::string base = name.substr(0, end);
    for (char& c : base) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    bool reserved = base == "CON" || base == "PRN" || base == "AUX" || base == "NUL";
    if (base.size() == 4 && (base.starts_with("COM") || base.starts_with("LPT")) && base[3] >= '1' && base[3] <= '9')
        reserved = true;
    if (reserved) name.insert(end, "_");
    return name;
}

}  // namespace

std::string ShortcutName(const std::string& title, const std::string& folder) {
    std::string name = Cleaned(title);
    if (name.empty()) name = Cleaned(folder);
    if (name.empty()) name = "Mod";
    return OutOfReservedNames(name);
}

std::string ModArguments(const std::string& folder) {
    const bool blank = folder.find_first_of(" \t") != std::string::npos;
    return "--mod " + (blank ? "\"" + folder + "\"" : folder);
}

std::string CreateModShortcut(const CMod& mod, const std::string& folder, const std::string& launcherExe) {
    std::string path = folder;
    if (!path.empty() && path.back() != '\\') path += '\\';
    path += ShortcutName(mod.Title, mod.Folder) + ".lnk";
    const std::size_t slash = launcherExe.find_last_of('\\');
    gw::SaveShellLink(path, {.Target = launcherExe,
                             .Arguments = ModArguments(mod.Folder),
                             .WorkingFolder = slash == std::string::npos ? std::string() : launcherExe.substr(0, slash),
                             .IconPath = launcherExe,
                             .IconIndex = 0});
    return path;
}

}  // namespace launch
