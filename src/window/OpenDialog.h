#pragma once

#include <windows.h>

#include <commdlg.h>

#include <string>

namespace gw {

// The system's open-file dialog, set up once and run on demand.
class OpenDialog {
public:
    std::string Title;
    // Pairs of description and pattern, each followed by a zero byte, as the system
    // expects them ("*.exe\0*.exe\0").
    std::string Filter;
    // Appended when the player types a name without an extension ("exe").
    std::string DefaultExt;
    DWORD Options = OFN_EXPLORER;
    // The chosen file's full path after a confirmed Execute.
    std::string FileName;

    // Runs the dialog modally over `owner`. True when the player confirmed a file;
    // false when the dialog was cancelled, leaving FileName as it was.
    bool Execute(HWND owner);
};

}  // namespace gw
