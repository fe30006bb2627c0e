/*
 * Tests the parts of the frame loop that need no window: the overlay list, the Screen values and
 * the frame pacing rule. Overlay tests register callbacks that append to a shared list, call
 * overlays::DrawAll by hand and compare what was drawn. Screen and the overlay list are global
 * state, so each test that changes them puts them back. Pacing is a plain function of its inputs
 * and is checked from a table.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/FramePacer.h"
#include "platform/render/Overlay.h"
#include "platform/render/Screen.h"

using namespace engine;

namespace {

// The callbacks capture the fixture and local variables by reference, so they must not stay
// registered after the test. Add notes each id and TearDown removes them.
class OverlayTest : public ::testing::Test {
protected:
    void TearDown() override {
        // Some ids may already have been removed by the test; removing an unknown id does nothing.
        for (int id : ids) RemoveOverlay(id);
    }
    int Add(int order, std::function<void()> fn) {
        int id = AddOverlay(order, std::move(fn));
        ids.push_back(id);
        return id;
    }
    std::vector<int> ids;
    std::vector<std::string> drawn;
};

TEST_F(OverlayTest, DrawInOrderThenInsertionOrder) {
    Add(10, [&] { drawn.push_back("hud"); });
    Add(-5, [&] { drawn.push_back("background"); });
    Add(10, [&] { drawn.push_back("hud2"); });
    Add(100, [&] { drawn.push_back("modal"); });
    overlays::DrawAll();
    EXPECT_EQ(drawn, (std::vector<std::string>{"background", "hud", "hud2", "modal"}));
}

TEST_F(OverlayTest, RemovingDuringDrawIsSafe) {
    // Declared before the callbacks because the first one reads both ids when it is drawn, after
    // Add has filled them in.
    int second = 0;
    int self = 0;
    self = Add(0, [&] {
        drawn.push_back("first");
        RemoveOverlay(self);
        RemoveOverlay(second);
    });
    second = Add(1, [&] { drawn.push_back("second"); });
    Add(2, [&] { drawn.push_back("third"); });
    overlays::DrawAll();
    // The first pass draws first and third, since second is removed before its turn. This second
    // pass has only third left.
    overlays::DrawAll();
    EXPECT_EQ(drawn, (std::vector<std::string>{"first", "third", "third"}));
}

TEST_F(OverlayTest, NullDrawAndUnknownIdsAreIgnored) {
    int before = overlays::Count();
    // 0 means nothing was registered, so it can never be the id of a real overlay.
    EXPECT_EQ(AddOverlay(0, nullptr), 0);
    RemoveOverlay(123456);
    RemoveOverlay(0);
    EXPECT_EQ(overlays::Count(), before);
}

TEST_F(OverlayTest, ThrowingOverlayDoesNotStopTheOthers) {
    int failures = 0;
    Add(0, [] { throw std::runtime_error("broken HUD"); });
    Add(1, [&] { drawn.push_back("after"); });
    // The handler passed to DrawAll runs once for each overlay that throws.
    overlays::DrawAll([&] { ++failures; });
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(drawn, (std::vector<std::string>{"after"}));
}

TEST(Screen, HeadlessDefaultsAndClamping) {
    Screen::Reset();
    EXPECT_EQ(Screen::width(), 1280);
    EXPECT_EQ(Screen::height(), 720);
    EXPECT_FLOAT_EQ(Screen::dpi(), 96.0f);
    // Sizes are kept at 1 or more, so code that divides by the height for an aspect ratio cannot
    // divide by zero.
    Screen::SetSize(0, -4);
    EXPECT_EQ(Screen::width(), 1);
    EXPECT_EQ(Screen::height(), 1);
    Screen::SetDpi(0.0f);
    EXPECT_FLOAT_EQ(Screen::dpi(), 96.0f);
    Screen::Reset();
}

struct PacingCase {
    const char* name;
    // Filled in order: target rate, refreshes to wait per frame, whether the driver applies vsync,
    // refresh rate, minimised.
    FramePacing pacing;
    double seconds;
};

TEST(FramePacer, MinimumFrameTimeFollowsVSyncThenTargetRate) {
    const PacingCase cases[] = {
        {"vsync the driver applies waits in the swap", {-1, 1, true, 60.0f, false}, 0.0},
        {"vsync wins over a target rate", {30, 1, true, 60.0f, false}, 0.0},
        {"vsync the driver ignores is paced to the refresh", {-1, 1, false, 50.0f, false}, 1.0 / 50.0},
        {"every second refresh", {-1, 2, true, 60.0f, false}, 2.0 / 60.0},
        {"unknown refresh counts as 60 Hz", {-1, 1, false, 0.0f, false}, 1.0 / 60.0},
        {"target rate without vsync", {30, 0, false, 60.0f, false}, 1.0 / 30.0},
        {"platform default without vsync is uncapped", {-1, 0, false, 60.0f, false}, 0.0},
        {"zero target is the default", {0, 0, false, 60.0f, false}, 0.0},
        {"minimised idles", {-1, 0, false, 60.0f, true}, 1.0 / 20.0},
        {"minimised keeps a slower target", {10, 0, false, 60.0f, true}, 1.0 / 10.0},
    };
    // While minimised the longer time wins: a target of 10 gives 0.1 s, more than the idle 0.05 s,
    // and is kept.
    for (const auto& c : cases) EXPECT_NEAR(MinimumFrameSeconds(c.pacing), c.seconds, 1e-9) << c.name;
}

}  // namespace
