/*
 * Makes the launcher the Linux desktop's handler for join links, and undoes that, by keeping two
 * files in agreement. The line in mimeapps.list picks a desktop file by name; the desktop file
 * holds the command, the path of the launcher that owns it and the value the line had before.
 * Registering writes the desktop file and then the line, and unregistering goes the other way
 * round. ApplyLinuxLinkRegistration is the entry that asks before another program loses the links.
 */
#include "desktop/LinuxLinkRegistration.h"

#include <windows.h>

#include <optional>

#include "desktop/DesktopEntry.h"
#include "desktop/MimeApps.h"
#include "system/TextConversion.h"
#include "system/UnixFiles.h"

namespace gw::desktop {

namespace {

// Only the first name in the value counts: a list with another program ahead of ours is not ours.
// No value at all is not ours either.
bool NamesOurDesktopFile(const std::optional<std::string>& value) {
    return value && FirstDesktopFile(*value) == LinkDesktopFileName;
}

}  // namespace

std::string LinkDesktopFilePath(const gw::UnixSide& side) {
    return side.DataHome + "/applications/" + LinkDesktopFileName;
}

std::string MimeAppsPath(const gw::UnixSide& side) { return side.ConfigHome + "/mimeapps.list"; }

std::string LinkDesktopEntry(const gw::UnixSide& side, std::string_view exe, std::string_view replaced) {
    DesktopKeys keys = {
        {"Type", "Application"},
        {"Name", "Gatewright join link"},
        {"NoDisplay", "true"},
        {"MimeType", std::string(LinkMimeType) + ";"},
        {"Exec", ExecValue(WineCommand(side, exe), "%u")},
        {DesktopFileOwnerKey, std::string(exe)},
    };
    // Without a replaced value the key is left out, which UnregisterLinuxLinks reads back as empty
    // and takes as nothing to restore.
    if (!replaced.empty()) keys.emplace_back(LinkReplacedKey, std::string(replaced));
    return DesktopEntryText(keys);
}

std::string LinuxLinkRival(const gw::UnixSide& side) {
    // A missing mimeapps.list is read as empty text, so it yields no rival.
    const std::optional<std::string> value = DefaultApplication(
        gw::ReadUnixFile(MimeAppsPath(side)).value_or(std::string()), LinkMimeType);
    if (!value || NamesOurDesktopFile(value)) return {};
    return FirstDesktopFile(*value);
}

std::string LinuxTakeOverQuestion(std::string_view rival) {
    const std::string name = gw::EncodeText(gw::DecodeText(rival, CP_UTF8));
    return "bf2:// join links are opened by \"" + name + "\" on Linux now. Open them with Gatewright instead?";
}

bool LinuxLinksNameLauncher(const gw::UnixSide& side, std::string_view exe) {
    const std::optional<std::string> mimeApps = gw::ReadUnixFile(MimeAppsPath(side));
    if (!mimeApps || !NamesOurDesktopFile(DefaultApplication(*mimeApps, LinkMimeType))) return false;
    const std::optional<std::string> desktopFile = gw::ReadUnixFile(LinkDesktopFilePath(side));
    if (!desktopFile) return false;
    // The name in mimeapps.list is the same for every copy of the launcher, so only the owner key
    // tells which one the links start.
    const std::optional<std::string> owner = DesktopEntryValue(*desktopFile, DesktopFileOwnerKey);
    return owner && SameWindowsPath(*owner, exe);
}

void RegisterLinuxLinks(const gw::UnixSide& side, std::string_view exe) {
    const std::string mimeApps = gw::ReadUnixFile(MimeAppsPath(side)).value_or(std::string());
    const std::optional<std::string> now = DefaultApplication(mimeApps, LinkMimeType);
    // A value that is ours already carries on what the desktop file kept of the one
    // before it.
    std::string replaced;
    if (now && !NamesOurDesktopFile(now)) {
        // The whole value is kept, not just its first name: "a.desktop;b.desktop" is stored, and
        // later put back, with both.
        replaced = *now;
    } else if (now) {
        // This must be read before the write below replaces the file, which holds the only copy of
        // the earlier value. Otherwise registering twice would lose it.
        const std::optional<std::string> desktopFile = gw::ReadUnixFile(LinkDesktopFilePath(side));
        replaced = DesktopEntryValue(desktopFile.value_or(std::string()), LinkReplacedKey).value_or("");
    }
    // The desktop file first: the line never names a file that is not there.
    gw::WriteUnixFileAtomically(LinkDesktopFilePath(side), LinkDesktopEntry(side, exe, replaced));
    const std::string edited = WithDefaultApplication(mimeApps, LinkMimeType, LinkDesktopFileName);
    if (edited != mimeApps) gw::WriteUnixFileAtomically(MimeAppsPath(side), edited);
}

bool UnregisterLinuxLinks(const gw::UnixSide& side, std::string_view exe) {
    const std::optional<std::string> desktopFile = gw::ReadUnixFile(LinkDesktopFilePath(side));
    if (!desktopFile) return false;
    const std::optional<std::string> owner = DesktopEntryValue(*desktopFile, DesktopFileOwnerKey);
    // Ownership is settled before either file is touched, so another copy's registration stays
    // whole.
    if (!owner || !SameWindowsPath(*owner, exe)) return false;
    const std::string replaced = DesktopEntryValue(*desktopFile, LinkReplacedKey).value_or("");
    const std::optional<std::string> mimeApps = gw::ReadUnixFile(MimeAppsPath(side));
    // If the player has since chosen another program, the line is left alone and only the desktop
    // file goes.
    if (mimeApps && NamesOurDesktopFile(DefaultApplication(*mimeApps, LinkMimeType))) {
        const std::string edited = replaced.empty() ? WithoutDefaultApplication(*mimeApps, LinkMimeType)
                                                    : WithDefaultApplication(*mimeApps, LinkMimeType, replaced);
        gw::WriteUnixFileAtomically(MimeAppsPath(side), edited);
    }
    // The line first: it never names a file that is gone.
    gw::RemoveUnixFile(LinkDesktopFilePath(side));
    return true;
}

LinkChange ApplyLinuxLinkRegistration(const gw::UnixSide& side, bool wanted, std::string_view exe,
                                      const ConfirmTakeOver& confirm) {
    if (!wanted) return UnregisterLinuxLinks(side, exe) ? LinkChange::Unregistered : LinkChange::Unchanged;
    // A line that already names our desktop file gives no rival, even when another copy of the
    // launcher owns that file, so no question is asked then.
    const std::string rival = LinuxLinkRival(side);
    if (!rival.empty() && !confirm(LinuxTakeOverQuestion(rival))) return LinkChange::Declined;
    RegisterLinuxLinks(side, exe);
    return LinkChange::Registered;
}

}  // namespace gw::desktop
