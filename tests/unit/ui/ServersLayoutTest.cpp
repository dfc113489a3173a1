/*
 * Checks the geometry of the servers window with plain numbers and no window. Input turns text
 * widths given for 96 dpi into the widths at another dpi and font, and its result goes into
 * LayOutServersWindow; the least size, the column widths and the pane's layout are asked for with
 * a scale and a room. The checks compare rectangles with each other and with lengths scaled to the
 * case's dpi, so they hold at 96, 144 and 192 dpi alike. Cases run in loops, and a failure prints
 * the case it belongs to.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <numeric>
#include <string>
#include <vector>

#include "ui/servers/ServersLayout.h"

namespace gw::ui {

namespace {

int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }

std::string Describe(int dpi, SIZE client, double font) {
    return std::to_string(dpi) + " dpi, client " + std::to_string(client.cx) + "x" + std::to_string(client.cy) +
           ", font x" + std::to_string(font);
}

// The texts' widths at 96 dpi in Tahoma: "Filter:", the boxes, the buttons and a long
// status line ("312 servers, 41 running your mods, 200 of other mods not asked,
// updated 14 s ago, 2 friends online").
constexpr int kLabel = 30;
constexpr int kBoxes[ServersFilterBoxes] = {58, 48, 78, 40, 80};
constexpr int kButtons[4] = {50, 42, 22, 30};
constexpr int kStatus = 440;

// Builds the layout's input as if the texts had been measured in a font `font` times as wide as
// Tahoma. The status line's width is a parameter, given at 96 dpi like the constants, so that a
// case can choose a short line or a long one.
ServersLayoutInput Input(int dpi, SIZE client, double font, int status) {
    const gw::Scaling scale(dpi);
    // The cast drops the fraction, and the product stays a double up to it: the label at 144 dpi
    // and font 1.3 is 30 * 1.3 * 1.5 = 58.5, which gives 58.
    auto text = [&](int width) { return static_cast<int>(width * font * dpi / 96); };
    ServersLayoutInput input{.Scale = scale, .Client = client};
    input.FilterLabelText = text(kLabel);
    for (std::size_t i = 0; i < ServersFilterBoxes; ++i) input.BoxTexts[i] = text(kBoxes[i]);
    for (int i = 0; i < 4; ++i) input.ButtonTexts[i] = text(kButtons[i]);
    input.StatusText = text(status);
    // The line height grows with the font factor as the widths do: 13 at 96 dpi, 26 at 192 dpi,
    // and 16 (from 16.9) at 96 dpi with font 1.3.
    input.LineHeight = text(13);
    // The check mark's square follows the dpi alone, whatever the font factor is.
    input.CheckWidth = scale.Length(16);
    return input;
}

TEST(ServersLayout, TheLeastSizeIsCappedByTheRoomTheScreenLeaves) {
    struct Case {
        int Dpi;
        SIZE Room;
    };
    // 1280x1024 with a window's frame and no task bar, and a smaller screen.
    const Case cases[] = {{96, {1272, 990}}, {144, {1272, 990}}, {192, {1272, 990}}, {192, {1016, 730}},
                          {96, {600, 400}},  {96, {0, 0}},       {96, {-20, -20}}};
    for (const Case& c : cases) {
        const gw::Scaling scale(c.Dpi);
        const SIZE least = LeastServersClientSize(scale, c.Room);
        const std::string what = std::to_string(c.Dpi) + " dpi in " + std::to_string(c.Room.cx) + "x" +
                                 std::to_string(c.Room.cy);
        // Width and height are capped separately. A room below zero counts as zero: for -20 the
        // inner max gives 0, and the smaller of 0 and the scaled least size is 0, so a negative
        // size never comes out.
        EXPECT_EQ(least.cx, std::min<LONG>(scale.Length(ServersLeastClientSize.cx), std::max<LONG>(c.Room.cx, 0)))
            << what;
        EXPECT_EQ(least.cy, std::min<LONG>(scale.Length(ServersLeastClientSize.cy), std::max<LONG>(c.Room.cy, 0)))
            << what;
        EXPECT_LE(least.cx, std::max<LONG>(c.Room.cx, 0)) << what;
    }
}

// Runs 3 dpi values, 2 client sizes, 2 fonts and 2 status lines, 24 cases, against one set of
// rules. When the room cuts both the designed and the least size, the two client sizes may be
// alike.
TEST(ServersLayout, EveryControlLiesInsideTheClientAreaAndTheTextsFitAtEachDpiAndFont) {
    struct Case {
        int Dpi;
        SIZE Client;
        double Font;  // the font's widths against Tahoma's: a wider fallback font
        int Status;   // the status line's width at 96 dpi
    };
    const SIZE room = {1272, 990};  // a 1280x1024 screen's work area inside the frame
    std::vector<Case> cases;
    for (int dpi : {96, 144, 192}) {
        const gw::Scaling scale(dpi);
        // The designed size is cut to the room before it is laid out, so a scaled width above 1272
        // is tested as 1272.
        const SIZE designed = {std::min<LONG>(scale.Length(ServersClientSize.cx), room.cx),
                               std::min<LONG>(scale.Length(ServersClientSize.cy), room.cy)};
        const SIZE least = LeastServersClientSize(scale, room);
        for (SIZE client : {designed, least})
            for (double font : {1.0, 1.3})
                for (int status : {120, kStatus}) cases.push_back({dpi, client, font, status});
    }
    for (const Case& c : cases) {
        const ServersLayoutInput input = Input(c.Dpi, c.Client, c.Font, c.Status);
        const ServersLayout layout = LayOutServersWindow(input);
        const std::string what = Describe(c.Dpi, c.Client, c.Font) + ", status " + std::to_string(c.Status);
        const gw::Scaling scale(c.Dpi);
        // Scope has to stay third in this list: the check of the bottom edge below leaves out one
        // element by its address, &all[2]. That is also why the loop takes references, since a
        // copy would have an address of its own, and why the boxes and buttons are appended before
        // the loop and not during it.
        std::vector<RECT> all = {layout.FilterLabel, layout.Filter, layout.Scope,
                                 layout.List,        layout.Pane,   layout.Status};
        all.insert(all.end(), layout.Boxes.begin(), layout.Boxes.end());
        all.insert(all.end(), layout.Buttons.begin(), layout.Buttons.end());
        for (const RECT& r : all) {
            EXPECT_GE(r.left, 0) << what;
            EXPECT_GE(r.top, 0) << what;
            EXPECT_LE(r.right, c.Client.cx) << what;
            // The choice of mods' rectangle is its dropped height; the rest stays inside.
            if (&r != &all[2]) {
                EXPECT_LE(r.bottom, c.Client.cy) << what;
            }
        }
        // The filter row, left to right, each text whole; with Tahoma's widths in one
        // row, with a wider font the boxes may take a row of their own under it, and at
        // 200% on this screen (the window as wide as its work area) they take it too.
        EXPECT_GE(Width(layout.FilterLabel), input.FilterLabelText) << what;
        EXPECT_LE(layout.FilterLabel.right, layout.Filter.left) << what;
        EXPECT_LE(layout.Filter.right, layout.Scope.left) << what;
        // The number of rows is fixed for Tahoma's widths alone: one row at 96 and 144 dpi, two at
        // 192. With the font at 1.3 either answer passes, and the branch below then checks the
        // arrangement that was chosen.
        if (c.Font == 1.0) {
            EXPECT_EQ(layout.FilterOnTwoRows, c.Dpi == 192) << what;
        }
        // On two rows the boxes stand between the filter's bottom and the list's top. On one row
        // they stand between the filter and the choice of mods, so the order from left to right is
        // label, filter, boxes, choice.
        if (layout.FilterOnTwoRows) {
            EXPECT_GE(layout.Boxes[0].top, layout.Filter.bottom) << what;
            EXPECT_GE(layout.List.top, layout.Boxes[0].bottom) << what;
        } else {
            EXPECT_LE(layout.Filter.right, layout.Boxes[0].left) << what;
            EXPECT_LE(layout.Boxes.back().right, layout.Scope.left) << what;
        }
        for (std::size_t i = 0; i < 4; ++i) {
            // A box needs its check mark as well as its text: the first one at 96 dpi with Tahoma
            // needs at least 16 + 58 = 74 pixels.
            EXPECT_GE(Width(layout.Boxes[i]), input.CheckWidth + input.BoxTexts[i]) << what << ", box " << i;
            if (i > 0) {
                EXPECT_LE(layout.Boxes[i - 1].right, layout.Boxes[i].left) << what;
            }
        }
        EXPECT_GE(Width(layout.Scope), scale.Length(120)) << what << ": the choice keeps room for a mod's title";
        EXPECT_GE(Width(layout.Filter), scale.Length(60)) << what;
        // The buttons, left to right, each text whole.
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_GE(Width(layout.Buttons[i]), input.ButtonTexts[i]) << what << ", button " << i;
            if (i > 0) {
                EXPECT_LE(layout.Buttons[i - 1].right, layout.Buttons[i].left) << what;
            }
        }
        // The status line shows its whole text: beside the buttons, or on lines of its own.
        if (layout.StatusOnOwnRow) {
            // The division counts whole lines, so a status rectangle lower than one line gives 0
            // and fails the next check. The check treats the lines as one long strip: 440 at 192
            // dpi is 880 pixels, which two lines of 440 or more can hold.
            const int lines = Height(layout.Status) / input.LineHeight;
            EXPECT_GE(static_cast<long long>(lines) * Width(layout.Status), input.StatusText) << what;
            EXPECT_LE(layout.Status.bottom, layout.Buttons[0].top) << what;
            EXPECT_LE(layout.Pane.bottom, layout.Status.top) << what;
        } else {
            EXPECT_GE(Width(layout.Status), input.StatusText) << what;
            EXPECT_LE(layout.Status.right, layout.Buttons[0].left) << what;
            EXPECT_LE(layout.Pane.bottom, layout.Buttons[0].top) << what;
        }
        // Pins the choice in both directions. Two gaps of 8 scaled pixels come off the space left
        // of the first button: with that button at 400 and 96 dpi, 384 remains, so a text of 384
        // stays beside the buttons and one of 385 gets its own row.
        EXPECT_EQ(layout.StatusOnOwnRow, input.StatusText > layout.Buttons[0].left - 2 * scale.Length(8))
            << what << ": a row of its own only when the text does not fit beside the buttons";
        // The list over the pane, both tall enough to use.
        EXPECT_LE(layout.Filter.bottom, layout.List.top) << what;
        EXPECT_LE(layout.List.bottom, layout.Pane.top) << what;
        EXPECT_GE(Height(layout.List), scale.Length(150)) << what;
        EXPECT_GE(Height(layout.Pane), scale.Length(150)) << what;
    }
}

TEST(ServersLayout, OnAScreenTooSmallThePaneGivesWayBeforeTheList) {
    struct Case {
        int Dpi;
        SIZE Client;
    };
    const Case cases[] = {{192, {1016, 600}}, {192, {1016, 500}}, {144, {800, 450}}, {96, {600, 300}}};
    for (const Case& c : cases) {
        const gw::Scaling scale(c.Dpi);
        const ServersLayout layout = LayOutServersWindow(Input(c.Dpi, c.Client, 1.0, 120));
        const std::string what = Describe(c.Dpi, c.Client, 1.0);
        // The height the list and the pane share, with the gap between them counted in.
        const int middle = layout.Pane.bottom - layout.List.top;
        EXPECT_LT(Height(layout.Pane), scale.Length(170)) << what << ": shorter than its least height";
        // The pane's share is 42 percent of the middle, rounded down, and the gap of 8 is allowed
        // for: a middle of 300 at 96 dpi gives 126 - 8 = 118 as the lowest height that passes.
        EXPECT_GE(Height(layout.Pane), middle * 42 / 100 - scale.Length(8)) << what << ": never less than its share";
        EXPECT_GE(Height(layout.List), Height(layout.Pane)) << what;
        EXPECT_LE(layout.Pane.bottom, c.Client.cy) << what;
        EXPECT_LE(layout.Scope.right, c.Client.cx) << what;
        EXPECT_LE(layout.Buttons[3].right, c.Client.cx) << what;
    }
}

TEST(ServersLayout, ColumnsKeepTheirWidthsWhileTheyFitThenTheNameTheMapAndTheModGiveWay) {
    struct Case {
        int Dpi;
        int Room;
        bool Mod;
    };
    const Case cases[] = {{96, 900, false},  {96, 823, false}, {96, 823, true},  {144, 1200, false}, {192, 1210, false},
                          {192, 1210, true}, {192, 800, true}, {96, 200, false}, {96, 1000, true}};
    for (const Case& c : cases) {
        const gw::Scaling scale(c.Dpi);
        // A room of 1 << 20, over a million pixels, is more than the columns want at these dpi
        // values, so this call returns their designed widths. The tests below compare with those
        // instead of repeating the numbers here.
        const std::vector<int> designed = ServerColumnWidths(scale, 1 << 20, c.Mod);
        const std::vector<int> widths = ServerColumnWidths(scale, c.Room, c.Mod);
        const std::string what = std::to_string(c.Dpi) + " dpi, room " + std::to_string(c.Room) +
                                 (c.Mod ? ", with the mod" : "");
        ASSERT_EQ(widths.size(), c.Mod ? 9u : 8u) << what;
        const int total = std::accumulate(widths.begin(), widths.end(), 0);
        const int designedTotal = std::accumulate(designed.begin(), designed.end(), 0);
        EXPECT_LE(total, std::max(c.Room, 0)) << what;
        // Columns that fit are left as designed and are not stretched to fill the room.
        if (designedTotal <= c.Room) {
            EXPECT_EQ(widths, designed) << what;
            continue;
        }
        // The counts, the lock and the ping keep their widths as long as the name, the
        // map and the mod can give way.
        const bool enough = designedTotal - c.Room <= (designed[1] - scale.Length(120)) +
                                                          (designed[3] - scale.Length(80)) +
                                                          (c.Mod ? designed[8] - scale.Length(80) : 0);
        if (enough) {
            // These are the columns other than the name (1), the map (3) and the mod (8).
            for (std::size_t i : {0u, 2u, 4u, 5u, 6u, 7u})
                EXPECT_EQ(widths[i], designed[i]) << what << ", column " << i;
            EXPECT_EQ(total, c.Room) << what << ": the room is used";
        }
        // Holds for every case that gets here, whether or not the three columns could cover the
        // shortage.
        EXPECT_LT(widths[1], designed[1]) << what << ": the name gives way first";
    }
}

TEST(ServersLayout, ThePlayersColumnsKeepTheirWidthsWhileTheyFitThenTheNameGivesWay) {
    struct Case {
        int Dpi;
        int Room;
    };
    const Case cases[] = {{96, 560}, {96, 390}, {96, 330}, {144, 500}, {192, 682}, {192, 400}, {96, 100}};
    for (const Case& c : cases) {
        const gw::Scaling scale(c.Dpi);
        const std::vector<int> designed = PlayerColumnWidths(scale, 1 << 20);
        const std::vector<int> widths = PlayerColumnWidths(scale, c.Room);
        const std::string what = std::to_string(c.Dpi) + " dpi, room " + std::to_string(c.Room);
        ASSERT_EQ(widths.size(), 5u) << what;
        const int total = std::accumulate(widths.begin(), widths.end(), 0);
        const int designedTotal = std::accumulate(designed.begin(), designed.end(), 0);
        EXPECT_LE(total, c.Room) << what;
        // The same three outcomes as a shortage grows: designed widths, then the name (column 0)
        // shrinking to no less than 100 scaled pixels, then the other columns shrinking too.
        if (designedTotal <= c.Room) {
            EXPECT_EQ(widths, designed) << what;
        } else if (designedTotal - c.Room <= designed[0] - scale.Length(100)) {
            EXPECT_EQ(total, c.Room) << what << ": the numbers keep their widths, the name takes the rest";
            for (std::size_t i = 1; i < 5; ++i) EXPECT_EQ(widths[i], designed[i]) << what << ", column " << i;
        } else {
            // Column 1 stands for the columns that kept their widths until the name had no more to
            // give.
            EXPECT_LT(widths[1], designed[1]) << what << ": every column gives way";
        }
    }
}

TEST(ServersLayout, ThePaneKeepsTwoLinesForItsNoteAndCutsAHeaderTooLong) {
    struct Case {
        int Dpi;
        int PaneHeight;
        int InfoHeight;
        int Links;
    };
    const Case cases[] = {
        {96, 226, 5 * 13, 0}, {96, 170, 11 * 13, 2}, {192, 340, 11 * 26, 1}, {192, 200, 30 * 26, 2}, {144, 255, 0, 0}};
    for (const Case& c : cases) {
        const gw::Scaling scale(c.Dpi);
        // One text line at the case's dpi, 13, 19 or 20, or 26 pixels; the header heights in the
        // cases are written as a number of lines times this height.
        const int line = scale.Length(13);
        const RECT pane = {scale.Length(8), 400, scale.Length(852), 400 + c.PaneHeight};
        const PaneLayout layout = LayOutPane(scale, pane, line, c.InfoHeight, c.Links);
        const std::string what = std::to_string(c.Dpi) + " dpi, pane " + std::to_string(c.PaneHeight) + ", header " +
                                 std::to_string(c.InfoHeight);
        EXPECT_LE(layout.Title.bottom, layout.Info.top) << what;
        EXPECT_LE(Height(layout.Info), c.InfoHeight) << what;
        ASSERT_EQ(layout.Links.size(), static_cast<std::size_t>(c.Links)) << what;
        // Walks down the left side: each link must start at or below the end of what came before
        // it, and the note after the last one. Without links this stays at the header's bottom, so
        // the note is then checked against the header itself.
        int above = layout.Info.bottom;
        for (const RECT& link : layout.Links) {
            EXPECT_LE(above, link.top) << what;
            EXPECT_GE(Height(link), line) << what;
            above = link.bottom;
        }
        EXPECT_LE(above, layout.Note.top) << what;
        EXPECT_GE(Height(layout.Note), 2 * line) << what << ": the note keeps two lines";
        EXPECT_LE(layout.Note.bottom, pane.bottom) << what;
        // A header that was cut means no line was spare, so the note has at least two lines but
        // not three. In the case of 30 lines at 192 dpi, the header wants 780 pixels of a pane 200
        // high; it is cut, and the note must be 52 to 77 pixels high.
        if (Height(layout.Info) < c.InfoHeight) {
            EXPECT_LT(Height(layout.Note), 3 * line) << what << ": the header is cut only when the note needs it";
        }
        // The players' list takes the pane's whole height and its right edge, 8 scaled pixels from
        // the header's column.
        EXPECT_EQ(layout.Players.right, pane.right) << what;
        EXPECT_EQ(layout.Players.left, layout.Info.right + scale.Length(8)) << what;
        EXPECT_EQ(Height(layout.Players), c.PaneHeight) << what;
    }
}

}  // namespace

}  // namespace gw::ui
