#pragma once

#include <windows.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "window/Dpi.h"
#include "window/Handles.h"
#include "window/PictureScaling.h"

namespace gw {

// BeginPaint and EndPaint around the painting of one WM_PAINT.
class PaintScope {
public:
    explicit PaintScope(HWND window) : window_(window) { dc_ = BeginPaint(window_, &paint_); }
    PaintScope(const PaintScope&) = delete;
    PaintScope& operator=(const PaintScope&) = delete;
    ~PaintScope() { EndPaint(window_, &paint_); }

    [[nodiscard]] HDC Dc() const noexcept { return dc_; }
    // The part of the window that needs painting.
    [[nodiscard]] const RECT& Dirty() const noexcept { return paint_.rcPaint; }

private:
    HWND window_;
    PAINTSTRUCT paint_{};
    HDC dc_ = nullptr;
};

// GetDC and ReleaseDC around a short use of a window's device context (the screen's
// for a null window), such as measuring text.
class WindowDc {
public:
    explicit WindowDc(HWND window) : window_(window), dc_(GetDC(window)) {}
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;
    ~WindowDc() {
        if (dc_ != nullptr) ReleaseDC(window_, dc_);
    }

    [[nodiscard]] HDC Dc() const noexcept { return dc_; }

private:
    HWND window_;
    HDC dc_;
};

// Selects an object (font, bitmap) into a device context for the scope's lifetime
// and puts the one it replaced back at the end.
class SelectScope {
public:
    SelectScope(HDC dc, HGDIOBJ object) : dc_(dc), old_(SelectObject(dc, object)) {}
    SelectScope(const SelectScope&) = delete;
    SelectScope& operator=(const SelectScope&) = delete;
    ~SelectScope() { SelectObject(dc_, old_); }

private:
    HDC dc_;
    HGDIOBJ old_;
};

// A font of the given face and character height in pixels (without internal leading).
UniqueFont MakeFont(const char* face, int characterHeight, bool bold = false, bool underline = false);

// The DPI of the monitor a window is on, as the system reports it to this process;
// the system's DPI where the system knows no DPI per window.
[[nodiscard]] int WindowDpi(HWND window) noexcept;

// How a skin keeps its pictures: the scales its bitmap sets are drawn for (in
// percent, ascending; see PickBitmapSet and BitmapSetName) and the colour key whose
// pixels are see-through. The ui chooses both.
struct PictureSkin {
    std::span<const int> Sets;
    COLORREF Key = 0;
};

// A picture resource of this program by name (a PNG resource, which the build makes
// of the skin's bitmaps), decoded; empty (no width) when the resource does not exist
// or is not a picture.
Pixels LoadPictureResource(const char* name);

// How a bitmap made of pixels holds them. A control of the system that shows it
// (the dialog's pictures) gets 24 bits a pixel: a 32-bit one would have an alpha
// byte, which a picture control may blend with. A form's own drawing gets 32 bits,
// which BitBlt copies into the form's 32-bit back buffer as they are instead of
// converting every pixel (a few ms for the background under Wine at every paint).
enum class BitmapUse { SystemControl, FormDrawing };

// The same picture as a DIB section (BitmapOf); empty when the resource does not
// exist, so a missing picture shows nothing.
UniqueBitmap LoadBitmapResource(const char* name);

// The resource name of a picture in one of the skin's bitmap sets: NAME for 100,
// NAME_<set> for the others.
std::string BitmapSetName(const char* name, int set);

// A picture of `skin` for a window at `scale` whose top-left corner lies at
// `layoutOrigin`, from the bitmap set that PickBitmapSet picks (the 100% set where
// that one lacks it), scaled by ScalePicture unless the set is drawn for this scale.
// Empty when the resource does not exist.
UniqueBitmap LoadScaledBitmap(const char* name, const PictureSkin& skin, Scaling scale, POINT layoutOrigin,
                              BitmapUse use = BitmapUse::SystemControl);

// The pictures a window shows, each loaded once: controls that show the same picture
// where it comes out the same (at a set's own scale, anywhere; scaled, at the same
// place) share one bitmap. A bitmap lives as long as a control holds it.
class PictureCache {
public:
    // LoadScaledBitmap's picture, the one already loaded when there is one.
    std::shared_ptr<const UniqueBitmap> Get(const char* name, const PictureSkin& skin, Scaling scale,
                                            POINT layoutOrigin);

private:
    std::map<std::string, std::weak_ptr<const UniqueBitmap>> bitmaps_;
};

// A bitmap's pixels, and a bitmap made of pixels.
Pixels PixelsOf(HBITMAP bitmap);
UniqueBitmap BitmapOf(const Pixels& pixels, BitmapUse use = BitmapUse::SystemControl);

// How a window shows its static controls that are links (`isLink`): WM_CTLCOLORSTATIC
// of a link paints it blue on the dialog's face (the answer is the brush), and
// WM_SETCURSOR over a link's client area shows the hand (the answer is TRUE). Nothing
// for another message or control, which the window handles as before.
std::optional<LRESULT> ShowLinks(UINT message, WPARAM wParam, LPARAM lParam, const std::function<bool(HWND)>& isLink);

}  // namespace gw
