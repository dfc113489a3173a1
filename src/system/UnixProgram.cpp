#include "system/UnixProgram.h"

#include <windows.h>

#include "system/Error.h"
#include "system/Shell.h"
#include "system/TextConversion.h"
#include "system/UniqueHandle.h"
#include "system/Wine.h"

namespace gw {

namespace {

constexpr unsigned kUtf8 = CP_UTF8;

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

std::vector<std::string> UnixProgramFolders() { return {"/usr/local/bin", "/usr/bin", "/bin"}; }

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
    // From a program without a console (the launcher's window), Wine makes the child one
    // of its own, and the output handed over goes to that console instead of the file:
    // the child is started without any (DETACHED_PROCESS), and keeps the file.
    DWORD flags = CREATE_NO_WINDOW;
    if (standardOutput != nullptr) flags = GetConsoleCP() == 0 ? DETACHED_PROCESS : 0;
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(programPath.c_str(), commandLine.data(), nullptr, nullptr, standardOutput != nullptr, flags,
                        nullptr, nullptr, &startup, &started))
        throw Error(StartFailureText(EncodeText(programPath), GetLastError()));
    const UniqueProcess process(started.hProcess), thread(started.hThread);
}

}  // namespace gw
