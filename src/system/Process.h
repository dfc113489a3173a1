#pragma once

#include <string>
#include <string_view>

namespace gw {

// Full path of the running executable.
[[nodiscard]] std::string ExePath();

// The same path read with the wide-character function: whole even where the ANSI code
// page lacks a character of it (where ExePath has '?').
[[nodiscard]] std::wstring ExePathWide();

// Whether a process runs whose program file is called `exeName` (such as "bf2.exe";
// letter case ignored, as the system's file names), however it was started: the
// system's list of processes is read (under Wine: the processes of this Wine prefix's
// server, Windows programs all). False when that list cannot be read.
[[nodiscard]] bool ProcessRunning(std::string_view exeName);

}  // namespace gw
