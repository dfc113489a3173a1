/*
 * Builds the text and target paths of a mod's desktop entry, finds which targets already hold
 * something else, and writes them. PlanLinuxShortcut makes the plan that the other steps share:
 * ForeignLinuxShortcuts compares it with the files in place, and WriteLinuxShortcut writes it
 * without asking, so the check has to come first. The launcher's own path, stored under
 * DesktopFileOwnerKey, is what later lets a file be recognised as its own.
 */
#include "desktop/LinuxShortcut.h"

#include <windows.h>

#include <optional>

#include "desktop/DesktopEntry.h"
#include "desktop/Shortcut.h"
#include "system/Error.h"
#include "system/TextConversion.h"
#include "system/UnixFiles.h"

namespace gw::desktop {

namespace {

// The launcher's texts are in the ANSI code page; desktop files are UTF-8.
std::string Utf8(const std::string& ansi) { return gw::EncodeText(gw::DecodeText(ansi), CP_UTF8); }

}  // namespace

LinuxShortcut PlanLinuxShortcut(const gw::UnixSide& side, const catalogue::ModCatalogue& mods,
                                const catalogue::Mod& mod, const std::string& launcherExe) {
    const std::string exe = Utf8(launcherExe);
    const std::size_t slash = launcherExe.find_last_of('\\');
    const std::string workingFolder = slash == std::string::npos ? std::string() : launcherExe.substr(0, slash);
    std::vector<std::string> exec = WineCommand(side, exe);
    exec.insert(exec.end(), {"--mod", Utf8(mod.Folder)});
    DesktopKeys keys = {
        {"Type", "Application"},
        {"Name", Utf8(ModShortcutName(mods, mod))},
        {"Exec", ExecValue(exec)},
    };
    const std::string unixWorkingFolder = gw::UnixPathOf(gw::DecodeText(workingFolder));
    if (!unixWorkingFolder.empty()) keys.emplace_back("Path", unixWorkingFolder);
    keys.emplace_back("Categories", "Game;");
    keys.emplace_back(DesktopFileOwnerKey, exe);
    const std::string fileName = "gatewright-" + Utf8(mod.Folder) + ".desktop";
    // The desktop's path has to stay first, since WriteLinuxShortcut makes only the front one
    // executable.
    return {.Paths = {side.Desktop + "/" + fileName, side.DataHome + "/applications/" + fileName},
            .Text = DesktopEntryText(keys)};
}

std::vector<std::string> ForeignLinuxShortcuts(const LinuxShortcut& shortcut, const std::string& launcherExe) {
    // Read back out of the planned text, so that both sides of the comparison below have gone
    // through the same parser.
    const std::optional<std::string> exec = DesktopEntryValue(shortcut.Text, "Exec");
    std::vector<std::string> foreign;
    for (const std::string& path : shortcut.Paths) {
        std::optional<std::string> text;
        try {
            text = gw::ReadUnixFile(path);
        } catch (const gw::Error&) {
            foreign.push_back(path);
            continue;
        }
        // No text and no error means nothing is in the way at this path.
        if (!text) continue;
        const std::optional<std::string> owner = DesktopEntryValue(*text, DesktopFileOwnerKey);
        // Both must match: a file without the owner key is foreign even with the same Exec, and so
        // is the launcher's own file once its Exec was edited.
        const bool ours = owner && SameWindowsPath(*owner, Utf8(launcherExe)) &&
                          DesktopEntryValue(*text, "Exec") == exec;
        if (!ours) foreign.push_back(path);
    }
    return foreign;
}

std::string InTheWaySentence(const std::vector<std::string>& paths) {
    std::string sentence;
    for (const std::string& path : paths)
        sentence += (sentence.empty() ? "\"" : ", \"") + gw::EncodeText(gw::DecodeText(path, CP_UTF8)) + "\"";
    return sentence + (paths.size() == 1 ? " starts" : " start") + " something else.";
}

void WriteLinuxShortcut(const LinuxShortcut& shortcut) {
    for (const std::string& path : shortcut.Paths) gw::WriteUnixFileAtomically(path, shortcut.Text);
    if (!shortcut.Paths.empty()) gw::MakeUnixFileExecutable(shortcut.Paths.front());
}

}  // namespace gw::desktop
