/*
 * Passes files, addresses and folders to the Windows shell, either without looking at the outcome
 * or with failure raised as an Error.
 */
#include "platform/Shell.h"

#include <windows.h>

#include <shellapi.h>

#include "platform/Error.h"

namespace gw {

void ShellOpen(const std::string& file, const std::string& parameters, const std::string& directory) {
    ShellExecuteA(nullptr, "open", file.c_str(), parameters.empty() ? nullptr : parameters.c_str(),
                  directory.empty() ? nullptr : directory.c_str(), SW_HIDE);
}

void OpenFolder(const std::string& folder) {
    // "explore" opens folders only: whatever else the path might name is not run.
    SHELLEXECUTEINFOA info{};
    info.cbSize = sizeof info;
    // Keeps the shell from showing its own error box, so the Error below is the one report of a
    // failure.
    info.fMask = SEE_MASK_FLAG_NO_UI;
    info.lpVerb = "explore";
    info.lpFile = folder.c_str();
    info.nShow = SW_SHOWNORMAL;
    if (!ShellExecuteExA(&info))
        throw Error(FormatMessageText("Cannot open the folder \"%s\": %s", {folder, SystemErrorText(GetLastError())}));
}

}  // namespace gw
