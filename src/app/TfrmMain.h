#pragma once

#include <array>
#include <memory>
#include <string>

#include "catalogue/Mod.h"
#include "platform/Control.h"
#include "platform/Form.h"
#include "platform/Memo.h"
#include "platform/UniqueHandle.h"

class TfrmSettings;

// The launcher's main window and the controller of the launcher: it owns the mod
// catalogue and knows where the game is installed. The skinned window itself (its
// controls, hover, drag, the mod list and the description panel) lives in ui/main/.
class TfrmMain : public gw::Form {
public:
    TfrmMain();
    ~TfrmMain() override;

    // ---- controller (app/) ----
    CModManager* ModManager = nullptr;  // lives until the process ends
    std::string ModsDir;
    std::string GameDir;
    std::string Language;

    // Runs once, before the window first becomes visible: scan, fill, update check.
    void FormShow();
    // Finds the game and scans its mods into ModManager.
    void LoadMods();
    // Tells the player when a newer launcher exists; silent on every failure.
    void CheckForUpdate();

    // ---- controls, in stacking order (ui/main/MainLayout.cpp) ----
    gw::Picture* imgBackground = nullptr;
    gw::Picture* imgHeader = nullptr;
    gw::Picture* imgClose = nullptr;
    gw::Picture* imgClose_MO = nullptr;
    gw::Picture* imgSettings = nullptr;
    gw::Picture* imgSettings_MO = nullptr;
    gw::Picture* imgStart = nullptr;
    gw::Picture* imgStart_MO = nullptr;
    gw::Picture* imgModHP = nullptr;
    gw::Picture* imgModHP_MO = nullptr;
    gw::Picture* imgDescScrollDown = nullptr;
    gw::Picture* imgDescScrollDown_MO = nullptr;
    gw::Picture* imgDescScrollUp = nullptr;
    gw::Picture* imgDescScrollUp_MO = nullptr;
    gw::Picture* imgModList1 = nullptr;
    gw::Picture* imgModListUp = nullptr;
    gw::Picture* imgModListUp_MO = nullptr;
    gw::Picture* imgModListDown = nullptr;
    gw::Picture* imgModListDown_MO = nullptr;
    gw::Picture* imgModList2 = nullptr;
    gw::Picture* imgModList4 = nullptr;
    gw::Picture* imgModList3 = nullptr;
    gw::Picture* imgModList6 = nullptr;
    gw::Picture* imgModList5 = nullptr;
    gw::Picture* imgModList1_MO = nullptr;
    gw::Picture* imgModList3_MO = nullptr;
    gw::Picture* imgModList5_MO = nullptr;
    gw::Picture* imgModList2_MO = nullptr;
    gw::Picture* imgModList4_MO = nullptr;
    gw::Picture* imgModList6_MO = nullptr;
    gw::Picture* imgModList1_SEL = nullptr;
    gw::Picture* imgModList2_SEL = nullptr;
    gw::Picture* imgModList3_SEL = nullptr;
    gw::Picture* imgModList4_SEL = nullptr;
    gw::Picture* imgModList5_SEL = nullptr;
    gw::Picture* imgModList6_SEL = nullptr;
    gw::Label* eMod1 = nullptr;
    gw::Label* eMod2 = nullptr;
    gw::Label* eMod3 = nullptr;
    gw::Label* eMod4 = nullptr;
    gw::Label* eMod5 = nullptr;
    gw::Label* eMod6 = nullptr;
    gw::Label* eModV1 = nullptr;
    gw::Label* eModV2 = nullptr;
    gw::Label* eModV3 = nullptr;
    gw::Label* eModV4 = nullptr;
    gw::Label* eModV5 = nullptr;
    gw::Label* eModV6 = nullptr;
    gw::Picture* imgDesc = nullptr;
    gw::Label* eDesc1 = nullptr;
    gw::Label* eDesc2 = nullptr;
    gw::Label* eDesc3 = nullptr;
    gw::Label* eDesc4 = nullptr;
    gw::Label* eDesc5 = nullptr;
    std::unique_ptr<gw::Memo> eTempMemo;  // hidden; wraps the start of the description into lines

    // ---- skin (ui/main/SkinHandlers.cpp) ----
    void imgBackgroundMouseEnter();
    void imgHeaderMouseEnter();
    void FormMouseLeave();
    void imgHeaderMouseDown(gw::MouseButton Button, int X, int Y);
    void imgCloseMouseEnter();
    void imgClose_MOMouseLeave();
    void imgSettingsMouseEnter();
    void imgSettings_MOMouseLeave();
    void imgStartMouseEnter();
    void imgStart_MOMouseLeave();
    void imgModHPMouseEnter();
    void imgModHP_MOMouseLeave();
    void imgDescScrollDownMouseEnter();
    void imgDescScrollDown_MOMouseLeave();
    void imgDescScrollUpMouseEnter();
    void imgDescScrollUp_MOMouseLeave();
    void imgModListUpMouseEnter();
    void imgModListUp_MOMouseLeave();
    void imgModListDownMouseEnter();
    void imgModListDown_MOMouseLeave();
    void imgClose_MOClick();
    void imgSettings_MOClick();
    void imgStart_MOClick();
    void imgModHP_MOClick();
    void StartGame();

    // ---- mod list (ui/main/ModList.cpp) ----
    // Refills the six list rows from the catalogue.
    virtual void Update();
    void imgModListDown_MOClick();
    void imgModListUp_MOClick();
    void imgModList1MouseEnter();
    void imgModList1_MOClick();
    void imgModList1_MOMouseLeave();
    void eMod1Click();
    void eModV1Click();
    void eMod1MouseEnter();
    void imgModList2MouseEnter();
    void imgModList2_MOClick();
    void imgModList2_MOMouseLeave();
    void eMod2Click();
    void eModV2Click();
    void eMod2MouseEnter();
    void imgModList3MouseEnter();
    void imgModList3_MOClick();
    void imgModList3_MOMouseLeave();
    void eMod3Click();
    void eModV3Click();
    void eMod3MouseEnter();
    void imgModList4MouseEnter();
    void imgModList4_MOClick();
    void imgModList4_MOMouseLeave();
    void eMod4Click();
    void eModV4Click();
    void eMod4MouseEnter();
    void imgModList5MouseEnter();
    void imgModList5_MOClick();
    void imgModList5_MOMouseLeave();
    void eMod5Click();
    void eModV5Click();
    void eMod5MouseEnter();
    void imgModList6MouseEnter();
    void imgModList6_MOClick();
    void imgModList6_MOMouseLeave();
    void eMod6Click();
    void eModV6Click();
    void eMod6MouseEnter();

    // ---- description panel (ui/main/DescriptionPanel.cpp) ----
    void ShowDescription(std::string text);
    void imgDescScrollDown_MOClick();
    void imgDescScrollUp_MOClick();

protected:
    void OnShow() override;
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void BuildControls();
    // Row k (0-based) of the list: selects its mod; swaps in its hover picture.
    void SelectRow(int row);
    void HoverRow(int row);
    void StepList(int delta);

    gw::UniqueFont windowFont_;
    gw::UniqueFont titleFont_;
    gw::UniqueFont versionFont_;
    std::array<gw::Picture*, 6> rows_{};
    std::array<gw::Picture*, 6> rowTwins_{};
    std::array<gw::Picture*, 6> rowSelections_{};
    std::array<gw::Label*, 6> titles_{};
    std::array<gw::Label*, 6> versions_{};
    std::array<gw::Label*, 5> descLines_{};
    std::string description_;  // the last non-empty description shown, which the scroll buttons show again
    bool shown_ = false;
};

// The two windows of the launcher, alive for the whole run.
extern TfrmMain* frmMain;
extern TfrmSettings* frmSettings;
