#pragma once

#include <windows.h>

#include "SkinLayout.h"

#include "window/Form.h"
#include "window/Gdi.h"

namespace gw::ui {

// The launcher's look, which the window library leaves to us.

// The face of every text of the launcher's windows.
inline constexpr char FontFace[] = "Tahoma";

// The scales, in percent, that the skin's bitmaps are drawn for: NAME for 100 and
// NAME_200 for 200.
inline constexpr const auto& BitmapSets = layout::BitmapSets;

// The colour of the skin's see-through pixels: fuchsia.
inline constexpr COLORREF ColorKey = RGB(255, 0, 255);

// How opaque the main window is while dragged, of 255.
inline constexpr BYTE DragAlpha = 120;

inline constexpr gw::PictureSkin Pictures{BitmapSets, ColorKey};
inline constexpr gw::FormSkin MainWindowSkin{Pictures, DragAlpha};

// A font of the launcher's face.
inline gw::UniqueFont MakeFont(int characterHeight, bool bold = false, bool underline = false) {
    return gw::MakeFont(FontFace, characterHeight, bold, underline);
}

}  // namespace gw::ui
