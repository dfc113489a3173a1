#include "desktop/LinkRegistration.h"

#include <algorithm>
#include <array>

#include "system/Error.h"
#include "system/FileSystem.h"
#include "system/TextConversion.h"

namespace gw::desktop {

namespace {

constexpr const wchar_t* kCommandKey = L"\\shell\\open\\command";
// The keys of a registration from the scheme's own down to its open command; a
// registration that goes removes those it made, once they are empty.
constexpr std::array<const wchar_t*, 4> kRegistrationKeys = {L"", L"\\shell", L"\\shell\\open", kCommandKey};

// The values the launcher writes, and the names under which those they replace are kept.
struct OwnValue {
    const wchar_t* Key;   // below the scheme's key
    const wchar_t* Name;  // L"" for the key's default value
    const wchar_t* KeptAs;
};
constexpr std::array<OwnValue, 3> kOwnValues = {{
    {L"", L"", L"Default"},
    {L"", L"URL Protocol", L"URL Protocol"},
    {kCommandKey, L"", L"Open command"},
}};
// How many of kRegistrationKeys were there before, as a REG_DWORD.
constexpr const wchar_t* kKeysThere = L"Keys there";
// The open command the registration wrote, by which a later one knows it.
constexpr const wchar_t* kWrittenCommand = L"Written command";

SchemeKey ReadSchemeKey(HKEY root, const std::wstring& path, REGSAM view) {
    SchemeKey key;
    key.Exists = gw::RegistryKeyExists(root, path, view);
    if (!key.Exists) return key;
    if (auto command = gw::ReadRegistryValue(root, path + kCommandKey, L"", view))
        key.OpenCommand = gw::RegistryValueText(*command);
    return key;
}

// Keeps what the launcher's values are about to replace, the keys there included.
void KeepReplaced(const LinkKeys& keys) {
    for (const OwnValue& value : kOwnValues) {
        if (auto before = gw::ReadRegistryValue(keys.UserRoot, keys.User + value.Key, value.Name))
            gw::WriteRegistryValue(keys.UserRoot, keys.Replaced, value.KeptAs, *before);
        else
            gw::DeleteRegistryValue(keys.UserRoot, keys.Replaced, value.KeptAs);
    }
    DWORD there = 0;
    while (there < kRegistrationKeys.size() &&
           gw::RegistryKeyExists(keys.UserRoot, keys.User + kRegistrationKeys[there]))
        ++there;
    const auto* bytes = reinterpret_cast<const BYTE*>(&there);
    gw::WriteRegistryValue(keys.UserRoot, keys.Replaced, kKeysThere,
                           gw::RegistryValue{REG_DWORD, std::vector<BYTE>(bytes, bytes + sizeof there)});
}

// True when the open command now is the one a launcher's registration wrote when it
// kept what it replaced: a copy of the launcher elsewhere, or this one before it moved.
bool LauncherRegisteredNow(const LinkKeys& keys) {
    const auto written = gw::ReadRegistryValue(keys.UserRoot, keys.Replaced, kWrittenCommand);
    return written && written == gw::ReadRegistryValue(keys.UserRoot, keys.User + kCommandKey, L"");
}

// Puts back what the registration replaced: a value that was not there goes, and so
// do the keys it made, once nothing is left in them. Without anything kept (a
// registration older than the keeping), the launcher's values go the same way.
void Unregister(const LinkKeys& keys) {
    std::size_t keysThere = 0;
    const bool kept = gw::RegistryKeyExists(keys.UserRoot, keys.Replaced);
    if (kept) {
        const auto there = gw::ReadRegistryValue(keys.UserRoot, keys.Replaced, kKeysThere);
        if (there && there->Type == REG_DWORD && there->Data.size() == sizeof(DWORD))
            keysThere = std::min<std::size_t>(*reinterpret_cast<const DWORD*>(there->Data.data()),
                                              kRegistrationKeys.size());
    }
    for (const OwnValue& value : kOwnValues) {
        const auto before = kept ? gw::ReadRegistryValue(keys.UserRoot, keys.Replaced, value.KeptAs) : std::nullopt;
        if (before)
            gw::WriteRegistryValue(keys.UserRoot, keys.User + value.Key, value.Name, *before);
        else
            gw::DeleteRegistryValue(keys.UserRoot, keys.User + value.Key, value.Name);
    }
    for (std::size_t level = kRegistrationKeys.size(); level > keysThere; --level)
        gw::DeleteEmptyRegistryKey(keys.UserRoot, keys.User + kRegistrationKeys[level - 1]);
    if (kept) {
        for (const OwnValue& value : kOwnValues) gw::DeleteRegistryValue(keys.UserRoot, keys.Replaced, value.KeptAs);
        gw::DeleteRegistryValue(keys.UserRoot, keys.Replaced, kKeysThere);
        gw::DeleteRegistryValue(keys.UserRoot, keys.Replaced, kWrittenCommand);
        gw::DeleteEmptyRegistryKey(keys.UserRoot, keys.Replaced);
    }
}

// What was there is kept before anything is written: a registration that fails half
// way is taken back from what was kept, so no value of the other program is lost.
// Over another launcher's registration, what that one kept stays kept: it is what was
// there before any launcher, and keeping the other launcher's values instead would lose it.
void Register(const LinkKeys& keys, const LinkTarget& target) {
    if (!LauncherRegisteredNow(keys)) KeepReplaced(keys);
    const std::array<std::wstring, kOwnValues.size()> texts = {L"URL:bf2 join link", L"",
                                                               LinkCommandFor(target.CommandPath)};
    try {
        for (std::size_t i = 0; i < kOwnValues.size(); ++i)
            gw::WriteRegistryValue(keys.UserRoot, keys.User + kOwnValues[i].Key, kOwnValues[i].Name,
                                   gw::RegistryString(texts[i]));
        gw::WriteRegistryValue(keys.UserRoot, keys.Replaced, kWrittenCommand, gw::RegistryString(texts.back()));
    } catch (...) {
        // The write's error is the one the player reads; taking back does what it can.
        try {
            Unregister(keys);
        } catch (...) {
        }
        throw;
    }
}

}  // namespace

LinkTarget LinkTargetFor(const std::wstring& exePath, const std::wstring& shortPath) {
    if (exePath.find(L'%') == std::wstring::npos) return {exePath, exePath, {}};
    if (!shortPath.empty() && shortPath.find(L'%') == std::wstring::npos) return {exePath, shortPath, {}};
    return {exePath,
            {},
            gw::FormatMessageText(
                "bf2:// join links cannot be opened with Gatewright at \"%s\": the system would read the \"%\" in "
                "its path as a part of the link, and the path has no short form without one. Move Gatewright to a "
                "folder without \"%\" in its path to open links with it.",
                {gw::EncodeText(exePath)})};
}

std::wstring LinkCommandFor(const std::wstring& path) { return L"\"" + path + L"\" \"%1\""; }

std::wstring CommandProgram(const std::wstring& command) {
    std::size_t start = command.find_first_not_of(L" \t");
    if (start == std::wstring::npos) return {};
    if (command[start] == L'"') {
        std::size_t end = command.find(L'"', start + 1);
        return command.substr(start + 1, end == std::wstring::npos ? std::wstring::npos : end - start - 1);
    }
    std::size_t end = command.find_first_of(L" \t", start);
    return command.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
}

bool NamesLauncher(const SchemeKey& key, const LinkTarget& target) {
    if (!key.Exists || !key.OpenCommand) return false;
    const std::wstring program = CommandProgram(*key.OpenCommand);
    if (program.empty()) return false;
    return (!target.ExePath.empty() && gw::SamePath(program, target.ExePath)) ||
           (!target.CommandPath.empty() && gw::SamePath(program, target.CommandPath));
}

TakeOver TakeOverFor(const SchemeKey& user, const SchemeKey& machine, const LinkTarget& target) {
    auto programOf = [&target](const SchemeKey& key) {
        return key.OpenCommand && !NamesLauncher(key, target) ? CommandProgram(*key.OpenCommand) : std::wstring();
    };
    if (user.Exists) {
        if (NamesLauncher(user, target)) return {};
        // A user key without an open command leaves the shell the machine's.
        return {true, user.OpenCommand ? programOf(user) : (machine.Exists ? programOf(machine) : std::wstring()),
                false};
    }
    if (machine.Exists && !NamesLauncher(machine, target)) return {true, programOf(machine), true};
    return {};
}

std::string TakeOverQuestion(const TakeOver& takeOver) {
    const std::string whose = takeOver.Program.empty() ? std::string("set up for another program")
                                                       : "opened by \"" + gw::EncodeText(takeOver.Program) + "\"";
    if (takeOver.MachineWide)
        return "bf2:// join links are " + whose +
               " for every user of this computer now. Open them with Gatewright for you instead?";
    return "bf2:// join links are " + whose + " now. Open them with Gatewright instead?";
}

SchemeKey ReadUserSchemeKey(const LinkKeys& keys) { return ReadSchemeKey(keys.UserRoot, keys.User, 0); }

SchemeKey ReadMachineSchemeKey(const LinkKeys& keys) {
    SchemeKey own = ReadSchemeKey(keys.MachineRoot, keys.Machine, 0);
    return own.Exists ? own : ReadSchemeKey(keys.MachineRoot, keys.Machine, KEY_WOW64_32KEY);
}

bool LinksNameLauncher(const LinkKeys& keys, const std::wstring& exePath) {
    // The short form is asked only for a path that would be registered by it.
    const std::wstring shortPath = exePath.find(L'%') == std::wstring::npos ? std::wstring() : gw::ShortPathOf(exePath);
    return NamesLauncher(ReadUserSchemeKey(keys), LinkTargetFor(exePath, shortPath));
}

LinkChange ApplyLinkRegistration(const LinkKeys& keys, bool wanted, const std::wstring& exePath,
                                 const ConfirmTakeOver& confirm) {
    const std::wstring shortPath = exePath.find(L'%') == std::wstring::npos ? std::wstring() : gw::ShortPathOf(exePath);
    const LinkTarget target = LinkTargetFor(exePath, shortPath);
    const SchemeKey user = ReadUserSchemeKey(keys);
    if (!wanted) {
        if (!NamesLauncher(user, target)) return LinkChange::Unchanged;
        Unregister(keys);
        return LinkChange::Unregistered;
    }
    if (NamesLauncher(user, target)) return LinkChange::Unchanged;
    if (!target.Refusal.empty()) throw gw::Error(target.Refusal);
    const TakeOver takeOver = TakeOverFor(user, ReadMachineSchemeKey(keys), target);
    if (takeOver.Ask && !confirm(TakeOverQuestion(takeOver))) return LinkChange::Declined;
    Register(keys, target);
    return LinkChange::Registered;
}

}  // namespace gw::desktop
