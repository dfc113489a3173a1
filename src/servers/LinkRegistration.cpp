#include "servers/LinkRegistration.h"

#include "system/Registry.h"

namespace gw::servers {

namespace {
constexpr const char* kCommandKey = "\\shell\\open\\command";
}  // namespace

// The quotes keep a path with blanks one word; Windows puts the link in place of %1.
std::string LinkCommandFor(const std::string& exePath) { return "\"" + exePath + "\" \"%1\""; }

std::string CommandProgram(const std::string& command) {
    std::size_t start = command.find_first_not_of(" \t");
    if (start == std::string::npos) return {};
    if (command[start] == '"') {
        std::size_t end = command.find('"', start + 1);
        // The length leaves out both quotes; without a closing one the rest of the command is
        // taken.
        return command.substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1);
    }
    std::size_t end = command.find_first_of(" \t", start);
    return command.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

LinkRegistration ReadLinkRegistration(HKEY root, const std::string& keyPath) {
    LinkRegistration registration;
    HKEY key = nullptr;
    // Asked apart from the command, because the key can exist without one.
    if (RegOpenKeyExA(root, keyPath.c_str(), 0, KEY_QUERY_VALUE, &key) == ERROR_SUCCESS) {
        registration.Exists = true;
        RegCloseKey(key);
    }
    registration.Command = gw::ReadRegistryText(root, keyPath + kCommandKey, "").value_or("");
    registration.Program = CommandProgram(registration.Command);
    return registration;
}

// Without the test for an empty path, a registration without a command would match it, since its
// Program is empty too.
bool NamesLauncher(const LinkRegistration& registration, const std::string& exePath) {
    // Paths compare as the file system does: without regard to letter case.
    return !exePath.empty() && lstrcmpiA(registration.Program.c_str(), exePath.c_str()) == 0;
}

void RegisterLinks(HKEY root, const std::string& keyPath, const std::string& exePath) {
    // A command of another program is replaced as a whole, with its key's other verbs.
    LinkRegistration now = ReadLinkRegistration(root, keyPath);
    if (now.Exists && !NamesLauncher(now, exePath)) gw::DeleteRegistryTree(root, keyPath);
    gw::WriteRegistryText(root, keyPath, "", "URL:bf2 join link");
    // Windows knows a URL scheme by the presence of this value, so it is written although it is
    // empty.
    gw::WriteRegistryText(root, keyPath, "URL Protocol", "");
    gw::WriteRegistryText(root, keyPath + kCommandKey, "", LinkCommandFor(exePath));
}

void UnregisterLinks(HKEY root, const std::string& keyPath, const std::string& exePath) {
    // A missing key gives an empty Program, which matches no path, so nothing is deleted then.
    if (NamesLauncher(ReadLinkRegistration(root, keyPath), exePath)) gw::DeleteRegistryTree(root, keyPath);
}

}  // namespace gw::servers
