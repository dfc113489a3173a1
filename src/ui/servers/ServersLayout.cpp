#include "ui/servers/ServersLayout.h"

#include <algorithm>
#include <numeric>

namespace gw::ui {

namespace {

// In layout pixels.
constexpr int kMargin = 8;
constexpr int kRowHeight = 23;
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 25;
constexpr int kButtonGap = 6;
constexpr int kButtonPadding = 16;  // around a button's text
constexpr int kFilterWidth = 170;
constexpr int kLeastFilterWidth = 60;
constexpr int kLeastScopeWidth = 120;
constexpr int kBoxPadding = 8;  // after a box's text
constexpr int kBoxGap = 4;
// The players pane's share of the height between the filter row and the bottom, its
// least height, and the least height the list keeps before the pane gives way.
constexpr int kPanePercent = 42;
constexpr int kPaneLeastHeight = 170;
constexpr int kListLeastHeight = 150;
// The columns' designed and least widths, by servers::Column (the mod's last); 0: the
// column never gives way on its own.
constexpr int kColumnWidths[] = {52, 262, 64, 150, 90, 52, 56, 96, 120};
constexpr int kLeastColumnWidths[] = {0, 120, 0, 80, 0, 0, 0, 0, 80};
constexpr int kPaneInfoWidth = 250;
// The players' columns' designed widths (by PlayerColumn), and the name's least width.
constexpr int kPlayerColumnWidths[] = {190, 56, 48, 52, 44};
constexpr int kLeastPlayerNameWidth = 100;
constexpr int kPaneTitleHeight = 18;

RECT At(int x, int y, int w, int h) { return {x, y, x + std::max(w, 0), y + std::max(h, 0)}; }

// Shares `room` out over `wanted` widths: each as wanted while they fit, else in
// proportion to them.
void Squeeze(std::vector<int>& widths, int room) {
    const long long total = std::accumulate(widths.begin(), widths.end(), 0LL);
    if (total <= room || total == 0) return;
    for (int& width : widths) width = static_cast<int>(width * std::max(room, 0) / total);
}

}  // namespace

SIZE LeastServersClientSize(gw::Scaling scale, SIZE room) {
    const SIZE least = {scale.Length(ServersLeastClientSize.cx), scale.Length(ServersLeastClientSize.cy)};
    return {std::min(least.cx, std::max(room.cx, 0L)), std::min(least.cy, std::max(room.cy, 0L))};
}

ServersLayout LayOutServersWindow(const ServersLayoutInput& in) {
    const gw::Scaling scale = in.Scale;
    auto px = [&](int layout) { return scale.Length(layout); };
    const int width = in.Client.cx;
    const int height = in.Client.cy;
    const int margin = px(kMargin);
    const int row = std::max(px(kRowHeight), in.LineHeight + px(4));
    ServersLayout out;

    // The filter row: label, field, five boxes, the choice of mods. The parts that
    // cannot give way are the texts; the field and the choice share the rest. When even
    // their least widths do not fit, the boxes go to a second row of their own.
    const int label = in.FilterLabelText + px(4);
    std::vector<int> boxes;
    for (int text : in.BoxTexts) boxes.push_back(in.CheckWidth + text + px(kBoxPadding));
    const int boxesWidth = std::accumulate(boxes.begin(), boxes.end(), 0) +
                           static_cast<int>(boxes.size()) * px(kBoxGap);
    const int room = width - 2 * margin - label - px(2) - px(10);
    const int least = px(kLeastFilterWidth) + px(kLeastScopeWidth);
    out.FilterOnTwoRows = room - boxesWidth < least;
    const int shared = out.FilterOnTwoRows ? room : room - boxesWidth;
    const int field = std::clamp(shared - px(kLeastScopeWidth), std::min(px(kLeastFilterWidth), shared / 3),
                                 px(kFilterWidth));
    const int scope = std::max(shared - field, 0);
    int x = margin;
    out.FilterLabel = At(x, margin, label, row);
    x += label + px(2);
    out.Filter = At(x, margin, field, row);
    x += field + px(10);
    int boxTop = margin;
    if (out.FilterOnTwoRows) {
        out.Scope = At(x, margin, std::min(scope, width - margin - x), px(200));
        // The second row: the boxes from the left, in proportion if even they do not fit.
        Squeeze(boxes, width - 2 * margin - static_cast<int>(boxes.size()) * px(kBoxGap));
        boxTop = margin + row + px(4);
        x = margin;
    }
    for (std::size_t i = 0; i < out.Boxes.size(); ++i) {
        out.Boxes[i] = At(x, boxTop, boxes[i], row);
        x += boxes[i] + px(kBoxGap);
    }
    if (!out.FilterOnTwoRows) out.Scope = At(x, margin, std::min(scope, width - margin - x), px(200));

    // The bottom row: the buttons at the right, each at least as wide as designed and
    // as its text needs.
    const int buttonHeight = std::max(px(kButtonHeight), in.LineHeight + px(8));
    const int bottom = height - margin - buttonHeight;
    int right = width - margin;
    for (std::size_t i = out.Buttons.size(); i-- > 0;) {
        const int buttonWidth = std::max(px(kButtonWidth), in.ButtonTexts[i] + px(kButtonPadding));
        right -= buttonWidth;
        out.Buttons[i] = At(right, bottom, buttonWidth, buttonHeight);
        right -= px(kButtonGap);
    }
    const int beside = right - margin - px(kButtonGap);
    int middleBottom = bottom - margin;
    if (in.StatusText <= beside) {
        out.Status = At(margin, bottom + (buttonHeight - in.LineHeight) / 2, beside, in.LineHeight);
    } else {
        // A row of its own, as many lines as the text needs at the window's width.
        const int full = std::max(width - 2 * margin, 1);
        const int lines = std::clamp((in.StatusText + full - 1) / full, 1, 3);
        const int statusHeight = lines * in.LineHeight;
        out.Status = At(margin, bottom - px(4) - statusHeight, full, statusHeight);
        out.StatusOnOwnRow = true;
        middleBottom = out.Status.top - px(4);
    }

    // Between them the list, and the pane under it.
    const int top = (out.FilterOnTwoRows ? out.Boxes[0].bottom : margin + row) + margin;
    const int middle = std::max(middleBottom - top, 0);
    const int share = middle * kPanePercent / 100;
    int pane = std::max(px(kPaneLeastHeight), share);
    if (middle - margin - pane < px(kListLeastHeight)) pane = std::max(share, middle - margin - px(kListLeastHeight));
    pane = std::min(pane, middle);
    const int list = std::max(middle - margin - pane, 0);
    out.List = At(margin, top, width - 2 * margin, list);
    out.Pane = {margin, top + list + margin, width - margin, std::max(middleBottom, top + list + margin)};
    return out;
}

std::vector<int> ServerColumnWidths(gw::Scaling scale, int room, bool modColumn) {
    const std::size_t count = modColumn ? std::size(kColumnWidths) : std::size(kColumnWidths) - 1;
    std::vector<int> widths, least;
    for (std::size_t i = 0; i < count; ++i) {
        widths.push_back(scale.Length(kColumnWidths[i]));
        least.push_back(kLeastColumnWidths[i] == 0 ? widths.back() : scale.Length(kLeastColumnWidths[i]));
    }
    int over = std::accumulate(widths.begin(), widths.end(), 0) - room;
    // The name gives way first, then the map, then the mod.
    for (std::size_t i : {1u, 3u, 8u}) {
        if (over <= 0 || i >= count) continue;
        const int give = std::min(over, widths[i] - least[i]);
        widths[i] -= give;
        over -= give;
    }
    Squeeze(widths, room);
    return widths;
}

std::vector<int> PlayerColumnWidths(gw::Scaling scale, int room) {
    std::vector<int> widths;
    for (int width : kPlayerColumnWidths) widths.push_back(scale.Length(width));
    const int over = std::accumulate(widths.begin(), widths.end(), 0) - room;
    if (over > 0) widths[0] -= std::min(over, widths[0] - scale.Length(kLeastPlayerNameWidth));
    Squeeze(widths, room);
    return widths;
}

int PaneInfoWidth(gw::Scaling scale, const RECT& pane) {
    return std::min(scale.Length(kPaneInfoWidth), static_cast<int>(pane.right - pane.left) / 2);
}

PaneLayout LayOutPane(gw::Scaling scale, const RECT& pane, int lineHeight, int infoHeight, int links) {
    auto px = [&](int layout) { return scale.Length(layout); };
    PaneLayout out;
    const int left = pane.left;
    const int top = pane.top;
    const int infoWidth = PaneInfoWidth(scale, pane);
    const int titleHeight = std::max(px(kPaneTitleHeight), lineHeight + px(4));
    out.Title = At(left, top, infoWidth, titleHeight);
    const int infoTop = top + titleHeight + px(4);
    const int linkHeight = lineHeight + px(2);
    // The note's two lines and the links come first; the header takes what is left.
    const int room = static_cast<int>(pane.bottom) - infoTop - px(4) - links * linkHeight - 2 * lineHeight;
    const int info = std::clamp(infoHeight, 0, std::max(room, 0));
    out.Info = At(left, infoTop, infoWidth, info);
    int y = infoTop + info + px(2);
    for (int i = 0; i < links; ++i) {
        out.Links.push_back(At(left, y, infoWidth, linkHeight));
        y += linkHeight;
    }
    y += px(2);
    out.Note = At(left, y, infoWidth, static_cast<int>(pane.bottom) - y);
    const int playersLeft = left + infoWidth + px(kMargin);
    out.Players = At(playersLeft, top, static_cast<int>(pane.right) - playersLeft,
                     static_cast<int>(pane.bottom - pane.top));
    return out;
}

}  // namespace gw::ui
