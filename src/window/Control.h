#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "window/Dpi.h"
#include "window/Gdi.h"
#include "window/Handles.h"

namespace gw {

class Control;

enum class MouseButton { Left, Right, Middle };

// The window a control is on (a form): the scale it draws at, the skin its pictures
// come from, and the repainting of what the control changes.
class ControlHost {
public:
    [[nodiscard]] virtual Scaling HostScale() const noexcept = 0;
    [[nodiscard]] virtual const PictureSkin& HostPictures() const noexcept = 0;
    // The picture `resource` of the skin at the host's scale, placed at `layoutOrigin`,
    // shared with the host's other controls that show it the same.
    [[nodiscard]] virtual std::shared_ptr<const UniqueBitmap> HostBitmap(const char* resource,
                                                                         POINT layoutOrigin) const = 0;
    // Repaints the control's rectangle.
    virtual void InvalidateControl(const Control& control) = 0;
    // A control was shown or hidden: what lies under the pointer may have changed.
    virtual void ControlVisibilityChanged() = 0;

protected:
    ~ControlHost() = default;
    // Puts a control on this host.
    void Attach(Control& control) noexcept;
};

// A windowless control: a rectangle of its form that the form paints and whose
// mouse events the form routes to it. Handlers are fields the form's owner fills.
class Control {
public:
    Control(std::string name, int left, int top, int width, int height, bool visible);
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;
    virtual ~Control() = default;

    const std::string Name;
    const RECT Bounds;  // client coordinates in layout units; right and bottom exclusive

    // The scaling of the form the control is on (the layout's own without a form),
    // and the control's rectangle in the form's device pixels.
    [[nodiscard]] Scaling Scale() const noexcept;
    [[nodiscard]] RECT DeviceBounds() const noexcept { return Scale().Rect(Bounds); }

    [[nodiscard]] bool Visible() const noexcept { return visible_; }
    void SetVisible(bool visible);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }

    [[nodiscard]] bool Contains(POINT point) const noexcept { return PtInRect(&Bounds, point) != FALSE; }

    // Draws the control into the form's back buffer, in device pixels; the default
    // draws nothing.
    virtual void Paint(HDC dc) const;

    // The pointer came onto the control, or left it, as the form's mouse tracking
    // finds it: each raises its handler below. A control that draws where the
    // pointer is keeps its state here as well.
    virtual void MouseEntered();
    virtual void MouseLeft();

    std::function<void()> OnClick;
    std::function<void()> OnMouseEnter;
    std::function<void()> OnMouseLeave;
    std::function<void(MouseButton button, int x, int y)> OnMouseDown;
    // A right press and release on the control.
    std::function<void()> OnRightClick;
    // The wheel turned by whole notches over the control: positive away from the
    // player (up), negative towards the player (down).
    std::function<void(int notches)> OnMouseWheel;

    // The form the control is on; null before it is added to one.
    [[nodiscard]] const ControlHost* Host() const noexcept { return host_; }

protected:
    // Asks the form to repaint this control's rectangle.
    void Invalidate() const;

private:
    friend class ControlHost;
    ControlHost* host_ = nullptr;
    bool visible_;
};

// A picture from the executable's resources as a control shows it: drawn at its
// natural size from the control's top-left corner and cut at the control's edges.
// The natural size is the 100% bitmap's, scaled with the form: the bitmap comes from
// the form's skin, in the set drawn for the form's scale, or is scaled to it
// (LoadScaledBitmap), and is loaded anew when the scale changes; without a form it
// is the 100% bitmap. A missing resource draws nothing. `control` is the one that
// shows it, the same in every call.
class ControlBitmap {
public:
    explicit ControlBitmap(std::string resource) : resource_(std::move(resource)) {}

    // Whether the resource has a bitmap at the control's scale.
    [[nodiscard]] bool Present(const Control& control) const;
    void Paint(HDC dc, const Control& control) const;

private:
    // Loads the bitmap for the control's scale when it has none for it yet.
    void Load(const Control& control) const;

    std::string resource_;
    mutable std::shared_ptr<const UniqueBitmap> bitmap_;
    mutable SIZE size_{};  // device pixels
    mutable int loadedDpi_ = 0;
};

// A control that shows one picture (ControlBitmap).
class Picture : public Control {
public:
    Picture(std::string name, int left, int top, int width, int height, bool visible, const char* resource);

    [[nodiscard]] bool HasBitmap() const { return bitmap_.Present(*this); }
    void Paint(HDC dc) const override { bitmap_.Paint(dc, *this); }

private:
    ControlBitmap bitmap_;
};

// One line of text on a transparent background, of fixed size. "&" is shown as
// itself; text that does not fit is cut, with an ellipsis where asked for. The font
// is the form's, made for its scale; the form sets a new one when the scale changes.
class Label : public Control {
public:
    Label(std::string name, int left, int top, int width, int height, bool visible, HFONT font, COLORREF color,
          bool ellipsis);

    [[nodiscard]] const std::string& Caption() const noexcept { return caption_; }
    void SetCaption(const std::string& caption);
    void SetFont(HFONT font);
    // Whether `text` would show whole on the label, in its font at its form's scale.
    [[nodiscard]] bool Fits(const std::string& text) const;

    void Paint(HDC dc) const override;

private:
    std::string caption_;
    HFONT font_;  // owned by the form
    COLORREF color_;
    bool ellipsis_;
};

}  // namespace gw
