#include "platform/Shell.h"

#include <windows.h>

#include <shellapi.h>

namespace gw {

void ShellOpen(const std::string& file, const std::string& parameters, const std::string& directory) {
    ShellExecuteA(nullptr, "open", file.c_str(), parameters.empty() ? nullptr : parameters.c_str(),
                  directory.empty() ? nullptr : directory.c_str(), SW_HIDE);
}

}  // namespace gw
