#include "system/Shell.h"

#include <shellapi.h>

#include "system/Error.h"

namespace gw {

namespace {

// The system error behind one of the shell's old result codes (32 or less), for a
// failure that left no error code of its own.
DWORD ErrorOfShellResult(INT_PTR result) {
    switch (result) {
        case SE_ERR_FNF:
            return ERROR_FILE_NOT_FOUND;
        case SE_ERR_PNF:
            return ERROR_PATH_NOT_FOUND;
        case SE_ERR_ACCESSDENIED:
            return ERROR_ACCESS_DENIED;
        case SE_ERR_OOM:
        case 0:
            return ERROR_NOT_ENOUGH_MEMORY;
        case ERROR_BAD_FORMAT:
            return ERROR_BAD_FORMAT;
        case SE_ERR_SHARE:
            return ERROR_SHARING_VIOLATION;
        case SE_ERR_NOASSOC:
        case SE_ERR_ASSOCINCOMPLETE:
            return ERROR_NO_ASSOCIATION;
        case SE_ERR_DLLNOTFOUND:
            return ERROR_DLL_NOT_FOUND;
        default:
            return ERROR_GEN_FAILURE;
    }
}

// ShellExecuteEx with the verb "open", no owner window, SW_HIDE and no box of the
// shell's own: the launcher tells the player. NOASYNC: the request is complete when
// the call returns, even when the process ends right after.
HANDLE StartThroughShell(const std::string& program, const std::string& parameters, const std::string& directory,
                         ULONG extraMask) {
    SHELLEXECUTEINFOA request{};
    request.cbSize = sizeof request;
    request.fMask = SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC | extraMask;
    request.lpVerb = "open";
    request.lpFile = program.c_str();
    request.lpParameters = parameters.empty() ? nullptr : parameters.c_str();
    request.lpDirectory = directory.empty() ? nullptr : directory.c_str();
    request.nShow = SW_HIDE;
    SetLastError(ERROR_SUCCESS);
    if (ShellExecuteExA(&request)) return request.hProcess;
    DWORD code = GetLastError();
    if (code == ERROR_SUCCESS) code = ErrorOfShellResult(reinterpret_cast<INT_PTR>(request.hInstApp));
    throw Error(StartFailureText(program, code));
}

}  // namespace

void ShellOpen(const std::string& file, const std::string& parameters, const std::string& directory) {
    ShellExecuteA(nullptr, "open", file.c_str(), parameters.empty() ? nullptr : parameters.c_str(),
                  directory.empty() ? nullptr : directory.c_str(), SW_HIDE);
}

void OpenFolder(const std::string& folder) {
    // "explore" opens folders only: whatever else the path might name is not run.
    SHELLEXECUTEINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_FLAG_NO_UI;
    info.lpVerb = "explore";
    info.lpFile = folder.c_str();
    info.nShow = SW_SHOWNORMAL;
    if (!ShellExecuteExA(&info))
        throw Error(FormatMessageText("Cannot open the folder \"%s\": %s", {folder, SystemErrorText(GetLastError())}));
}

void ShellStart(const std::string& program, const std::string& parameters, const std::string& directory) {
    StartThroughShell(program, parameters, directory, 0);
}

UniqueProcess ShellStartProcess(const std::string& program, const std::string& parameters,
                                const std::string& directory) {
    return UniqueProcess(StartThroughShell(program, parameters, directory, SEE_MASK_NOCLOSEPROCESS));
}

std::string StartFailureText(const std::string& program, DWORD code) {
    return FormatMessageText("Cannot start \"%s\". %s", {program, SystemErrorText(code)});
}

}  // namespace gw
