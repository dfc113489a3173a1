/*
 * Keeps the launcher's login entry in step with a wanted state, in a single read, compare and act
 * pass. ApplyLinuxAutostart reads the file once, tells from its owner key whether this launcher
 * wrote it, and then leaves, removes or writes it. Nothing is remembered between calls: the file
 * is the only state, and the same path and entry builders serve both the check and the write.
 */
#include "desktop/LinuxAutostart.h"

#include <windows.h>

#include <optional>
#include <vector>

#include "desktop/DesktopEntry.h"
#include "system/TextConversion.h"
#include "system/UnixFiles.h"

namespace gw::desktop {

namespace {

bool WrittenBy(const std::optional<std::string>& text, std::string_view exe) {
    // A missing file, one without an owner key and one naming another path all count as not ours.
    if (!text) return false;
    const std::optional<std::string> owner = DesktopEntryValue(*text, DesktopFileOwnerKey);
    return owner && SameWindowsPath(*owner, exe);
}

}  // namespace

std::string AutostartDesktopFilePath(const gw::UnixSide& side) {
    return side.ConfigHome + "/autostart/" + AutostartDesktopFileName;
}

std::string AutostartDesktopEntry(const gw::UnixSide& side, std::string_view exe) {
    std::vector<std::string> exec = WineCommand(side, exe);
    exec.emplace_back(TrayArgument);
    return DesktopEntryText({
        {"Type", "Application"},
        {"Name", "Gatewright"},
        {"Comment", "Tells you when friends play"},
        {"Exec", ExecValue(exec)},
        {"Terminal", "false"},
        {DesktopFileOwnerKey, std::string(exe)},
    });
}

bool LinuxAutostartNamesLauncher(const gw::UnixSide& side, std::string_view exe) {
    return WrittenBy(gw::ReadUnixFile(AutostartDesktopFilePath(side)), exe);
}

std::string LinuxAutostartTakeOverQuestion(std::string_view path) {
    return "\"" + gw::EncodeText(gw::DecodeText(path, CP_UTF8)) +
           "\" starts something else when you log in. Start Gatewright instead?";
}

AutostartChange ApplyLinuxAutostart(const gw::UnixSide& side, bool wanted, std::string_view exe,
                                    const ConfirmTakeOver& confirm) {
    const std::string path = AutostartDesktopFilePath(side);
    const std::optional<std::string> text = gw::ReadUnixFile(path);
    const bool ours = WrittenBy(text, exe);
    if (!wanted) {
        if (!ours) return AutostartChange::Unchanged;
        gw::RemoveUnixFile(path);
        return AutostartChange::Removed;
    }
    const std::string entry = AutostartDesktopEntry(side, exe);
    // `ours` implies that `text` holds a value. An entry of ours that differs from the fresh one
    // is rewritten without a question.
    if (ours && *text == entry) return AutostartChange::Unchanged;
    // With no file there is nothing to take over, so `confirm` is not called.
    if (text && !ours && !confirm(LinuxAutostartTakeOverQuestion(path))) return AutostartChange::Declined;
    gw::WriteUnixFileAtomically(path, entry);
    return AutostartChange::Written;
}

}  // namespace gw::desktop
