#include "system/UnixProgram.h"

#include <windows.h>

#include <algorithm>

#include "system/Error.h"
#include "system/Shell.h"
#include "system/TextConversion.h"
#include "system/UniqueHandle.h"
#include "system/Wine.h"

namespace gw {

namespace {

constexpr unsigned kUtf8 = CP_UTF8;

// The bytes of a file Wine reaches by its Unix path; nothing when it cannot be read. A
// file of /proc tells no size: it is read to its end.
std::optional<std::string> ReadWholeUnixFile(std::string_view path) {
    const std::wstring windowsPath = WindowsPathOf(path);
    if (windowsPath.empty()) return std::nullopt;
    const UniqueFile file(CreateFileW(windowsPath.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return std::nullopt;
    std::string bytes;
    char buffer[8192];
    for (DWORD read = 0;; bytes.append(buffer, read)) {
        if (!ReadFile(file.get(), buffer, sizeof buffer, &read, nullptr)) return std::nullopt;
        if (read == 0) return bytes;
    }
}

}  // namespace

std::wstring CommandLineWord(std::wstring_view word) {
    std::wstring quoted = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : word) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(backslashes * 2, L'\\');
    return quoted + L"\"";
}

std::wstring CommandLineOf(const std::vector<std::wstring>& words) {
    std::wstring line;
    for (const std::wstring& word : words) {
        if (!line.empty()) line += L' ';
        line += CommandLineWord(word);
    }
    return line;
}

std::optional<std::string> EnvironmentBlockValue(std::string_view block, std::string_view name) {
    while (!block.empty()) {
        const std::size_t end = block.find('\0');
        const std::string_view entry = block.substr(0, end);
        block = end == std::string_view::npos ? std::string_view() : block.substr(end + 1);
        if (entry.size() > name.size() && entry.starts_with(name) && entry[name.size()] == '=')
            return std::string(entry.substr(name.size() + 1));
    }
    return std::nullopt;
}

std::vector<std::string> UnixSearchFolders(std::string_view pathValue) {
    std::vector<std::string> folders;
    while (true) {
        const std::size_t colon = pathValue.find(':');
        std::string folder(pathValue.substr(0, colon));
        while (folder.size() > 1 && folder.ends_with('/')) folder.pop_back();
        if (folder.starts_with('/') && std::find(folders.begin(), folders.end(), folder) == folders.end())
            folders.push_back(std::move(folder));
        if (colon == std::string_view::npos) return folders;
        pathValue.remove_prefix(colon + 1);
    }
}

std::vector<std::string> UnixProgramFolders() {
    if (const std::optional<std::string> environment = ReadWholeUnixFile("/proc/self/environ")) {
        if (const std::optional<std::string> path = EnvironmentBlockValue(*environment, "PATH"))
            return UnixSearchFolders(*path);
    }
    return {"/usr/local/bin", "/usr/bin", "/bin"};
}

std::optional<std::string> FindUnixProgram(std::string_view name, const std::vector<std::string>& folders) {
    for (const std::string& folder : folders) {
        const std::string path = (folder == "/" ? folder : folder + "/") + std::string(name);
        const std::wstring windowsPath = WindowsPathOf(path);
        if (windowsPath.empty()) continue;
        const DWORD attributes = GetFileAttributesW(windowsPath.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return path;
    }
    return std::nullopt;
}

void StartUnixProgram(std::string_view program, const std::vector<std::string>& arguments, HANDLE standardOutput) {
    const std::wstring programPath = DecodeText(program, kUtf8);
    std::vector<std::wstring> words{programPath};
    for (const std::string& argument : arguments) words.push_back(DecodeText(argument, kUtf8));
    std::wstring commandLine = CommandLineOf(words);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    if (standardOutput != nullptr) {
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdOutput = standardOutput;
    }
    // Wine gives a Unix program that is to have no console of its own (CREATE_NO_WINDOW) no
    // standard output either: only a program that has none to be given is started so.
    const DWORD flags = standardOutput != nullptr ? 0 : CREATE_NO_WINDOW;
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(programPath.c_str(), commandLine.data(), nullptr, nullptr, standardOutput != nullptr, flags,
                        nullptr, nullptr, &startup, &started))
        throw Error(StartFailureText(EncodeText(programPath), GetLastError()));
    const UniqueProcess process(started.hProcess), thread(started.hThread);
}

}  // namespace gw
