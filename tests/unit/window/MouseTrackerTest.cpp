#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "window/Control.h"
#include "window/MouseTracker.h"
#include "window/PictureButton.h"

namespace gw {

namespace {

// Controls without a form, whose handlers write what happened into one log.
class MouseTrackerTest : public ::testing::Test {
protected:
    gw::Control* Add(const char* name, int left, int top, int width, int height, bool visible = true,
                     bool handlers = true) {
        owned_.push_back(std::make_unique<gw::Control>(name, left, top, width, height, visible));
        gw::Control* control = owned_.back().get();
        if (handlers) {
            std::string n = name;
            control->OnMouseEnter = [this, n] { log.push_back("enter " + n); };
            control->OnMouseLeave = [this, n] { log.push_back("leave " + n); };
            control->OnClick = [this, n] { log.push_back("click " + n); };
            control->OnMouseDown = [this, n](gw::MouseButton button, int x, int y) {
                const char* names[] = {"left", "right", "middle"};
                log.push_back("down " + n + " " + names[static_cast<int>(button)] + " " + std::to_string(x) + "," +
                              std::to_string(y));
            };
            control->OnRightClick = [this, n] { log.push_back("right click " + n); };
            control->OnMouseWheel = [this, n](int notches) {
                log.push_back("wheel " + n + " " + std::to_string(notches));
            };
        }
        controls_.push_back(control);
        return control;
    }

    std::vector<std::string> Take() { return std::exchange(log, {}); }

    std::vector<std::string> log;
    std::vector<std::unique_ptr<gw::Control>> owned_;
    std::vector<gw::Control*> controls_;
    gw::MouseTracker mouse{controls_};
};

using Log = std::vector<std::string>;

TEST_F(MouseTrackerTest, TheTopmostVisibleControlUnderThePointerHasTheMouse) {
    gw::Control* back = Add("back", 0, 0, 100, 100);
    gw::Control* middle = Add("middle", 10, 10, 50, 50, true, false);  // no handlers, still covers
    gw::Control* hidden = Add("hidden", 20, 20, 10, 10, false);
    struct Case {
        POINT point;
        gw::Control* expected;
    };
    const Case cases[] = {
        {{5, 5}, back},      {{10, 10}, middle}, {{25, 25}, middle},  // the hidden one covers nothing
        {{59, 59}, middle},  {{60, 60}, back},   {{99, 99}, back},    // right and bottom edges are outside
        {{100, 5}, nullptr}, {{-1, 5}, nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mouse.TopmostAt(c.point), c.expected) << c.point.x << "," << c.point.y;
    }
    hidden->Show();
    EXPECT_EQ(mouse.TopmostAt({25, 25}), hidden);
}

TEST_F(MouseTrackerTest, MovesFireLeaveOfTheOldControlThenEnterOfTheNew) {
    Add("back", 0, 0, 100, 100);
    Add("front", 50, 0, 50, 50);
    Add("cover", 0, 60, 20, 20, true, false);
    mouse.MouseMove({5, 5});
    EXPECT_EQ(Take(), (Log{"enter back"}));
    mouse.MouseMove({6, 7});
    EXPECT_EQ(Take(), Log{}) << "moving within a control is no event";
    mouse.MouseMove({70, 10});
    EXPECT_EQ(Take(), (Log{"leave back", "enter front"}));
    mouse.MouseMove({5, 70});
    EXPECT_EQ(Take(), (Log{"leave front"})) << "a control without handlers takes the mouse from those below";
    mouse.MouseMove({5, 50});
    EXPECT_EQ(Take(), (Log{"enter back"}));
    EXPECT_FALSE(mouse.MouseLeave()) << "the pointer left over a control";
    EXPECT_EQ(Take(), (Log{"leave back"}));
    EXPECT_EQ(mouse.Hovered(), nullptr);
}

TEST_F(MouseTrackerTest, LeavingTheWindowOverNoControlIsTheFormsOwnLeave) {
    Add("small", 0, 0, 10, 10);
    mouse.MouseMove({50, 50});
    EXPECT_TRUE(mouse.MouseLeave());
    EXPECT_EQ(Take(), Log{});
}

TEST_F(MouseTrackerTest, ShowingOrHidingAControlHitTestsAgain) {
    Add("back", 0, 0, 100, 100);
    gw::Control* front = Add("front", 0, 0, 50, 50, false);
    mouse.MouseMove({10, 10});
    Take();
    front->Show();
    mouse.Recheck();
    EXPECT_EQ(Take(), (Log{"leave back", "enter front"}));
    front->Hide();
    mouse.Recheck();
    EXPECT_EQ(Take(), (Log{"leave front", "enter back"}));
    mouse.MouseLeave();
    Take();
    front->Show();
    mouse.Recheck();
    EXPECT_EQ(Take(), Log{}) << "outside the window nothing is hovered";
}

// A skin button used to swap in a twin picture on enter, which moved the pointer onto
// the twin and needed the tracker to look again until nothing changed. A button now
// draws its hover itself: one look settles it, and nothing is shown or hidden.
TEST_F(MouseTrackerTest, AButtonLightsItselfWithOneLookAndNothingElseChanges) {
    Add("back", 0, 0, 100, 100);
    auto owned = std::make_unique<gw::PictureButton>("button", 10, 10, 20, 20, true, "N", "H");
    gw::PictureButton* button = owned.get();
    owned_.push_back(std::move(owned));
    controls_.push_back(button);
    button->OnMouseEnter = [&] { log.push_back("enter button"); };
    button->OnMouseLeave = [&] { log.push_back("leave button"); };
    mouse.MouseMove({5, 5});
    mouse.MouseMove({15, 15});
    EXPECT_EQ(Take(), (Log{"enter back", "leave back", "enter button"}));
    EXPECT_EQ(mouse.Hovered(), button);
    EXPECT_TRUE(button->Lit());
    mouse.MouseMove({50, 50});
    EXPECT_EQ(Take(), (Log{"leave button", "enter back"}));
    EXPECT_FALSE(button->Lit());
    for (const gw::Control* control : controls_) EXPECT_TRUE(control->Visible()) << control->Name;
}

// The tracker looks once per event: a control that a handler shows or hides is
// found when the form calls Recheck (it posts one after every change of
// visibility), so handlers that undo each other cannot hold the window in a loop.
TEST_F(MouseTrackerTest, WhatAHandlerShowsIsFoundAtTheNextRecheck) {
    gw::Control* a = Add("a", 0, 0, 10, 10);
    gw::Control* b = Add("b", 0, 0, 10, 10, false);
    a->OnMouseEnter = [&] {
        log.push_back("enter a");
        b->Show();
    };
    b->OnMouseEnter = [&] {
        log.push_back("enter b");
        b->Hide();
    };
    mouse.MouseMove({5, 5});
    EXPECT_EQ(Take(), (Log{"enter a"}));
    EXPECT_EQ(mouse.Hovered(), a);
    mouse.Recheck();
    EXPECT_EQ(Take(), (Log{"leave a", "enter b"}));
    EXPECT_EQ(mouse.Hovered(), b);
    mouse.Recheck();
    EXPECT_EQ(Take(), (Log{"leave b", "enter a"}));
}

TEST_F(MouseTrackerTest, ClicksArePressesAndReleasesOnTheSameControl) {
    Add("left", 0, 0, 50, 50);
    Add("right", 50, 0, 50, 50);
    mouse.MouseMove({10, 10});
    Take();
    mouse.MouseDown(gw::MouseButton::Left, {10, 12});
    mouse.MouseUp(gw::MouseButton::Left, {20, 22});
    EXPECT_EQ(Take(), (Log{"down left left 10,12", "click left"}));

    mouse.MouseDown(gw::MouseButton::Left, {10, 10});
    mouse.MouseUp(gw::MouseButton::Left, {60, 10});
    EXPECT_EQ(Take(), (Log{"down left left 10,10", "leave left", "enter right"})) << "released on another control";

    mouse.MouseDown(gw::MouseButton::Right, {60, 10});
    mouse.MouseUp(gw::MouseButton::Right, {61, 10});
    EXPECT_EQ(Take(), (Log{"down right right 60,10", "right click right"}));
    mouse.MouseDown(gw::MouseButton::Right, {60, 10});
    mouse.MouseUp(gw::MouseButton::Right, {10, 10});
    EXPECT_EQ(Take(), (Log{"down right right 60,10", "leave right", "enter left"})) << "released on another control";

    mouse.MouseDown(gw::MouseButton::Middle, {11, 11});
    mouse.MouseUp(gw::MouseButton::Middle, {11, 11});
    EXPECT_EQ(Take(), (Log{"down left middle 11,11"})) << "the middle button clicks nothing";

    mouse.MouseUp(gw::MouseButton::Left, {10, 10});
    mouse.MouseUp(gw::MouseButton::Right, {10, 10});
    EXPECT_EQ(Take(), Log{}) << "a release without a press is no click";
}

TEST_F(MouseTrackerTest, TheWheelTurnsTheControlUnderThePointerByWholeNotches) {
    Add("back", 0, 0, 100, 100);
    Add("front", 0, 0, 50, 50);
    // Deltas in turn, the point each comes at, and what the controls hear.
    struct Case {
        int delta;
        POINT point;
        Log heard;
    };
    const Case cases[] = {
        {120, {10, 10}, {"wheel front 1"}},
        {-240, {10, 10}, {"wheel front -2"}},
        {360, {70, 70}, {"wheel back 3"}},
        // A high-resolution wheel: parts of a notch add up, the rest is kept.
        {40, {10, 10}, {}},
        {40, {10, 10}, {}},
        {60, {10, 10}, {"wheel front 1"}},
        {100, {10, 10}, {"wheel front 1"}},  // 20 were left over
        {50, {10, 10}, {}},
        // A turn the other way drops what was left of the first direction.
        {-100, {10, 10}, {}},
        {-20, {10, 10}, {"wheel front -1"}},
        {-119, {10, 10}, {}},
        {119, {10, 10}, {}},
        {1, {10, 10}, {"wheel front 1"}},
        // Outside every control (the wheel goes to the window with the focus).
        {120, {200, 10}, {}},
    };
    int i = 0;
    for (const Case& c : cases) {
        mouse.MouseWheel(c.point, c.delta);
        EXPECT_EQ(Take(), c.heard) << "case " << i++;
    }
}

TEST_F(MouseTrackerTest, AClickThatHidesTheControlHandsTheMouseToWhatLiesBelow) {
    Add("back", 0, 0, 100, 100);
    gw::Control* button = Add("button", 0, 0, 10, 10);
    button->OnClick = [&] {
        log.push_back("click button");
        button->Hide();
    };
    mouse.MouseMove({5, 5});
    Take();
    mouse.MouseDown(gw::MouseButton::Left, {5, 5});
    mouse.MouseUp(gw::MouseButton::Left, {5, 5});
    EXPECT_EQ(Take(), (Log{"down button left 5,5", "click button", "leave button", "enter back"}));
}

}  // namespace

}  // namespace gw
