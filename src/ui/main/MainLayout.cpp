#include "app/TfrmMain.h"
#include "platform/Gdi.h"

// The window's controls, bottom to top: each later control is drawn over the earlier
// ones and alone receives the mouse where they overlap.

void TfrmMain::BuildControls() {
    windowFont_ = gw::MakeTahoma(11);
    titleFont_ = gw::MakeTahoma(13, true);
    versionFont_ = gw::MakeTahoma(13);
    SendMessageA(Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(windowFont_.get()), FALSE);

    auto picture = [this](const char* name, int left, int top, int width, int height, bool visible,
                          const char* resource) {
        return Add<gw::Picture>(name, left, top, width, height, visible, resource);
    };

    imgBackground = picture("imgBackground", 0, 32, 432, 417, true, "IMGBACKGROUND");
    imgBackground->OnMouseEnter = [this] { imgBackgroundMouseEnter(); };
    imgHeader = picture("imgHeader", 0, 0, 399, 34, true, "IMGHEADER");
    imgHeader->OnMouseDown = [this](gw::MouseButton button, int x, int y) { imgHeaderMouseDown(button, x, y); };
    imgHeader->OnMouseEnter = [this] { imgHeaderMouseEnter(); };
    imgClose = picture("imgClose", 399, 0, 33, 34, true, "IMGCLOSE");
    imgClose->OnMouseEnter = [this] { imgCloseMouseEnter(); };
    imgClose_MO = picture("imgClose_MO", 399, 0, 33, 34, false, "IMGCLOSE_MO");
    imgClose_MO->OnClick = [this] { imgClose_MOClick(); };
    imgClose_MO->OnMouseLeave = [this] { imgClose_MOMouseLeave(); };
    imgSettings = picture("imgSettings", 21, 397, 84, 30, true, "IMGSETTINGS");
    imgSettings->OnMouseEnter = [this] { imgSettingsMouseEnter(); };
    imgSettings_MO = picture("imgSettings_MO", 21, 397, 84, 30, false, "IMGSETTINGS_MO");
    imgSettings_MO->OnClick = [this] { imgSettings_MOClick(); };
    imgSettings_MO->OnMouseLeave = [this] { imgSettings_MOMouseLeave(); };
    imgStart = picture("imgStart", 165, 378, 102, 49, true, "IMGSTART");
    imgStart->OnMouseEnter = [this] { imgStartMouseEnter(); };
    imgStart_MO = picture("imgStart_MO", 165, 378, 102, 49, false, "IMGSTART_MO");
    imgStart_MO->OnClick = [this] { imgStart_MOClick(); };
    imgStart_MO->OnMouseLeave = [this] { imgStart_MOMouseLeave(); };
    imgModHP = picture("imgModHP", 327, 397, 86, 30, true, "IMGMODHP");
    imgModHP->OnMouseEnter = [this] { imgModHPMouseEnter(); };
    imgModHP_MO = picture("imgModHP_MO", 327, 397, 86, 30, false, "IMGMODHP_MO");
    imgModHP_MO->OnClick = [this] { imgModHP_MOClick(); };
    imgModHP_MO->OnMouseLeave = [this] { imgModHP_MOMouseLeave(); };
    imgDescScrollDown = picture("imgDescScrollDown", 352, 295, 24, 43, true, "IMGDESCSCROLLDOWN");
    imgDescScrollDown->OnMouseEnter = [this] { imgDescScrollDownMouseEnter(); };
    imgDescScrollDown_MO = picture("imgDescScrollDown_MO", 352, 295, 24, 43, false, "IMGDESCSCROLLDOWN_MO");
    imgDescScrollDown_MO->OnClick = [this] { imgDescScrollDown_MOClick(); };
    imgDescScrollDown_MO->OnMouseLeave = [this] { imgDescScrollDown_MOMouseLeave(); };
    imgDescScrollUp = picture("imgDescScrollUp", 352, 253, 24, 43, true, "IMGDESCSCROLLUP");
    imgDescScrollUp->OnMouseEnter = [this] { imgDescScrollUpMouseEnter(); };
    imgDescScrollUp_MO = picture("imgDescScrollUp_MO", 352, 253, 24, 43, false, "IMGDESCSCROLLUP_MO");
    imgDescScrollUp_MO->OnClick = [this] { imgDescScrollUp_MOClick(); };
    imgDescScrollUp_MO->OnMouseLeave = [this] { imgDescScrollUp_MOMouseLeave(); };
    imgModList1 = picture("imgModList1", 75, 70, 256, 24, true, "ROWDARK");
    imgModList1->OnMouseEnter = [this] { imgModList1MouseEnter(); };
    imgModListUp = picture("imgModListUp", 331, 70, 26, 72, true, "IMGMODLISTUP");
    imgModListUp->OnMouseEnter = [this] { imgModListUpMouseEnter(); };
    imgModListUp_MO = picture("imgModListUp_MO", 331, 70, 26, 72, false, "IMGMODLISTUP_MO");
    imgModListUp_MO->OnClick = [this] { imgModListUp_MOClick(); };
    imgModListUp_MO->OnMouseLeave = [this] { imgModListUp_MOMouseLeave(); };
    imgModListDown = picture("imgModListDown", 331, 142, 26, 72, true, "IMGMODLISTDOWN");
    imgModListDown->OnMouseEnter = [this] { imgModListDownMouseEnter(); };
    imgModListDown_MO = picture("imgModListDown_MO", 331, 142, 26, 72, false, "IMGMODLISTDOWN_MO");
    imgModListDown_MO->OnClick = [this] { imgModListDown_MOClick(); };
    imgModListDown_MO->OnMouseLeave = [this] { imgModListDown_MOMouseLeave(); };
    imgModList2 = picture("imgModList2", 75, 94, 256, 24, true, "ROWLIGHT");
    imgModList2->OnMouseEnter = [this] { imgModList2MouseEnter(); };
    imgModList4 = picture("imgModList4", 75, 142, 256, 24, true, "ROWLIGHT");
    imgModList4->OnMouseEnter = [this] { imgModList4MouseEnter(); };
    imgModList3 = picture("imgModList3", 75, 118, 256, 24, true, "ROWDARK");
    imgModList3->OnMouseEnter = [this] { imgModList3MouseEnter(); };
    imgModList6 = picture("imgModList6", 75, 190, 256, 24, true, "ROWLIGHT");
    imgModList6->OnMouseEnter = [this] { imgModList6MouseEnter(); };
    imgModList5 = picture("imgModList5", 75, 166, 256, 24, true, "ROWDARK");
    imgModList5->OnMouseEnter = [this] { imgModList5MouseEnter(); };
    imgModList1_MO = picture("imgModList1_MO", 75, 70, 256, 24, false, "ROWDARK_MO");
    imgModList1_MO->OnClick = [this] { imgModList1_MOClick(); };
    imgModList1_MO->OnMouseLeave = [this] { imgModList1_MOMouseLeave(); };
    imgModList3_MO = picture("imgModList3_MO", 75, 118, 256, 24, false, "ROWDARK_MO");
    imgModList3_MO->OnClick = [this] { imgModList3_MOClick(); };
    imgModList3_MO->OnMouseLeave = [this] { imgModList3_MOMouseLeave(); };
    imgModList5_MO = picture("imgModList5_MO", 75, 166, 256, 24, false, "ROWDARK_MO");
    imgModList5_MO->OnClick = [this] { imgModList5_MOClick(); };
    imgModList5_MO->OnMouseLeave = [this] { imgModList5_MOMouseLeave(); };
    imgModList2_MO = picture("imgModList2_MO", 75, 94, 256, 24, false, "ROWLIGHT_MO");
    imgModList2_MO->OnClick = [this] { imgModList2_MOClick(); };
    imgModList2_MO->OnMouseLeave = [this] { imgModList2_MOMouseLeave(); };
    imgModList4_MO = picture("imgModList4_MO", 75, 142, 256, 24, false, "ROWLIGHT_MO");
    imgModList4_MO->OnClick = [this] { imgModList4_MOClick(); };
    imgModList4_MO->OnMouseLeave = [this] { imgModList4_MOMouseLeave(); };
    imgModList6_MO = picture("imgModList6_MO", 75, 190, 256, 24, false, "ROWLIGHT_MO");
    imgModList6_MO->OnClick = [this] { imgModList6_MOClick(); };
    imgModList6_MO->OnMouseLeave = [this] { imgModList6_MOMouseLeave(); };
    imgModList1_SEL = picture("imgModList1_SEL", 75, 70, 256, 24, false, "ROWSEL");
    imgModList2_SEL = picture("imgModList2_SEL", 75, 94, 256, 24, false, "ROWSEL");
    imgModList3_SEL = picture("imgModList3_SEL", 75, 118, 256, 24, false, "ROWSEL");
    imgModList4_SEL = picture("imgModList4_SEL", 75, 142, 256, 24, false, "ROWSEL");
    imgModList5_SEL = picture("imgModList5_SEL", 75, 166, 256, 24, false, "ROWSEL");
    imgModList6_SEL = picture("imgModList6_SEL", 75, 190, 256, 24, false, "ROWSEL");

    // Rows 1, 3 and 5 lie on the dark stripe, rows 2, 4 and 6 on the light one.
    auto rowColor = [](int k) { return k % 2 == 1 ? RGB(255, 255, 255) : RGB(0, 0, 0); };
    eMod1 = Add<gw::Label>("eMod1", 88, 72, 193, 16, true, titleFont_.get(), rowColor(1), true);
    eMod1->OnClick = [this] { eMod1Click(); };
    eMod1->OnMouseEnter = [this] { eMod1MouseEnter(); };
    eMod2 = Add<gw::Label>("eMod2", 88, 98, 193, 16, true, titleFont_.get(), rowColor(2), true);
    eMod2->OnClick = [this] { eMod2Click(); };
    eMod2->OnMouseEnter = [this] { eMod2MouseEnter(); };
    eMod3 = Add<gw::Label>("eMod3", 88, 121, 193, 16, true, titleFont_.get(), rowColor(3), true);
    eMod3->OnClick = [this] { eMod3Click(); };
    eMod3->OnMouseEnter = [this] { eMod3MouseEnter(); };
    eMod4 = Add<gw::Label>("eMod4", 88, 146, 193, 16, true, titleFont_.get(), rowColor(4), true);
    eMod4->OnClick = [this] { eMod4Click(); };
    eMod4->OnMouseEnter = [this] { eMod4MouseEnter(); };
    eMod5 = Add<gw::Label>("eMod5", 88, 169, 193, 16, true, titleFont_.get(), rowColor(5), true);
    eMod5->OnClick = [this] { eMod5Click(); };
    eMod5->OnMouseEnter = [this] { eMod5MouseEnter(); };
    eMod6 = Add<gw::Label>("eMod6", 88, 194, 193, 16, true, titleFont_.get(), rowColor(6), true);
    eMod6->OnClick = [this] { eMod6Click(); };
    eMod6->OnMouseEnter = [this] { eMod6MouseEnter(); };
    eModV1 = Add<gw::Label>("eModV1", 297, 72, 29, 16, true, versionFont_.get(), rowColor(1), true);
    eModV1->OnClick = [this] { eModV1Click(); };
    eModV1->OnMouseEnter = [this] { eMod1MouseEnter(); };
    eModV2 = Add<gw::Label>("eModV2", 297, 98, 29, 16, true, versionFont_.get(), rowColor(2), true);
    eModV2->OnClick = [this] { eModV2Click(); };
    eModV2->OnMouseEnter = [this] { eMod2MouseEnter(); };
    eModV3 = Add<gw::Label>("eModV3", 297, 121, 29, 16, true, versionFont_.get(), rowColor(3), true);
    eModV3->OnClick = [this] { eModV3Click(); };
    eModV3->OnMouseEnter = [this] { eMod3MouseEnter(); };
    eModV4 = Add<gw::Label>("eModV4", 297, 146, 29, 16, true, versionFont_.get(), rowColor(4), true);
    eModV4->OnClick = [this] { eModV4Click(); };
    eModV4->OnMouseEnter = [this] { eMod4MouseEnter(); };
    eModV5 = Add<gw::Label>("eModV5", 297, 169, 29, 16, true, versionFont_.get(), rowColor(5), true);
    eModV5->OnClick = [this] { eModV5Click(); };
    eModV5->OnMouseEnter = [this] { eMod5MouseEnter(); };
    eModV6 = Add<gw::Label>("eModV6", 297, 194, 29, 16, true, versionFont_.get(), rowColor(6), true);
    eModV6->OnClick = [this] { eModV6Click(); };
    eModV6->OnMouseEnter = [this] { eMod6MouseEnter(); };

    imgDesc = picture("imgDesc", 55, 253, 297, 85, true, "IMGDESC");
    COLORREF windowText = GetSysColor(COLOR_WINDOWTEXT);
    eDesc1 = Add<gw::Label>("eDesc1", 64, 263, 282, 13, true, windowFont_.get(), windowText, false);
    eDesc2 = Add<gw::Label>("eDesc2", 64, 275, 282, 13, true, windowFont_.get(), windowText, false);
    eDesc3 = Add<gw::Label>("eDesc3", 64, 288, 282, 13, true, windowFont_.get(), windowText, false);
    eDesc4 = Add<gw::Label>("eDesc4", 64, 300, 282, 13, true, windowFont_.get(), windowText, false);
    eDesc5 = Add<gw::Label>("eDesc5", 64, 312, 282, 13, true, windowFont_.get(), windowText, false);

    // Never shown: it only breaks descriptions into the panel's lines. It starts
    // empty, so scrolling before any selection shows nothing.
    eTempMemo = std::make_unique<gw::Memo>(Handle(), 2, 8, 289, 70, windowFont_.get());

    OnMouseLeave = [this] { FormMouseLeave(); };

    rows_ = {imgModList1, imgModList2, imgModList3, imgModList4, imgModList5, imgModList6};
    rowTwins_ = {imgModList1_MO, imgModList2_MO, imgModList3_MO, imgModList4_MO, imgModList5_MO, imgModList6_MO};
    rowSelections_ = {imgModList1_SEL, imgModList2_SEL, imgModList3_SEL,
                      imgModList4_SEL, imgModList5_SEL, imgModList6_SEL};
    titles_ = {eMod1, eMod2, eMod3, eMod4, eMod5, eMod6};
    versions_ = {eModV1, eModV2, eModV3, eModV4, eModV5, eModV6};
    descLines_ = {eDesc1, eDesc2, eDesc3, eDesc4, eDesc5};
}
