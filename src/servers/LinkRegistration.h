#pragma once

#include <windows.h>

#include <string>

namespace gw::servers {

// Where bf2:// join links are registered for the current user (under HKEY_CURRENT_USER).
inline constexpr const char* LinkSchemeKey = "Software\\Classes\\bf2";

// The registration's open command for the launcher at `exePath`: "<exe>" "%1".
std::string LinkCommandFor(const std::string& exePath);

// The program an open command starts: its first word (up to the closing quote when it
// begins with one, else up to the first blank). Empty for an empty command.
std::string CommandProgram(const std::string& command);

// Who handles bf2:// links now.
struct LinkRegistration {
    bool Exists = false;    // the scheme's key is there
    std::string Command{};  // its shell\open\command default value; empty when none
    std::string Program{};  // the program that command starts
};

// The registration under `root`\`keyPath` (LinkSchemeKey for real; tests give a key of their own).
LinkRegistration ReadLinkRegistration(HKEY root, const std::string& keyPath);

// True when the registration's command starts the launcher at `exePath` (letter case ignored).
bool NamesLauncher(const LinkRegistration& registration, const std::string& exePath);

// Registers the scheme for the launcher at `exePath`: the key's default value
// "URL:bf2 join link", an empty "URL Protocol" value and shell\open\command holding
// LinkCommandFor. What another program had there is replaced: ask the player first.
// Throws gw::Error when the registry refuses.
void RegisterLinks(HKEY root, const std::string& keyPath, const std::string& exePath);

// Removes the registration, but only when it names the launcher at `exePath`: another
// program's stays as it is. Throws gw::Error when the registry refuses.
void UnregisterLinks(HKEY root, const std::string& keyPath, const std::string& exePath);

}  // namespace gw::servers
