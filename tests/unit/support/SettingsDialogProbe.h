#pragma once

#include "ui/settings/SettingsDialog.h"

namespace gw::ui {

// The tests' view of the dialog's controls, which the rest of the program reaches
// only through the dialog's values.
struct SettingsDialogProbe {
    static const SettingsDialog::Controls& Of(const SettingsDialog& dialog) { return dialog.controls_; }
};

inline const SettingsDialog::Controls& ControlsOf(const SettingsDialog& dialog) {
    return SettingsDialogProbe::Of(dialog);
}

}  // namespace gw::ui
