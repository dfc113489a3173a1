#include "window/OpenDialog.h"

#include <vector>

#include "system/Error.h"

namespace gw {

bool OpenDialog::Execute(HWND owner) {
    // Long paths are allowed for; the system reports a buffer too small otherwise.
    std::vector<char> file(32768, '\0');
    std::string filter = Filter;
    filter.push_back('\0');  // the list of pairs ends with an empty pair
    OPENFILENAMEA dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = Filter.empty() ? nullptr : filter.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = file.data();
    dialog.nMaxFile = static_cast<DWORD>(file.size());
    dialog.lpstrTitle = Title.empty() ? nullptr : Title.c_str();
    dialog.lpstrDefExt = DefaultExt.empty() ? nullptr : DefaultExt.c_str();
    dialog.Flags = Options;
    if (!GetOpenFileNameA(&dialog)) {
        DWORD code = CommDlgExtendedError();
        // Zero means the player cancelled; anything else is a failure of the dialog.
        if (code != 0) throw Error("The file dialog failed (error " + std::to_string(code) + ")");
        return false;
    }
    FileName = file.data();
    return true;
}

}  // namespace gw
