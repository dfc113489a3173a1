#pragma once

#include <windows.h>

#include "system/UniqueHandle.h"

namespace gw {

inline void DeleteGdiObject(HGDIOBJ object) noexcept { DeleteObject(object); }

// The handles of windows, menus and GDI objects, each closed exactly once.
using UniqueBitmap = UniqueHandle<NullHandleTraits<HBITMAP, &DeleteGdiObject>>;
using UniqueFont = UniqueHandle<NullHandleTraits<HFONT, &DeleteGdiObject>>;
using UniqueBrush = UniqueHandle<NullHandleTraits<HBRUSH, &DeleteGdiObject>>;
using UniqueDc = UniqueHandle<NullHandleTraits<HDC, &DeleteDC>>;
using UniqueHwnd = UniqueHandle<NullHandleTraits<HWND, &DestroyWindow>>;
using UniqueMenu = UniqueHandle<NullHandleTraits<HMENU, &DestroyMenu>>;
using UniqueIcon = UniqueHandle<NullHandleTraits<HICON, &DestroyIcon>>;
using UniqueHook = UniqueHandle<NullHandleTraits<HHOOK, &UnhookWindowsHookEx>>;

}  // namespace gw
