#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gw {

// Programs of the Unix side, started from under Wine by their Unix paths (UTF-8). Wine
// runs such a program itself, with no shell between: what it gets are the words of the
// command line, split back as a Windows program's startup code splits them.

// One word of a command line, split back as the word itself whatever it holds: quoted,
// with the backslashes before a quote (or before the closing one) doubled and each
// quote escaped.
[[nodiscard]] std::wstring CommandLineWord(std::wstring_view word);

// The command line of `words`, each a CommandLineWord, separated by blanks.
[[nodiscard]] std::wstring CommandLineOf(const std::vector<std::wstring>& words);

// The folders where the Unix side's programs are installed: /usr/local/bin, /usr/bin
// and /bin. The Unix PATH is not seen from under Wine (a Windows program sees the
// Windows one, and Wine opens /proc/self in its server, not in the program).
[[nodiscard]] std::vector<std::string> UnixProgramFolders();

// The Unix path of the first file called `name` in `folders` that Wine can reach (a
// folder of that name does not count); nothing when there is none, or when not under
// Wine.
[[nodiscard]] std::optional<std::string> FindUnixProgram(std::string_view name,
                                                         const std::vector<std::string>& folders);

// Starts the Unix program at `program` with `arguments` (UTF-8), each one word of its
// command line whatever it holds. Its standard output goes to `standardOutput` when
// given: a file's handle that can be inherited (Wine hands a pipe over as nothing,
// but a file as itself), else nowhere. Wine hands back no process to wait on: the
// program runs on its own. Raises a gw::Error (StartFailureText) when it cannot be
// started.
void StartUnixProgram(std::string_view program, const std::vector<std::string>& arguments,
                      HANDLE standardOutput = nullptr);

}  // namespace gw
