#pragma once

#include <windows.h>

#include <string>

#include "system/UniqueHandle.h"

namespace gw {

// Hands a file or address to the Windows shell with the verb "open": no owner
// window, show command SW_HIDE, and the result is not examined. Fire and forget.
void ShellOpen(const std::string& file, const std::string& parameters = {}, const std::string& directory = {});

// Opens a folder in Explorer, shown normally. Raises an Error naming the folder and
// the system's reason when the shell cannot.
void OpenFolder(const std::string& folder);

// Starts `program` through the shell as ShellOpen does (verb "open", no owner window,
// SW_HIDE), but without the shell's own error boxes, and raises a gw::Error naming the
// program and the system's reason (StartFailureText) when it cannot be started. The
// started program runs on its own; nothing waits for it.
void ShellStart(const std::string& program, const std::string& parameters, const std::string& directory);

// Starts `program` as ShellStart does and hands back the started process, for a
// caller that waits for it to be ready; empty when the shell gave no process (a
// program already running took the request over).
[[nodiscard]] UniqueProcess ShellStartProcess(const std::string& program, const std::string& parameters,
                                              const std::string& directory);

// "Cannot start "<program>". <the system's text for `code`>".
std::string StartFailureText(const std::string& program, DWORD code);

}  // namespace gw
