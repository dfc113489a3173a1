#include "desktop/Autostart.h"

#include "desktop/LinkRegistration.h"
#include "system/FileSystem.h"
#include "system/Registry.h"
#include "system/TextConversion.h"

namespace gw::desktop {

std::wstring AutostartCommand(const std::wstring& exePath) {
    return L"\"" + exePath + L"\" " + gw::DecodeText(TrayArgument);
}

bool AutostartCommandNamesLauncher(const std::wstring& command, const std::wstring& exePath) {
    const std::wstring program = CommandProgram(command);
    return !program.empty() && gw::SamePath(program, exePath);
}

std::optional<std::wstring> ReadAutostart(const AutostartKeys& keys) {
    const std::optional<gw::RegistryValue> value = gw::ReadRegistryValue(keys.Root, keys.Run, keys.Name);
    if (!value) return std::nullopt;
    return gw::RegistryValueText(*value);
}

bool AutostartNamesLauncher(const AutostartKeys& keys, const std::wstring& exePath) {
    const std::optional<std::wstring> command = ReadAutostart(keys);
    return command && AutostartCommandNamesLauncher(*command, exePath);
}

std::string AutostartTakeOverQuestion(const std::wstring& command) {
    const std::string what = command.empty() ? "Another program" : "\"" + gw::EncodeText(command) + "\"";
    return what + " starts when you log in to Windows now. Start Gatewright instead?";
}

AutostartChange ApplyAutostart(const AutostartKeys& keys, bool wanted, const std::wstring& exePath,
                               const ConfirmTakeOver& confirm) {
    const std::optional<gw::RegistryValue> value = gw::ReadRegistryValue(keys.Root, keys.Run, keys.Name);
    // A value of another type is no command the launcher wrote, and no one's it may drop.
    const std::optional<std::wstring> command = value ? gw::RegistryValueText(*value) : std::nullopt;
    const bool ours = command && AutostartCommandNamesLauncher(*command, exePath);
    if (!wanted) {
        if (!ours) return AutostartChange::Unchanged;
        gw::DeleteRegistryValue(keys.Root, keys.Run, keys.Name);
        return AutostartChange::Removed;
    }
    const std::wstring wantedCommand = AutostartCommand(exePath);
    if (ours && *command == wantedCommand) return AutostartChange::Unchanged;
    if (value && !ours && !confirm(AutostartTakeOverQuestion(command.value_or(L"")))) return AutostartChange::Declined;
    gw::WriteRegistryValue(keys.Root, keys.Run, keys.Name, gw::RegistryString(wantedCommand));
    return AutostartChange::Written;
}

}  // namespace gw::desktop
