#include "app/TfrmMain.h"
#include "launch/Launch.h"
#include "platform/Application.h"
#include "settings/TfrmSettings.h"

// Skin buttons are a normal picture and its mouse-over twin at the same place:
// entering the normal picture swaps the twin in, leaving the twin swaps it back, and
// a click on the twin is the button's action.

void TfrmMain::imgBackgroundMouseEnter() {
    for (gw::Picture* twin : {imgModList1_MO, imgModList2_MO, imgModList3_MO, imgModList4_MO, imgModList5_MO,
                              imgModList6_MO, imgClose_MO, imgSettings_MO, imgStart_MO, imgModHP_MO,
                              imgDescScrollDown_MO, imgDescScrollUp_MO, imgModListUp_MO, imgModListDown_MO}) {
        twin->Hide();
    }
    for (gw::Picture* normal : {imgModList1, imgModList2, imgModList3, imgModList4, imgModList5, imgModList6, imgClose,
                                imgSettings, imgStart, imgModHP, imgDescScrollDown, imgDescScrollUp, imgModListUp,
                                imgModListDown}) {
        normal->Show();
    }
}

void TfrmMain::imgHeaderMouseEnter() { imgBackgroundMouseEnter(); }

void TfrmMain::FormMouseLeave() { imgBackgroundMouseEnter(); }

void TfrmMain::imgHeaderMouseDown(gw::MouseButton Button, int, int) {
    if (Button == gw::MouseButton::Left) {
        // Translucent while it moves, so the player sees what lies below.
        SetAlphaBlend(true);
        gw::Application::Get().ProcessMessages();
        ReleaseCapture();
        // The system's move loop runs inside this call until the button is released.
        SendMessageA(Handle(), WM_SYSCOMMAND, 0xF012, 0);
    }
    SetAlphaBlend(false);
}

void TfrmMain::imgCloseMouseEnter() {
    imgClose->Hide();
    imgClose_MO->Show();
}

void TfrmMain::imgClose_MOMouseLeave() {
    imgClose_MO->Hide();
    imgClose->Show();
}

void TfrmMain::imgSettingsMouseEnter() {
    imgSettings->Hide();
    imgSettings_MO->Show();
}

void TfrmMain::imgSettings_MOMouseLeave() {
    imgSettings_MO->Hide();
    imgSettings->Show();
}

void TfrmMain::imgStartMouseEnter() {
    imgStart->Hide();
    imgStart_MO->Show();
}

void TfrmMain::imgStart_MOMouseLeave() {
    imgStart_MO->Hide();
    imgStart->Show();
}

void TfrmMain::imgModHPMouseEnter() {
    imgModHP->Hide();
    imgModHP_MO->Show();
}

void TfrmMain::imgModHP_MOMouseLeave() {
    imgModHP_MO->Hide();
    imgModHP->Show();
}

void TfrmMain::imgDescScrollDownMouseEnter() {
    imgDescScrollDown->Hide();
    imgDescScrollDown_MO->Show();
}

void TfrmMain::imgDescScrollDown_MOMouseLeave() {
    imgDescScrollDown_MO->Hide();
    imgDescScrollDown->Show();
}

void TfrmMain::imgDescScrollUpMouseEnter() {
    imgDescScrollUp->Hide();
    imgDescScrollUp_MO->Show();
}

void TfrmMain::imgDescScrollUp_MOMouseLeave() {
    imgDescScrollUp_MO->Hide();
    imgDescScrollUp->Show();
}

void TfrmMain::imgModListUpMouseEnter() {
    imgModListUp->Hide();
    imgModListUp_MO->Show();
}

void TfrmMain::imgModListUp_MOMouseLeave() {
    imgModListUp_MO->Hide();
    imgModListUp->Show();
}

void TfrmMain::imgModListDownMouseEnter() {
    imgModListDown->Hide();
    imgModListDown_MO->Show();
}

void TfrmMain::imgModListDown_MOMouseLeave() {
    imgModListDown_MO->Hide();
    imgModListDown->Show();
}

// Ends the program at once: nothing is asked and nothing is saved.
void TfrmMain::imgClose_MOClick() { gw::Application::Get().Terminate(); }

// The dialog enables the main window again when it closes.
void TfrmMain::imgSettings_MOClick() {
    frmMain->SetEnabled(false);
    frmSettings->Show();
}

void TfrmMain::imgStart_MOClick() { StartGame(); }

void TfrmMain::StartGame() { launch::StartGame(*ModManager, GameDir); }

void TfrmMain::imgModHP_MOClick() { launch::OpenModHomepage(*ModManager); }
