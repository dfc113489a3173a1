/*
 * Writes and reads .lnk files through the shell's COM link object: IShellLinkA carries the fields,
 * and IPersistFile, queried from the same object, moves them to or from the disk. Saving therefore
 * sets the fields before Save, and loading calls Load before reading them. In both functions the
 * ComScope is declared ahead of the interface pointers, so that they are destroyed before it.
 */
#include "system/ShellLink.h"

#include <shlobj.h>

#include <optional>

#include "system/ComPtr.h"
#include "system/Error.h"
#include "system/TextConversion.h"

namespace gw {

namespace {

// IPersistFile takes UTF-16 paths even though the link's fields go through the ANSI interface.
std::wstring WidePath(const std::string& path) { return DecodeText(path); }

}  // namespace

// For example, 0x80070005 has the Win32 facility and code 5, so it reads as the system's "access
// denied" text.
std::string ResultText(HRESULT result) {
    // Most failures are system error codes wrapped as COM results.
    if (HRESULT_FACILITY(result) == FACILITY_WIN32) return SystemErrorText(HRESULT_CODE(result));
    return SystemErrorText(static_cast<DWORD>(result));
}

void SaveShellLink(const std::string& path, const ShellLink& link) {
    // Errors name the final path, even when the temporary file beside it is what failed.
    auto check = [&path](HRESULT result) {
        if (FAILED(result))
            throw Error(FormatMessageText("Cannot create the shortcut \"%s\": %s", {path, ResultText(result)}));
    };
    ComScope com;
    ComPtr<IShellLinkA> shellLink;
    check(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA, shellLink.put()));
    check(shellLink->SetPath(link.Target.c_str()));
    check(shellLink->SetArguments(link.Arguments.c_str()));
    check(shellLink->SetWorkingDirectory(link.WorkingFolder.c_str()));
    check(shellLink->SetIconLocation(link.IconPath.c_str(), link.IconIndex));
    ComPtr<IPersistFile> file;
    check(shellLink->QueryInterface(IID_IPersistFile, file.put()));

    // Written beside the old shortcut first, so that a failure leaves that one whole.
    const std::string written = path + ".tmp";
    if (HRESULT saved = file->Save(WidePath(written).c_str(), TRUE); FAILED(saved)) {
        DeleteFileA(written.c_str());
        check(saved);
    }
    if (!MoveFileExA(written.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        // Read before DeleteFileA, which may overwrite the thread's last error.
        const DWORD error = GetLastError();
        DeleteFileA(written.c_str());
        check(HRESULT_FROM_WIN32(error));
    }
}

std::optional<ShellLink> LoadShellLink(const std::string& path) {
    ComScope com;
    ComPtr<IShellLinkA> shellLink;
    ComPtr<IPersistFile> file;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA, shellLink.put())) ||
        FAILED(shellLink->QueryInterface(IID_IPersistFile, file.put())) ||
        FAILED(file->Load(WidePath(path).c_str(), STGM_READ)))
        return std::nullopt;
    // INFOTIPSIZE (1024) holds the longest text the link's fields take.
    char text[INFOTIPSIZE] = {};
    ShellLink link;
    // The path as stored, not resolved against the disk: a moved target is still named.
    if (FAILED(shellLink->GetPath(text, sizeof text, nullptr, SLGP_RAWPATH))) return std::nullopt;
    link.Target = text;
    // Cleared before each getter, so that one which succeeds without writing yields an empty field
    // and not the previous field's text.
    text[0] = '\0';
    if (FAILED(shellLink->GetArguments(text, sizeof text))) return std::nullopt;
    link.Arguments = text;
    text[0] = '\0';
    // The working folder and the icon are optional: a failure here leaves the field's default,
    // while one in the path or arguments gives up the whole link.
    if (SUCCEEDED(shellLink->GetWorkingDirectory(text, sizeof text))) link.WorkingFolder = text;
    text[0] = '\0';
    if (SUCCEEDED(shellLink->GetIconLocation(text, sizeof text, &link.IconIndex))) link.IconPath = text;
    return link;
}

std::string DesktopFolder() {
    char folder[MAX_PATH] = {};
    HRESULT result = SHGetFolderPathA(nullptr, CSIDL_DESKTOPDIRECTORY | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT,
                                      folder);
    if (FAILED(result)) throw Error("Cannot find the desktop folder: " + ResultText(result));
    return folder;
}

}  // namespace gw
