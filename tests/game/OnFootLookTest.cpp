/*
 * Checks how drags on the look area turn the camera target, and how the follow camera and the
 * walking direction go along with it. Drags add up in externalCameraInput, and the controller
 * applies the sum on a later frame once it is large enough and the camera is not locked. Some
 * tests hand a drag straight to the look area, others press and move a test pointer on the screen.
 * SpawnWithHud must run first, since both ways need the HUD it builds.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "OnFootFixture.h"
#include "game/LookDragArea.h"
#include "platform/camera/CameraBrain.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/math/Mathf.h"
#include "platform/math/Rotation.h"
#include "platform/ui/UiTestPointer.h"
#include "scenes/prefabs/OnFootHud.h"

namespace onfoottest {
namespace {

using engine::UiTestPointer;

class OnFootLookTest : public OnFootFixture {
protected:
    OnFootController& SpawnWithHud() {
        OnFootController& c = Spawn();
        hud = scenes::BuildOnFootHud(c);
        Run(kFrame);
        return c;
    }
    // A drag on the look area by `pixels`, applied by the next frame's camera look.
    void Drag(glm::vec2 pixels) {
        // Only the movement is filled in and the handler is called directly, so no press or hit
        // test is involved. The frame after it lets the controller take up the sum.
        engine::PointerEventData e;
        e.delta = pixels;
        hud.look->OnDrag(e);
        Run(kFrame);
    }
    glm::quat TargetRotation() { return controller().CameraTarget->transform().rotation(); }

    scenes::OnFootHud hud;
};

TEST_F(OnFootLookTest, TinyDragsWaitUntilTheirSumPassesTheThresholdThenTurnAtOnce) {
    OnFootController& c = SpawnWithHud();
    const float yaw = c.targetYaw();
    UiTestPointer::PressAt({960.0f, 540.0f});
    // 0.3 px × 0.1 = 0.03 degrees per drag; the squared sum reaches 0.01 at the fourth.
    for (int i = 1; i <= 3; ++i) {
        UiTestPointer::DragBy({0.3f, 0.0f});
        Run(kFrame);
        EXPECT_FLOAT_EQ(c.targetYaw(), yaw) << i;
        EXPECT_NEAR(c.externalCameraInput().x, 0.03f * static_cast<float>(i), 1e-5f) << i;
    }
    // Three drags give 0.09, squared 0.0081, still below 0.01. The fourth gives 0.12, squared
    // 0.0144, so the yaw turns by the whole 0.12 and the sum returns to zero.
    UiTestPointer::DragBy({0.3f, 0.0f});
    Run(kFrame);
    UiTestPointer::Release();
    EXPECT_NEAR(c.targetYaw(), yaw + 0.12f, 1e-5f);
    EXPECT_EQ(c.externalCameraInput(), glm::vec2(0.0f));
}

TEST_F(OnFootLookTest, DraggingUpLooksUpAndThePitchStaysWithinItsClamps) {
    OnFootController& c = SpawnWithHud();
    struct Step {
        float dragY;   // screen pixels, up positive
        float pitch;   // degrees afterwards
    };
    // Clamping drops the excess: the next drag starts from the clamp.
    const Step steps[] = {{100.0f, -10.0f}, {-300.0f, 20.0f}, {-1000.0f, 70.0f}, {50.0f, 65.0f}, {2000.0f, -30.0f}};
    // At 0.1 degrees a pixel, with up lowering the pitch: 0 - 10 = -10, then -10 + 30 = 20, then
    // 20 + 100 stops at 70, then 70 - 5 = 65, then 65 - 200 stops at -30.
    for (const Step& s : steps) {
        Drag({0.0f, s.dragY});
        EXPECT_NEAR(c.targetPitch(), s.pitch, 1e-4f) << s.dragY;
        EXPECT_NEAR(engine::Angle(TargetRotation(), engine::Euler(s.pitch, c.targetYaw(), 0.0f)), 0.0f, 0.05f);
    }
}

TEST_F(OnFootLookTest, YawWrapsBeyondAFullTurnAndTheOverrideTiltsOnlyTheTarget) {
    OnFootController& c = SpawnWithHud();
    Drag({4000.0f, 0.0f});  // 400 degrees
    EXPECT_NEAR(c.targetYaw(), 40.0f, 1e-3f);
    // The override is added when the target's rotation is built and not to the stored pitch: the
    // drag gives 10 degrees, while the target tilts by 10 + 15 = 25.
    c.CameraAngleOverride = 15.0f;
    Drag({0.0f, -100.0f});
    EXPECT_NEAR(c.targetPitch(), 10.0f, 1e-4f);
    EXPECT_NEAR(engine::Angle(TargetRotation(), engine::Euler(25.0f, 40.0f, 0.0f)), 0.0f, 0.05f);
}

TEST_F(OnFootLookTest, ALockedCameraKeepsAccumulatingAndTurnsByTheWholeSumWhenUnlocked) {
    OnFootController& c = SpawnWithHud();
    c.LockCameraPosition = true;
    // Each drag is worth 10 degrees. The lock holds back the turn but not the adding up, so 50
    // degrees are waiting at the end.
    for (int i = 0; i < 5; ++i) Drag({100.0f, 0.0f});
    EXPECT_FLOAT_EQ(c.targetYaw(), 0.0f);
    EXPECT_NEAR(c.externalCameraInput().x, 50.0f, 1e-4f);
    c.LockCameraPosition = false;
    Run(kFrame);
    EXPECT_NEAR(c.targetYaw(), 50.0f, 1e-4f);
    EXPECT_EQ(c.externalCameraInput(), glm::vec2(0.0f));
}

TEST_F(OnFootLookTest, ADragAreaWithoutAControllerIgnoresDrags) {
    OnFootController& c = SpawnWithHud();
    // Only the link from the area to the controller is cut. The controller itself lives on, so its
    // values can still be read.
    hud.look->controller = nullptr;
    Drag({500.0f, 500.0f});
    EXPECT_EQ(c.externalCameraInput(), glm::vec2(0.0f));
    EXPECT_FLOAT_EQ(c.targetYaw(), 0.0f);
    EXPECT_FLOAT_EQ(c.targetPitch(), 0.0f);
}

TEST_F(OnFootLookTest, TheFollowCameraTurnsWithTheDragAndWalkingFollowsTheView) {
    // The main camera needs the brain to be driven by the virtual camera; the other tests in this
    // suite read the target alone and do without it.
    camera_->AddComponent<engine::CameraBrain>();
    OnFootController& c = SpawnWithHud();
    ASSERT_NE(scenes::OnFootFollowCamera(*player_), nullptr);
    EXPECT_TRUE(scenes::OnFootFollowCamera(*player_)->isLive());
    UiTestPointer::PressAt({960.0f, 540.0f});
    UiTestPointer::DragBy({900.0f, 0.0f}, 10);  // 90 degrees to the right
    UiTestPointer::Release();
    Run(1.0);
    EXPECT_NEAR(c.targetYaw(), 90.0f, 1e-3f);
    // The camera sits beside and behind the shoulder and aims at a point ahead, a little to
    // the side of its own line; all in the turned frame of the camera root.
    const engine::VirtualCamera& follow = *scenes::OnFootFollowCamera(*player_);
    // Subtracting the camera's offset from the look-at point gives the viewing direction in the
    // root's frame. The angle of its x against its z is the small sideways aim added to the 90
    // degree turn.
    const glm::vec3 ahead = follow.LookAt->localPosition() - follow.followOffset;
    const float aim = 90.0f + std::atan2(ahead.x, ahead.z) * engine::Mathf::Rad2Deg;
    EXPECT_NEAR(std::abs(engine::Mathf::DeltaAngle(camera_->transform().eulerAngles().y, aim)), 0.0f, 1.0f);

    engine::Input::FeedKey(engine::KeyCode::W, true);  // through the HUD's joystick
    // The first second lets speed and facing settle, so the half second measured next is a
    // straight walk.
    Run(1.0);
    const glm::vec3 from = Position();
    Run(0.5);
    const glm::vec3 moved = Position() - from;
    const float heading = std::atan2(moved.x, moved.z) * engine::Mathf::Rad2Deg;
    // The heading is compared with where the camera really aims, not with the target yaw of 90
    // degrees, because movement follows the main camera.
    EXPECT_NEAR(std::abs(engine::Mathf::DeltaAngle(heading, aim)), 0.0f, 2.0f);
}

}  // namespace
}  // namespace onfoottest
