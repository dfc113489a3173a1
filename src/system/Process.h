#pragma once

#include <string>

namespace gw {

// Full path of the running executable.
[[nodiscard]] std::string ExePath();

// The same path read with the wide-character function: whole even where the ANSI code
// page lacks a character of it (where ExePath has '?').
[[nodiscard]] std::wstring ExePathWide();

}  // namespace gw
