/*
 * Checks the character's motion by writing inputs, running frames and measuring where the capsule
 * went. Speeds and headings are taken from the distance covered as well as from the controller's
 * own values, after a first stretch that lets the easing finish. Most tests switch the input
 * actions off and write the input record directly, while the keyboard tests feed keys through the
 * actions. Jump and fall results are compared with the formulas for constant gravity of 15 m/s².
 */
#include <gtest/gtest.h>

#include <cmath>

#include "OnFootFixture.h"
#include "platform/input/KeyCode.h"
#include "platform/math/Mathf.h"
#include "platform/math/Rotation.h"

namespace onfoottest {
namespace {

class OnFootMovementTest : public OnFootFixture {};

TEST_F(OnFootMovementTest, StandsOnTheGroundAtRest) {
    OnFootController& c = Spawn({0.0f, 0.0f, 0.0f});
    Run(1.0);
    EXPECT_TRUE(c.Grounded);
    EXPECT_NEAR(Position().y, 0.0f, 0.05f);
    // On the ground the velocity is held at -2 and one frame of gravity is added, 15 / 60 = 0.25,
    // so it reads about -2.25 and not zero.
    EXPECT_NEAR(c.verticalVelocity(), -2.0f, 0.3f);
    EXPECT_LT(HorizontalSpeed(), 0.01f);
}

struct SpeedCase {
    const char* name;
    glm::vec2 move;
    bool sprint;
    bool analog;
    float expectedSpeed;  // m/s
};

// Analog input scales the set speed by the stick, so half a stick gives 2 × 0.5 = 1 m/s walking
// and 5.335 × 0.5 = 2.6675 m/s sprinting.
const SpeedCase kSpeedCases[] = {
    {"walk", {0.0f, 1.0f}, false, false, 2.0f},
    {"sprint", {0.0f, 1.0f}, true, false, 5.335f},
    {"small stick, digital", {0.0f, 0.3f}, false, false, 2.0f},  // any input counts as full
    {"half stick, analog", {0.0f, 0.5f}, false, true, 1.0f},
    {"analog sprint", {0.0f, 0.5f}, true, true, 2.6675f},
};

TEST_F(OnFootMovementTest, WalksAndSprintsAtTheSetSpeeds) {
    for (const SpeedCase& c : kSpeedCases) {
        SCOPED_TRACE(c.name);
        OnFootController& player = Spawn({0.0f, 0.0f, 0.0f});
        inputs().useInputActions = false;
        inputs().move = c.move;
        inputs().sprint = c.sprint;
        inputs().analogMovement = c.analog;
        Run(1.5);  // past the easing
        const glm::vec3 from = Position();
        Run(1.0);
        const glm::vec3 moved = Position() - from;
        // The walk is timed over exactly one second, so the metres covered equal the speed in m/s.
        EXPECT_NEAR(moved.z, c.expectedSpeed, 0.03f);
        EXPECT_NEAR(moved.x, 0.0f, 0.01f);
        EXPECT_NEAR(player.speed(), c.expectedSpeed, 0.01f);
        EXPECT_TRUE(player.Grounded);
        // Spawn replaces player_ without removing the old character, which would otherwise stand
        // in the way of the next row.
        engine::Destroy(player_);
        Run(0.05);
    }
}

TEST_F(OnFootMovementTest, SpeedEasesUpAndStopsWhenTheInputEnds) {
    OnFootController& player = Spawn();
    inputs().useInputActions = false;
    inputs().move = {0.0f, 1.0f};
    Run(kFrame);
    // One frame covers dt × SpeedChangeRate of the way to 2 m/s, rounded to the millimetre.
    const float first = player.speed();
    EXPECT_NEAR(first, 2.0f * static_cast<float>(kFrame) * player.SpeedChangeRate, 1e-3f);
    // A speed in whole millimetres per second becomes a whole number when multiplied by 1000, so
    // rounding it again must change nothing.
    EXPECT_FLOAT_EQ(first * 1000.0f, std::nearbyint(first * 1000.0f));
    Run(1.0);
    EXPECT_FLOAT_EQ(player.speed(), 2.0f);
    inputs().move = glm::vec2(0.0f);
    Run(1.0);
    EXPECT_FLOAT_EQ(player.speed(), 0.0f);
    // This comparison leaves practically no tolerance at zero, so the blend has to reach zero and
    // not merely come close to it.
    EXPECT_FLOAT_EQ(player.animationBlend(), 0.0f);
    const glm::vec3 stopped = Position();
    Run(0.5);
    EXPECT_NEAR(glm::length(Position() - stopped), 0.0f, 1e-3f);
}

struct HeadingCase {
    const char* name;
    float cameraYaw;      // degrees
    glm::vec2 move;
    glm::vec3 direction;  // expected walking direction in the world
    float facing;         // expected yaw of the character (degrees, 0..360)
};

// The stick's angle is added to the camera's yaw: right is 90, plus a camera at 90 makes 180,
// which is towards -z. Back-left is -135 with the camera north, the same as 225.
const HeadingCase kHeadingCases[] = {
    {"forward, camera north", 0.0f, {0.0f, 1.0f}, {0.0f, 0.0f, 1.0f}, 0.0f},
    {"forward, camera east", 90.0f, {0.0f, 1.0f}, {1.0f, 0.0f, 0.0f}, 90.0f},
    {"right, camera east", 90.0f, {1.0f, 0.0f}, {0.0f, 0.0f, -1.0f}, 180.0f},
    {"back-left, camera north", 0.0f, {-1.0f, -1.0f}, {-0.70710678f, 0.0f, -0.70710678f}, 225.0f},
};

TEST_F(OnFootMovementTest, WalksRelativeToTheMainCameraHeadingAndTurnsToFaceIt) {
    for (const HeadingCase& c : kHeadingCases) {
        SCOPED_TRACE(c.name);
        camera_->transform().SetRotation(engine::Euler(20.0f, c.cameraYaw, 0.0f));  // pitch plays no part
        Spawn();
        inputs().useInputActions = false;
        inputs().move = c.move;
        Run(1.5);
        const glm::vec3 from = Position();
        Run(0.5);
        const glm::vec3 moved = Position() - from;
        // Both vectors have length one, so their dot product is the cosine of the angle between
        // them. A tolerance of 0.001 allows about 2.6 degrees.
        EXPECT_NEAR(glm::dot(glm::normalize(glm::vec3(moved.x, 0.0f, moved.z)), c.direction), 1.0f, 1e-3f);
        // The difference is taken around the circle, so a yaw of 359.9 counts as 0.1 away from 0.
        EXPECT_NEAR(std::abs(engine::Mathf::DeltaAngle(player_->transform().eulerAngles().y, c.facing)), 0.0f, 0.5f);
        engine::Destroy(player_);
        Run(0.05);
    }
}

TEST_F(OnFootMovementTest, KeyboardActionsMoveJumpAndSprint) {
    OnFootController& player = Spawn();
    engine::Input::FeedKey(engine::KeyCode::W, true);
    Run(2.0);
    EXPECT_TRUE(inputs().move == glm::vec2(0.0f, 1.0f));
    EXPECT_FLOAT_EQ(player.speed(), 2.0f);
    engine::Input::FeedKey(engine::KeyCode::LeftShift, true);
    Run(1.0);
    EXPECT_TRUE(inputs().sprint);
    EXPECT_FLOAT_EQ(player.speed(), 5.335f);
    engine::Input::FeedKey(engine::KeyCode::W, false);
    engine::Input::FeedKey(engine::KeyCode::LeftShift, false);
    Run(1.0);
    EXPECT_EQ(inputs().move, glm::vec2(0.0f));
    EXPECT_FALSE(inputs().sprint);
    EXPECT_FLOAT_EQ(player.speed(), 0.0f);
    const float z = Position().z;
    // A lower bound for 2 s of walking and 1 s of sprinting, with time taken off for easing: 3 +
    // 4.268 = 7.268 m.
    EXPECT_GT(z, 2.0f * 1.5f + 5.335f * 0.8f);

    engine::Input::FeedKey(engine::KeyCode::Space, true);
    // The key stays down until the character has left the ground, so the request cannot end before
    // a frame has seen it.
    EXPECT_TRUE(RunUntil(0.5, [&] { return !player.Grounded; }));
    engine::Input::FeedKey(engine::KeyCode::Space, false);
    EXPECT_TRUE(RunUntil(2.0, [&] { return player.Grounded; }));
}

TEST_F(OnFootMovementTest, TheInputActionsWriteOnlyWhenTheirValueChanges) {
    Spawn();
    Run(0.1);
    // A value written by another source stays until the action itself changes.
    inputs().move = {0.5f, 0.5f};
    inputs().sprint = true;
    Run(0.1);
    EXPECT_EQ(inputs().move, glm::vec2(0.5f, 0.5f));
    EXPECT_TRUE(inputs().sprint);
    engine::Input::FeedKey(engine::KeyCode::D, true);
    Run(0.1);
    // The action replaces the whole vector, so nothing remains of the 0.5 written to y before.
    EXPECT_EQ(inputs().move, glm::vec2(1.0f, 0.0f));
}

TEST_F(OnFootMovementTest, JumpRisesToTheJumpHeightAndLandsAgain) {
    OnFootController& player = Spawn();
    Run(1.0);
    const float ground = Position().y;
    inputs().useInputActions = false;
    inputs().jump = true;
    float peak = ground;
    float airTime = 0.0f;
    bool left = false;
    // The loop gives up after 120 frames, or 2 s. The flag keeps grounded frames before take-off
    // from being taken for the landing.
    for (int i = 0; i < 120; ++i) {
        engine_.Tick(kFrame);
        peak = std::max(peak, Position().y);
        if (!player.Grounded) {
            left = true;
            airTime += static_cast<float>(kFrame);
        } else if (left) {
            break;
        }
    }
    ASSERT_TRUE(left);
    EXPECT_TRUE(player.Grounded);
    EXPECT_FALSE(inputs().jump);  // cleared in the air
    // The take-off speed sqrt(2 h g) is set on every frame the ground check still holds, so the
    // climb to JumpHeight starts where the check lets go: 0.14 m up (offset plus radius).
    const float release = player.GroundedOffset + player.GroundedRadius;
    EXPECT_NEAR(peak - ground, player.JumpHeight + release, 0.06f);
    const float takeOff = std::sqrt(2.0f * player.JumpHeight * 15.0f);
    // Going up and coming down take v / g each. The time is counted from the release to the next
    // ground contact, which lie at about the same height.
    EXPECT_NEAR(airTime, 2.0f * takeOff / 15.0f, 0.06f);
    EXPECT_NEAR(Position().y, ground, 0.02f);
}

TEST_F(OnFootMovementTest, AJumpHeldThroughTheLandingWaitsForTheJumpTimeout) {
    OnFootController& player = Spawn();
    Run(1.0);
    inputs().useInputActions = false;
    inputs().jump = true;
    ASSERT_TRUE(RunUntil(0.5, [&] { return !player.Grounded; }));
    ASSERT_TRUE(RunUntil(2.0, [&] { return player.Grounded; }));
    // A new request on the landing frame: it waits for the 0.5 s timeout, then jumps.
    inputs().jump = true;
    double grounded = 0.0;
    // The condition runs after each tick and adds the frames spent on the ground, so the sum is
    // the wait between landing and the next take-off. The landing frame itself is not in it, which
    // the tolerance of 2.5 frames covers.
    ASSERT_TRUE(RunUntil(1.0, [&] {
        if (player.Grounded) grounded += kFrame;
        return !player.Grounded;
    }));
    EXPECT_NEAR(grounded, player.JumpTimeout, 2.5 * kFrame);
}

TEST_F(OnFootMovementTest, FallsUnderItsOwnGravityAndLands) {
    OnFootController& player = Spawn({0.0f, 5.0f, 0.0f});
    // Spawn ran 0.2 s of free fall from rest.
    double t = 0.2;
    EXPECT_FALSE(player.Grounded);
    // After 0.2 s the fall is 0.5 × 15 × 0.04 = 0.3 m, so the height is about 4.7 m. After 0.5 s
    // it is 1.875 m, leaving 3.125 m.
    EXPECT_NEAR(Position().y, 5.0f - 0.5f * 15.0f * t * t, 0.1f);
    EXPECT_NEAR(player.verticalVelocity(), -15.0f * t, 0.3f);
    Run(0.3);
    t += 0.3;
    EXPECT_NEAR(Position().y, 5.0f - 0.5f * 15.0f * t * t, 0.15f);
    // A fall of 5 m takes sqrt(10 / 15), about 0.82 s, so roughly 0.3 s remain and one second is
    // ample.
    ASSERT_TRUE(RunUntil(1.0, [&] { return player.Grounded; }));
    Run(0.1);
    EXPECT_NEAR(Position().y, 0.0f, 0.05f);
    EXPECT_FLOAT_EQ(player.verticalVelocity(), -2.0f - 15.0f * static_cast<float>(kFrame));
}

}  // namespace
}  // namespace onfoottest
