/*
 * Checks how a brain picks one live virtual camera and carries its pose and field of view over to
 * the main camera. The fixture builds a bike, a tagged main camera and a brain on an object of its
 * own; tests add virtual cameras aimed at the bike, step the engine, and read the result from the
 * main camera's transform or the brain. Changes to offsets, priorities or positions show in that
 * transform only after a frame, whereas the choice of live camera can be asked for directly.
 * Expected positions are mostly the bike's position plus the follow offset.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/camera/CameraBrain.h"
#include "platform/camera/CameraModule.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/math/Rotation.h"

using namespace engine;

namespace {

class CameraBrainTest : public ::testing::Test {
protected:
    CameraBrainTest() {
        engine.AddModule<CameraModule>();
        mainCamera = GameObject::Create("Main Camera");
        // The brain sits on a different object and is never handed this one, so the tag marks it
        // as the camera to drive.
        mainCamera->tag = "MainCamera";
        brain = GameObject::Create("Brain")->AddComponent<CameraBrain>();
        // With LateUpdate every Frame call moves the camera once, however short the frame; tests
        // of physics stepping switch the mode themselves.
        brain->updateMethod = BrainUpdateMethod::LateUpdate;
        bike = GameObject::Create("Bike");
    }

    // Follow and LookAt both point at the bike, and WorldSpace keeps the offset from turning with
    // it. Creation order matters, since the newest of equal priority wins.
    VirtualCamera* MakeCamera(const std::string& name, int priority) {
        auto* cam = GameObject::Create(name)->AddComponent<VirtualCamera>();
        cam->Follow = &bike->transform();
        cam->LookAt = &bike->transform();
        cam->bindingMode = BindingMode::WorldSpace;
        cam->priority = priority;
        return cam;
    }
    glm::vec3 CameraPosition() const { return mainCamera->transform().position(); }
    void Frame(double dt = 0.02) { engine.Tick(dt); }

    // Declared first so that it exists before the constructor body creates objects. The raw
    // pointers below are never deleted by the fixture.
    Engine engine;
    GameObject* mainCamera = nullptr;
    GameObject* bike = nullptr;
    CameraBrain* brain = nullptr;
};

TEST_F(CameraBrainTest, FollowsAMovingTargetWithDampingWithoutOvershootAndSettles) {
    VirtualCamera* chase = MakeCamera("ThirdPersonCam", 10);
    chase->followOffset = {0, 2, -5};
    chase->damping = {0.5f, 0.0f, 0.5f};
    Frame();
    EXPECT_EQ(brain->activeVirtualCamera(), chase);
    EXPECT_EQ(CameraPosition(), glm::vec3(0, 2, -5)) << "a camera going live starts at its goal";

    float lagSeen = 0.0f;
    // Fifty frames of 0.02 s make one second, so the bike ends at x = 10, the value the settling
    // check below expects.
    for (int i = 1; i <= 50; ++i) {  // 10 m/s along +x
        bike->transform().SetPosition({0.2f * static_cast<float>(i), 0.0f, 0.0f});
        Frame();
        float goalX = 0.2f * static_cast<float>(i);
        float x = CameraPosition().x;
        EXPECT_LE(x, goalX + 1e-5f) << "never ahead of the target";
        // Keeps the largest gap of the whole run, since the camera starts on its goal and falls
        // behind only once the bike moves.
        lagSeen = std::max(lagSeen, goalX - x);
    }
    EXPECT_GT(lagSeen, 1.0f) << "damping makes the camera trail";
    EXPECT_FLOAT_EQ(CameraPosition().y, 2.0f) << "an undamped axis is rigid";

    // Five seconds is ten times the 0.5 damping, long enough for the remaining lag to drop under a
    // centimetre.
    for (int i = 0; i < 250; ++i) Frame();  // the bike stops
    EXPECT_NEAR(CameraPosition().x, 10.0f, 1e-2f);
    EXPECT_NEAR(CameraPosition().z, -5.0f, 1e-2f);
    glm::vec3 toBike = glm::normalize(bike->transform().position() - CameraPosition());
    EXPECT_NEAR(glm::dot(mainCamera->transform().forward(), toBike), 1.0f, 1e-4f) << "aims at LookAt";
}

TEST_F(CameraBrainTest, OffsetTurnsWithTheTargetsHeading) {
    VirtualCamera* chase = MakeCamera("Chase", 10);
    chase->bindingMode = BindingMode::LockToTargetWithWorldUp;
    chase->followOffset = {0, 2, -5};
    chase->damping = glm::vec3(0.0f);
    // Only the 90 degree heading applies to the offset: (0, 2, -5) turns to (-5, 2, 0), behind a
    // bike that faces +x. Were pitch or roll included, the height would no longer be 2.
    bike->transform().SetEulerAngles({20, 90, 10});  // facing +x, pitched and rolled
    Frame();
    glm::vec3 p = CameraPosition();
    EXPECT_NEAR(p.x, -5.0f, 1e-4f);
    EXPECT_NEAR(p.y, 2.0f, 1e-4f) << "pitch and roll do not tip the camera";
    EXPECT_NEAR(p.z, 0.0f, 1e-4f);
}

TEST_F(CameraBrainTest, SwitchesToANewlyLiveCamera) {
    VirtualCamera* chase = MakeCamera("ThirdPersonCam", 10);
    chase->followOffset = {0, 2, -5};
    chase->fieldOfView = 60;
    Frame();
    VirtualCamera* side = MakeCamera("SideCam", 10);
    side->followOffset = {6, 1, 0};
    side->fieldOfView = 40;
    Frame();
    EXPECT_EQ(VirtualCamera::Live(), side) << "the newest of equal priority wins";
    EXPECT_EQ(brain->activeVirtualCamera(), side);
    EXPECT_EQ(CameraPosition(), glm::vec3(6, 1, 0)) << "a cut, not a slide";
    EXPECT_EQ(brain->fieldOfView(), 40.0f);

    // Disabling the live camera hands over to the best one left, here the older camera of the same
    // priority.
    side->SetEnabled(false);
    Frame();
    EXPECT_EQ(brain->activeVirtualCamera(), chase);
    EXPECT_EQ(CameraPosition(), glm::vec3(0, 2, -5));

    side->SetEnabled(true);
    // Enabling side again would be enough to put it back in front at equal priority, so chase
    // needs the higher number to win.
    chase->priority = 20;
    Frame();
    EXPECT_EQ(brain->activeVirtualCamera(), chase) << "priority beats recency";
    chase->gameObject().SetActive(false);
    Frame();
    EXPECT_EQ(brain->activeVirtualCamera(), side);
}

TEST_F(CameraBrainTest, BlendEasesFromTheOldPoseOverTheBlendTime) {
    brain->defaultBlend = 0.4f;
    VirtualCamera* a = MakeCamera("A", 10);
    a->followOffset = {0, 0, -10};
    a->fieldOfView = 60;
    // This frame makes A live first, so that there is an old pose to blend from when B appears.
    Frame();
    VirtualCamera* b = MakeCamera("B", 11);
    b->followOffset = {10, 0, -10};
    b->fieldOfView = 30;
    // The frame that switches cameras already counts towards the blend, so ten frames reach
    // exactly 0.2 of 0.4 s. Halfway, x is 5 between 0 and 10, and the field of view 45 between 60
    // and 30.
    for (int i = 0; i < 10; ++i) Frame();  // 0.2 s: half way, where the ease is symmetric
    EXPECT_TRUE(brain->isBlending());
    EXPECT_NEAR(CameraPosition().x, 5.0f, 1e-3f);
    EXPECT_NEAR(brain->fieldOfView(), 45.0f, 1e-3f);
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_FALSE(brain->isBlending());
    EXPECT_NEAR(CameraPosition().x, 10.0f, 1e-4f);
}

TEST_F(CameraBrainTest, FixedUpdateModeMovesTheCameraOnlyInPhysicsSteps) {
    VirtualCamera* cam = MakeCamera("Cam", 10);
    cam->damping = glm::vec3(0.0f);
    cam->followOffset = {0, 0, -1};
    brain->updateMethod = BrainUpdateMethod::FixedUpdate;
    Frame(0.02);  // one step
    EXPECT_EQ(CameraPosition(), glm::vec3(0, 0, -1));
    bike->transform().SetPosition({3, 0, 0});
    Frame(0.005);  // too short for a step
    EXPECT_EQ(CameraPosition(), glm::vec3(0, 0, -1));
    // Frame time left over from short frames adds up: 0.005 + 0.016 = 0.021 s, enough for one 0.02
    // s step, and only then does the camera catch up.
    Frame(0.016);
    EXPECT_EQ(CameraPosition(), glm::vec3(3, 0, -1));

    brain->updateMethod = BrainUpdateMethod::LateUpdate;
    bike->transform().SetPosition({4, 0, 0});
    // The same short frame that moved nothing in FixedUpdate mode is enough here.
    Frame(0.005);
    EXPECT_EQ(CameraPosition(), glm::vec3(4, 0, -1));
}

TEST_F(CameraBrainTest, CameraWithoutFollowStaysWhereItsObjectIs) {
    // The camera is a child of the bike and has no Follow, so its world position is the bike's
    // plus the local offset, with no damping or follow offset applied.
    VirtualCamera* fp = GameObject::Create("FPCam", &bike->transform())->AddComponent<VirtualCamera>();
    fp->transform().SetLocalPosition({0, 1.5f, 0.2f});
    Frame();
    bike->transform().SetPosition({7, 0, 0});
    Frame();
    glm::vec3 p = CameraPosition();
    EXPECT_NEAR(p.x, 7.0f, 1e-5f);
    EXPECT_NEAR(p.y, 1.5f, 1e-5f);
    EXPECT_NEAR(p.z, 0.2f, 1e-5f);
}

TEST_F(CameraBrainTest, CamerasAndBrainsBeingDestroyedAreLeftOutFromTheMomentTheyAreDestroyed) {
    VirtualCamera* chase = MakeCamera("Chase", 10);
    chase->followOffset = {0, 2, -5};
    VirtualCamera* side = MakeCamera("Side", 20);
    side->followOffset = {6, 1, 0};
    Frame();
    ASSERT_EQ(VirtualCamera::Live(), side);

    // Destruction is only requested here and completes in a later frame, so the object still
    // exists when Live is asked on the next line and must be skipped.
    engine.RequestDestroy(side);
    EXPECT_EQ(VirtualCamera::Live(), chase) << "a camera being destroyed is never live, even within its last frame";
    Frame();
    EXPECT_EQ(brain->activeVirtualCamera(), chase);
    EXPECT_EQ(CameraPosition(), glm::vec3(0, 2, -5));
    Frame();  // gone by now
    EXPECT_EQ(VirtualCamera::Live(), chase);
    EXPECT_EQ(VirtualCamera::AllCameras().size(), 1u);

    engine.RequestDestroy(brain);
    bike->transform().SetPosition({3, 0, 0});
    // The first frame runs with the brain still pending destruction and the second with it gone.
    // The bike has moved to x = 3, so any remaining update would show as a changed position.
    Frame();
    EXPECT_EQ(CameraPosition(), glm::vec3(0, 2, -5)) << "a brain being destroyed no longer moves the camera";
    Frame();
    EXPECT_EQ(CameraPosition(), glm::vec3(0, 2, -5));
}

TEST_F(CameraBrainTest, ACameraStandingOnWhatItLooksAtKeepsItsOwnRotation) {
    VirtualCamera* cam = MakeCamera("Cam", 10);
    cam->followOffset = glm::vec3(0.0f);
    cam->damping = glm::vec3(0.0f);
    const glm::quat own = Euler(10.0f, 40.0f, 0.0f);
    cam->transform().SetRotation(own);
    Frame();
    const glm::quat q = mainCamera->transform().rotation();
    // The absolute value is needed because q and -q describe the same rotation. With a zero offset
    // the direction to the target has no length and gives no heading to aim along.
    EXPECT_NEAR(std::abs(glm::dot(q, own)), 1.0f, 1e-6f) << "nothing to aim at: the camera's own rotation";

    cam->followOffset = {0, 0, -4};  // now there is: it turns to face the bike along +z
    Frame();
    EXPECT_NEAR(glm::dot(mainCamera->transform().forward(), glm::vec3(0, 0, 1)), 1.0f, 1e-5f);
}

}  // namespace
