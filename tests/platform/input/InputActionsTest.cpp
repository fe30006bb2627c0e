/*
 * Checks how InputActions merges the current frame of Input with added sources into move, look,
 * jump and sprint. Fed events count only after AdvanceFrame, so the tests feed, advance and then
 * read, whereas a changed binding shows at the next read without a new frame.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/input/Input.h"
#include "platform/input/InputActions.h"

using namespace engine;

namespace {

class InputActionsTest : public ::testing::Test {
protected:
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }
    InputActions actions;
};

TEST_F(InputActionsTest, MoveComesFromKeysAndSourcesAndNeverExceedsUnitLength) {
    Input::FeedKey(KeyCode::W, true);
    Input::FeedKey(KeyCode::D, true);
    Input::AdvanceFrame(0.02f);
    // W and D together give (1, 1) with length 1.414, which is scaled down to about 0.707 each
    // way.
    EXPECT_NEAR(glm::length(actions.move()), 1.0f, 1e-5f);
    EXPECT_NEAR(actions.move().x, actions.move().y, 1e-6f);

    Input::Reset();
    Input::AdvanceFrame(0.02f);
    glm::vec2 stick(0.3f, -0.4f);
    // The source is called when move is read and refers to the local stick, which must therefore
    // outlive it.
    int id = actions.AddMoveSource([&] { return stick; });
    EXPECT_EQ(actions.move(), stick) << "a partial stick is kept as it is";
    actions.RemoveSource(id);
    EXPECT_EQ(actions.move(), glm::vec2(0.0f));
}

TEST_F(InputActionsTest, MouseLooksOnlyWhileTheLookButtonIsHeldByDefault) {
    Input::FeedMouseMotion(10, 0);
    Input::AdvanceFrame(0.02f);
    EXPECT_EQ(actions.look(), glm::vec2(0.0f));

    actions.bindings.mouseLook = MouseLook::Always;
    // The motion was there all along and only the binding held it back: 10 pixels at 0.1 each give
    // 1.
    EXPECT_FLOAT_EQ(actions.look().x, 1.0f);

    actions.bindings.mouseLook = MouseLook::WhileButtonHeld;
    Input::FeedMouseButton(1, true);
    Input::FeedMouseMotion(0, 10);
    Input::AdvanceFrame(0.02f);
    EXPECT_FLOAT_EQ(actions.look().y, -1.0f) << "moving the mouse down looks down";

    actions.AddLookSource([] { return glm::vec2(2.0f, 0.0f); });
    EXPECT_EQ(actions.look(), glm::vec2(2.0f, -1.0f));
}

TEST_F(InputActionsTest, JumpAndSprintKeys) {
    Input::FeedKey(KeyCode::Space, true);
    Input::FeedKey(KeyCode::RightShift, true);
    Input::AdvanceFrame(0.02f);
    EXPECT_TRUE(actions.jump());
    EXPECT_TRUE(actions.jumpPressed());
    EXPECT_TRUE(actions.sprint());
    Input::AdvanceFrame(0.02f);
    EXPECT_TRUE(actions.jump());
    EXPECT_FALSE(actions.jumpPressed());
    actions.bindings.jump = KeyCode::J;
    EXPECT_FALSE(actions.jump());
}

}  // namespace
