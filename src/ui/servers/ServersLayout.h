#pragma once

#include <windows.h>

#include <array>
#include <cstddef>
#include <vector>

#include "window/Dpi.h"

namespace gw::ui {

// Where the servers window's controls go, as arithmetic alone: the window measures its
// texts and hands the widths over, so the layout gives way on a small screen or with a
// wide font (narrower fields and columns, a shorter players pane) instead of leaving
// the window. All sizes are in device pixels unless named otherwise.

// The designed client size, and the least one, in layout pixels.
inline constexpr SIZE ServersClientSize = {860, 620};
inline constexpr SIZE ServersLeastClientSize = {856, 460};

// The least client size at `scale`, but never more than `room` (the client area that
// the monitor's work area leaves inside the window's frame): the window can always be
// made to fit the screen.
SIZE LeastServersClientSize(gw::Scaling scale, SIZE room);

// The check boxes of the filter row.
inline constexpr std::size_t ServersFilterBoxes = 5;

// What the layout is given.
struct ServersLayoutInput {
    gw::Scaling Scale{};
    SIZE Client{};
    // The measured widths of the texts: "Filter:", the five boxes of the filter row
    // (Hide empty, Hide full, Favourites only, Recent, Friends playing), the four buttons
    // (Friends..., Refresh, Join, Close) and the status line.
    int FilterLabelText = 0;
    std::array<int, ServersFilterBoxes> BoxTexts{};
    std::array<int, 4> ButtonTexts{};
    int StatusText = 0;
    // A line of the window's font, and a check box's square with its gap.
    int LineHeight = 13;
    int CheckWidth = 16;
};

struct ServersLayout {
    RECT FilterLabel{};
    RECT Filter{};
    std::array<RECT, ServersFilterBoxes> Boxes{};
    RECT Scope{};
    RECT List{};
    RECT Pane{};  // the players pane as a whole
    RECT Status{};
    std::array<RECT, 4> Buttons{};  // Friends..., Refresh, Join, Close
    bool StatusOnOwnRow = false;    // too long to share the bottom row with the buttons
    bool FilterOnTwoRows = false;   // the boxes under the filter, for want of room beside it
};

// The filter row on top (the filter's field and the choice of mods share what the
// label and the boxes leave; when even their least widths do not fit, the boxes take a
// second row under them), the buttons at the bottom right with the status line beside them,
// or on a row of its own above them when its text does not fit there, and between them
// the list over the players pane: the pane takes its share of the height, never less
// than its least height while the list keeps its own; on a screen too small for both,
// the pane gives way.
ServersLayout LayOutServersWindow(const ServersLayoutInput& input);

// The widths of the servers list's columns (by servers::Column; the mod's last, when
// shown) for a list whose rows have `room` pixels: as designed while they fit, else the
// name, the map and the mod give way down to their least widths, and then every column
// in proportion.
std::vector<int> ServerColumnWidths(gw::Scaling scale, int room, bool modColumn);

// The widths of the players' columns (by PlayerColumn) for a list whose rows have `room`
// pixels: as designed while they fit, else the name gives way down to its least width,
// and then every column in proportion.
std::vector<int> PlayerColumnWidths(gw::Scaling scale, int room);

// The players pane's parts: the server's name, its header's lines, the links under them
// and the note at the left; the players at the right. `infoHeight` is what the header's
// text needs at `infoWidth` (PaneInfoWidth), and `links` how many link lines there are.
struct PaneLayout {
    RECT Title{};
    RECT Info{};
    std::vector<RECT> Links{};
    RECT Note{};
    RECT Players{};
};
int PaneInfoWidth(gw::Scaling scale, const RECT& pane);
// The note keeps room for two lines below the header: a header too long for the pane is
// cut at its bottom.
PaneLayout LayOutPane(gw::Scaling scale, const RECT& pane, int lineHeight, int infoHeight, int links);

}  // namespace gw::ui
