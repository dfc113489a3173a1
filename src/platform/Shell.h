#pragma once

#include <string>

namespace gw {

// Hands a file or address to the Windows shell with the verb "open": no owner
// window, show command SW_HIDE, and the result is not examined. Fire and forget.
void ShellOpen(const std::string& file, const std::string& parameters = {}, const std::string& directory = {});

// Opens a folder in Explorer, shown normally. Raises an Error naming the folder and
// the system's reason when the shell cannot.
void OpenFolder(const std::string& folder);

}  // namespace gw
