#pragma once

#include "platform/Window.h"

// The settings dialog: hidden at start, shown by the main window's settings button.
class TfrmSettings : public gw::Window {
public:
    TfrmSettings();

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
};
