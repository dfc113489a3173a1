#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "desktop/LinkChange.h"
#include "system/Registry.h"

namespace gw::desktop {

// The keys a registration of bf2:// join links touches. Tests give keys of their own.
struct LinkKeys {
    HKEY UserRoot = HKEY_CURRENT_USER;
    // The scheme's key of the current user, which the shell reads before the machine's.
    std::wstring User = L"Software\\Classes\\bf2";
    HKEY MachineRoot = HKEY_LOCAL_MACHINE;
    // A handler for every user of the computer, which the user's key hides.
    std::wstring Machine = L"Software\\Classes\\bf2";
    // Where the values the launcher's registration replaced are kept until it goes.
    std::wstring Replaced = L"Software\\Pellworth\\Gatewright\\Replaced bf2 link";
};

// The program a registration names for the launcher at ExePath. The shell reads "%" in
// a command as the start of a placeholder ("%1", "%L", ...), so a path with one in it is
// named by its short form; a path whose short form has one too cannot be registered.
struct LinkTarget {
    std::wstring ExePath{};
    std::wstring CommandPath{};  // empty when refused
    std::string Refusal{};       // why it cannot be registered; empty when it can
};

// The target for the launcher at `exePath`, whose short form the system gives as
// `shortPath` (empty when it has none).
LinkTarget LinkTargetFor(const std::wstring& exePath, const std::wstring& shortPath);

// The registration's open command for the program at `path`: "<path>" "%1".
std::wstring LinkCommandFor(const std::wstring& path);

// The program an open command starts: its first word (up to the closing quote when it
// begins with one, else up to the first blank). Empty for an empty command.
std::wstring CommandProgram(const std::wstring& command);

// What one scheme key holds, as far as who handles the links goes.
struct SchemeKey {
    bool Exists = false;
    std::optional<std::wstring> OpenCommand{};  // its shell\open\command default value
};

// True when the key's open command starts the launcher, by its own path or by the one
// registered for it (letter case ignored, as the file system does).
bool NamesLauncher(const SchemeKey& key, const LinkTarget& target);

// Whether taking the links over must be asked first, and whose they are now.
struct TakeOver {
    bool Ask = false;
    std::wstring Program{};    // the program that opens the links now; empty when none is named
    bool MachineWide = false;  // the handler is the computer's, not the user's own
};

// Any user key of another program is asked about, whatever it holds: the launcher's
// values would change it. The program named is the one the shell starts now: the user
// key's, else the machine's (the user key may hold an icon only). Without a user key,
// a machine-wide handler of another program is asked about too: the user's key would
// hide it.
TakeOver TakeOverFor(const SchemeKey& user, const SchemeKey& machine, const LinkTarget& target);

// The question a take-over asks, Yes taking the links over.
std::string TakeOverQuestion(const TakeOver& takeOver);

// The current user's scheme key and the machine's, read in this program's registry
// view (the machine's also in the 32-bit view, where 32-bit installers put it under Wine).
SchemeKey ReadUserSchemeKey(const LinkKeys& keys);
SchemeKey ReadMachineSchemeKey(const LinkKeys& keys);

// True when the current user's registration names the launcher at `exePath`.
bool LinksNameLauncher(const LinkKeys& keys, const std::wstring& exePath);

// Makes the links open with the launcher at `exePath`, or not, as `wanted` says.
// Registering writes only the launcher's values: the key's default value
// "URL:bf2 join link", an empty "URL Protocol" and shell\open\command; what those held
// before is kept under keys.Replaced first (over the registration of another copy of the
// launcher, what that one kept stays), and every other verb and value stays. When
// another program has the links, `confirm` is asked TakeOverQuestion first (No leaves
// everything as it is). Not wanted, the launcher's own registration goes and what it
// replaced is put back; another program's is never touched. Raises gw::Error with the
// refusal when the launcher's path cannot be registered, and when the registry refuses.
LinkChange ApplyLinkRegistration(const LinkKeys& keys, bool wanted, const std::wstring& exePath,
                                 const ConfirmTakeOver& confirm);

}  // namespace gw::desktop
