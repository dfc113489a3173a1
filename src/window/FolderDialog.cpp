#include "window/FolderDialog.h"

#include <objbase.h>
#include <shlobj.h>

namespace gw {

namespace {

// COM for the length of one dialog; a thread that already has it keeps its own.
class ComScope {
public:
    ComScope() : initialized_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE))) {}
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;
    ~ComScope() {
        if (initialized_) CoUninitialize();
    }

private:
    bool initialized_;
};

int CALLBACK OnBrowseEvent(HWND dialog, UINT message, LPARAM, LPARAM start) {
    if (message == BFFM_INITIALIZED && start != 0) SendMessageA(dialog, BFFM_SETSELECTIONA, TRUE, start);
    return 0;
}

}  // namespace

std::optional<std::string> ChooseFolder(HWND owner, const std::string& prompt, const std::string& start) {
    ComScope com;
    BROWSEINFOA browse{};
    browse.hwndOwner = owner;
    browse.lpszTitle = prompt.c_str();
    // The edit box takes a typed path as well as a click in the tree.
    browse.ulFlags = BIF_RETURNONLYFSDIRS | BIF_EDITBOX | BIF_NEWDIALOGSTYLE;
    browse.lpfn = &OnBrowseEvent;
    browse.lParam = start.empty() ? 0 : reinterpret_cast<LPARAM>(start.c_str());
    PIDLIST_ABSOLUTE chosen = SHBrowseForFolderA(&browse);
    if (chosen == nullptr) return std::nullopt;
    char path[MAX_PATH] = {};
    const bool isFolder = SHGetPathFromIDListA(chosen, path) != FALSE;
    CoTaskMemFree(chosen);
    if (!isFolder) return std::nullopt;
    return std::string(path);
}

}  // namespace gw
