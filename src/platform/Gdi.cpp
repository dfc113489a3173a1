#include "platform/Gdi.h"

namespace gw {

UniqueFont MakeTahoma(int characterHeight, bool bold, bool underline) {
    // A negative height asks for the character height, without the internal leading.
    return UniqueFont(CreateFontA(-characterHeight, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, underline ? TRUE : FALSE,
                                  FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                  DEFAULT_PITCH | FF_DONTCARE, "Tahoma"));
}

UniqueBitmap LoadBitmapResource(const char* name) {
    return UniqueBitmap(
        static_cast<HBITMAP>(LoadImageA(GetModuleHandleA(nullptr), name, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
}

}  // namespace gw
