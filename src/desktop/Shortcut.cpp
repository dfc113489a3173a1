#include "desktop/Shortcut.h"

#include <windows.h>

#include <cstring>

#include "desktop/LinuxShortcut.h"
#include "launch/GameCommand.h"
#include "system/Error.h"
#include "system/FileSystem.h"
#include "system/ShellLink.h"
#include "system/TextConversion.h"
#include "system/UnixFiles.h"
#include "text/TextOps.h"

namespace gw::desktop {

namespace {

bool Forbidden(unsigned char c) { return c < 32 || std::strchr("\\/:*?\"<>|", c) != nullptr; }

// The title's characters, the forbidden ones as blanks and without runs of blanks,
// up to `limit` bytes. A double-byte character is kept or cut as a whole, since its
// second byte may look like a backslash or a bar.
std::string Cleaned(const std::string& text, std::size_t limit = ShortcutNameLimit) {
    std::string name;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const std::size_t length = IsDBCSLeadByte(c) ? 2 : 1;
        if (i + length > text.size()) break;  // a lead byte without its second byte
        if (name.size() + length > limit) break;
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

namespace {

// What the question says of a shortcut in the way.
std::string ShortcutSentence(const std::string& path, const gw::ShellLink& link) {
    std::string what = link.Target;
    if (!link.Arguments.empty()) what += (what.empty() ? "" : " ") + link.Arguments;
    return "\"" + path + "\" starts something else (" + what + ").";
}

}  // namespace

std::string ModShortcutName(const catalogue::ModCatalogue& mods, const catalogue::Mod& mod) {
    const std::string name = ShortcutName(mod.Title, mod.Folder);
    bool twin = false;
    for (const catalogue::Mod& other : mods) {
        twin = &other != &mod && text::Upper(ShortcutName(other.Title, other.Folder)) == text::Upper(name);
        if (twin) break;
    }
    if (!twin) return name;
    const std::string suffix = "(" + mod.Folder + ")";
    // A folder too long to leave room for any of the name stands alone, cut.
    if (suffix.size() + 2 > ShortcutNameLimit) return Cleaned(suffix);
    const std::string cut = Cleaned(name, ShortcutNameLimit - suffix.size() - 1);
    return cut.empty() ? suffix : cut + " " + suffix;
}

std::vector<std::string> CreateModShortcut(const catalogue::ModCatalogue& mods, const catalogue::Mod& mod,
                                           const std::string& folder, const std::string& launcherExe,
                                           const ReplaceQuestion& replace,
                                           const std::optional<gw::UnixSide>& unixSide) {
    // A shortcut that could only fail to start the game is not made, of either kind.
    if (std::string problem = launch::ModFolderProblem(mod.Folder); !problem.empty()) throw gw::Error(problem);
    std::string path = folder;
    if (!path.empty() && path.back() != '\\') path += '\\';
    path += ModShortcutName(mods, mod) + ".lnk";
    const std::string arguments = ModArguments(mod.Folder);
    const bool windowsShortcut = !unixSide || !gw::IsUnixFolder(folder, unixSide->Desktop);
    // Another program's shortcut, or the player's own with their own arguments, is the
    // player's to give up. A folder in the way is left to the writing, which names it.
    std::string question;
    std::size_t filesInTheWay = 0;
    if (windowsShortcut && gw::FileExists(path)) {
        const gw::ShellLink old = gw::LoadShellLink(path).value_or(gw::ShellLink{});
        const bool ours = text::Upper(old.Target) == text::Upper(launcherExe) && old.Arguments == arguments;
        if (!ours) {
            question = ShortcutSentence(path, old);
            ++filesInTheWay;
        }
    }
    std::optional<LinuxShortcut> linuxShortcut;
    if (unixSide) {
        linuxShortcut = PlanLinuxShortcut(*unixSide, mods, mod, launcherExe);
        const std::vector<std::string> foreign = ForeignLinuxShortcuts(*linuxShortcut, launcherExe);
        if (!foreign.empty()) question += (question.empty() ? "" : " ") + InTheWaySentence(foreign);
        filesInTheWay += foreign.size();
    }
    if (filesInTheWay > 0 && !replace(question + (filesInTheWay == 1 ? " Replace it?" : " Replace them?"))) return {};
    std::vector<std::string> written;
    if (windowsShortcut) {
        const std::size_t slash = launcherExe.find_last_of('\\');
        gw::SaveShellLink(path,
                          {.Target = launcherExe,
                           .Arguments = arguments,
                           .WorkingFolder = slash == std::string::npos ? std::string() : launcherExe.substr(0, slash),
                           .IconPath = launcherExe,
                           .IconIndex = 0});
        written.push_back(path);
    }
    if (linuxShortcut) {
        WriteLinuxShortcut(*linuxShortcut);
        written.push_back(gw::EncodeText(gw::DecodeText(linuxShortcut->Paths.front(), CP_UTF8)));
    }
    return written;
}

std::string ShortcutCreatedText(const std::vector<std::string>& paths) {
    std::string named;
    for (std::size_t i = 0; i < paths.size(); ++i)
        named += (i == 0 ? "\"" : i + 1 == paths.size() ? " and \"" : ", \"") + paths[i] + "\"";
    return (paths.size() == 1 ? "Shortcut created: " : "Shortcuts created: ") + named + ".";
}

}  // namespace gw::desktop
