// The chase camera, the pointer look on top of it, and the switch that picks what it follows.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "RideFixture.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/InputModule.h"
#include "platform/math/Mathf.h"
#include "platform/physics/BoxCollider.h"
#include "platform/math/Rotation.h"
#include "platform/math/VectorMath.h"
#include "riding/MotoCamera.h"
#include "riding/MotoPerfectMouseLook.h"
#include "riding/MotoStatus.h"
#include "riding/MotoTPSCamSwitch.h"

namespace ridetest {
namespace {

using TarvelScripts::MotoCamera;
using TarvelScripts::MotoPerfectMouseLook;
using TarvelScripts::MotoTPSCamSwitch;

// A camera rig around a plain target object, in a scene without bikes.
class CameraRigTest : public ::testing::Test {
protected:
    // Input is static and outlives a test, so it is reset on both sides: here to drop earlier
    // state, in the destructor to leave none behind. The engine is a member and already exists
    // when the objects are created.
    CameraRigTest() {
        engine::Input::Reset();
        engine_.AddModule<engine::InputModule>();
        target_ = engine::GameObject::Create("Target");
        camera_ = engine::GameObject::Create("Camera");
    }
    ~CameraRigTest() override { engine::Input::Reset(); }

    // Sets autoRotate before the first tick, so the component's first update already sees it.
    MotoPerfectMouseLook* AddLook(bool autoRotate) {
        auto* look = camera_->AddComponent<MotoPerfectMouseLook>();
        look->autoRotate = autoRotate;
        return look;
    }
    // Sets the target by hand, since this rig has no switch component to choose one.
    MotoCamera* AddChase() {
        auto* chase = camera_->AddComponent<MotoCamera>();
        chase->target = &target_->transform();
        return chase;
    }
    void Frames(int count, double dt = 0.02) {
        for (int i = 0; i < count; ++i) engine_.Tick(dt);
    }
    // Feeds both axes again before every tick. Frames() feeds nothing, so calling it after this
    // stands for a pointer at rest.
    void Pointer(float x, float y, int frames) {
        for (int i = 0; i < frames; ++i) {
            engine::Input::FeedAxis("Mouse X", x);
            engine::Input::FeedAxis("Mouse Y", y);
            engine_.Tick(0.02);
        }
    }
    float CameraHeading() const { return camera_->transform().eulerAngles().y; }

    engine::Engine engine_;
    engine::GameObject* target_ = nullptr;
    engine::GameObject* camera_ = nullptr;
};

TEST_F(CameraRigTest, LookSmoothsThePointerAndClampsOnlyRangesBelowAFullTurn) {
    struct Case {
        glm::vec2 clamp;
        glm::vec2 pointer;
        bool yawFree;
        float pitchLimit;
    };
    // The clamp holds full ranges, half to each side: 90 by 60 allows 45 degrees of yaw either way
    // and 30 of pitch. A yaw range of 360 is free, while a pitch range of 180 still stops at 90.
    const Case cases[] = {
        {{360.0f, 180.0f}, {5.0f, 5.0f}, true, 90.0f},
        {{360.0f, 180.0f}, {-5.0f, -5.0f}, true, 90.0f},
        {{90.0f, 60.0f}, {5.0f, -5.0f}, false, 30.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "clamp " << c.clamp.x << "," << c.clamp.y << " pointer " << c.pointer.x);
        // The look takes its base direction from the camera's rotation, so each case starts from
        // the identity.
        camera_->transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        auto* look = AddLook(true);
        look->clampInDegrees = c.clamp;
        Pointer(c.pointer.x, c.pointer.y, 1);
        // Sensitivity 2 and smoothing 3: the first frame moves a third of 6 × the pointer.
        EXPECT_FLOAT_EQ(look->_smoothMouse.x, 2.0f * c.pointer.x);
        EXPECT_TRUE(look->movement);

        // Sixty more frames are enough to run into the limits. The free yaw keeps adding up beyond
        // 360 instead of wrapping.
        Pointer(c.pointer.x, c.pointer.y, 60);
        const float yaw = look->_mouseAbsolute.x;
        if (c.yawFree) {
            EXPECT_GT(std::abs(yaw), 360.0f) << "a full-turn range never clamps the yaw";
        } else {
            // The absolute value lets one check serve pointers moving either way.
            EXPECT_FLOAT_EQ(std::abs(yaw), c.clamp.x * 0.5f);
        }
        EXPECT_FLOAT_EQ(std::abs(look->_mouseAbsolute.y), c.pitchLimit);
        // Pointer up looks up: the view's forward rises by the pitch, never past straight up or down.
        const glm::vec3 forward = camera_->transform().forward();
        // The height of a unit forward vector is the sine of its pitch; at the limit of 30 degrees
        // it is 0.5.
        EXPECT_NEAR(forward.y, std::sin(glm::radians(look->_mouseAbsolute.y)), 1e-4f);
        engine::Destroy(look);
        // A tick passes after the removal, before the next case adds its own look to the same
        // camera.
        Frames(1);
    }
}

TEST_F(CameraRigTest, RestingPointerHandsBackOnlyWithAutoRotate) {
    for (bool autoRotate : {true, false}) {
        SCOPED_TRACE(testing::Message() << "autoRotate " << autoRotate);
        // Neither angle is zero, so the checks after the first frame show that the base direction
        // comes from the camera and not from a default.
        camera_->transform().SetLocalRotation(engine::Euler(10.0f, 30.0f, 0.0f));
        auto* look = AddLook(autoRotate);
        Frames(1);
        EXPECT_NEAR(look->targetDirection.x, 10.0f, 1e-3f);
        EXPECT_NEAR(look->targetDirection.y, 30.0f, 1e-3f);

        Pointer(3.0f, 0.0f, 5);
        const float turned = camera_->transform().eulerAngles().y;
        // The camera began at 30 degrees, so this asks for more than 10 degrees of turn from the
        // pointer.
        EXPECT_GT(turned, 40.0f);
        Frames(120);  // the smoothed movement decays below the rest threshold
        if (autoRotate) {
            EXPECT_FALSE(look->movement);
            // Clearing the accumulated look and moving its base belong together: clearing alone
            // would snap the view back to the old 30 degrees.
            EXPECT_EQ(look->_mouseAbsolute, glm::vec2(0.0f));
            EXPECT_NEAR(look->targetDirection.y, camera_->transform().eulerAngles().y, 1e-3f)
                << "the look re-bases on where the camera points now";
        } else {
            EXPECT_TRUE(look->movement) << "without autoRotate the player keeps the look";
            EXPECT_GT(look->_mouseAbsolute.x, 10.0f);
            EXPECT_NEAR(look->targetDirection.y, 30.0f, 1e-3f);
            // The smoothed movement runs on after the pointer stops, so the yaw may end further
            // round than when it was measured, but not back.
            EXPECT_GE(camera_->transform().eulerAngles().y, turned);
        }
        engine::Destroy(look);
        Frames(1);
    }
}

TEST_F(CameraRigTest, HeightClosesAFixedShareOfTheGapPerFrameAtAnyFrameRate) {
    struct Case {
        double frame;
        float fixedStep;
        float share;
    };
    // The share is twice the fixed step and ignores the frame time: 0.02 gives 0.04 at both 30 and
    // 144 frames per second, and 0.01 gives 0.02.
    const Case cases[] = {
        {1.0 / 30.0, 0.02f, 0.04f},
        {1.0 / 144.0, 0.02f, 0.04f},
        {1.0 / 60.0, 0.01f, 0.02f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "frame " << c.frame << " fixed step " << c.fixedStep);
        engine::Time::SetFixedDeltaTime(c.fixedStep);
        // Puts the camera back at height 0, where the expected sequence starts; the height left by
        // the previous case would shift every value.
        camera_->transform().SetPosition({0.0f, 0.0f, -20.0f});
        auto* chase = AddChase();
        float expected = 0.0f;
        for (int i = 0; i < 5; ++i) {
            engine_.Tick(c.frame);
            // The gap is measured to the height of 5 above a target at 0. With a share of 0.04 the
            // first frames give 0.2 and then 0.2 + 4.8 * 0.04 = 0.392.
            expected += (5.0f - expected) * c.share;
            EXPECT_NEAR(chase->currentHeight, expected, 1e-4f);
            EXPECT_NEAR(camera_->transform().position().y, expected, 1e-4f);
        }
        engine::Destroy(chase);
        Frames(1);
    }
    // The fixed step is static state, so it is set back for the tests that follow.
    engine::Time::SetFixedDeltaTime(0.02f);
}

TEST_F(CameraRigTest, ChaseEndsBehindTheTurnedTargetUnlessThePlayerKeepsTheLook) {
    for (bool autoRotate : {true, false}) {
        SCOPED_TRACE(testing::Message() << "autoRotate " << autoRotate);
        target_->transform().SetPositionAndRotation({3.0f, 1.0f, 7.0f}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        // This is 5 above and 20 behind the target, the offset the chase settles at, so the
        // position already fits before the target turns.
        camera_->transform().SetPositionAndRotation({3.0f, 6.0f, -13.0f}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        auto* look = AddLook(autoRotate);
        auto* chase = AddChase();
        chase->lookAtHeight = 1.5f;
        Frames(1);
        // The chase camera aims at the target itself on the first frame; a kept look overrides the aim.
        const glm::vec3 aimed = autoRotate ? glm::normalize(target_->transform().position() -
                                                            camera_->transform().position())
                                           : engine::Forward;
        EXPECT_NEAR(glm::length(camera_->transform().forward() - aimed), 0.0f, 1e-4f);

        // Turning by 90 degrees points the target along +x, so behind it becomes -x. With a kept
        // look the camera holds its own heading of 0 and stays on the -z side.
        target_->transform().SetRotation(engine::Euler(0.0f, 90.0f, 0.0f));
        // Three hundred ticks of 0.02 are six seconds, time for the smoothed distance and heading
        // to settle within the tolerances below.
        Frames(300);
        // Distance approached from 0 with the angle smoothing, which is plain smoothing here.
        EXPECT_NEAR(chase->usedDistance, 20.0f, 1e-3f);
        const glm::vec3 offset = camera_->transform().position() - target_->transform().position();
        EXPECT_NEAR(offset.y, 5.0f, 1e-3f);
        const glm::vec3 behind = autoRotate ? glm::vec3(-20.0f, 0.0f, 0.0f) : glm::vec3(0.0f, 0.0f, -20.0f);
        EXPECT_NEAR(offset.x, behind.x, 1e-2f);
        EXPECT_NEAR(offset.z, behind.z, 1e-2f);
        // Once settled, the chase aims 1.5 above the target. With a kept look the player sets the
        // direction, so there is no such aim to check.
        if (autoRotate) {
            const glm::vec3 aim = target_->transform().position() + glm::vec3(0.0f, 1.5f, 0.0f);
            const glm::vec3 toAim = glm::normalize(aim - camera_->transform().position());
            EXPECT_NEAR(glm::dot(camera_->transform().forward(), toAim), 1.0f, 1e-5f);
        }
        engine::Destroy(look);
        engine::Destroy(chase);
        Frames(1);
    }
}

TEST_F(CameraRigTest, ChaseWithoutALookComponentFollowsTheHeading) {
    auto* chase = AddChase();
    target_->transform().SetRotation(engine::Euler(0.0f, -120.0f, 0.0f));
    Frames(300);
    // Euler angles may come back as 240 for the same heading; DeltaAngle takes the shortest turn
    // between the two, which is then 0.
    EXPECT_NEAR(engine::Mathf::DeltaAngle(CameraHeading(), -120.0f), 0.0f, 0.05f);
    EXPECT_NEAR(chase->currentHeight, 5.0f, 1e-3f);
}

// The switch on the test ride's own camera, with the real bike and its ragdoll.
class CamSwitchTest : public RideFixture {
protected:
    // Uses the camera that the loaded scene supplies, found by its tag, so the components are
    // wired as in the ride. A fatal failure here keeps the test body from running with null
    // pointers.
    void SetUp() override {
        RideFixture::SetUp();
        Load();
        engine::GameObject* camera = engine::GameObject::FindWithTag("MainCamera");
        ASSERT_NE(camera, nullptr);
        chase_ = camera->GetComponent<MotoCamera>();
        camSwitch_ = camera->GetComponent<MotoTPSCamSwitch>();
        status_ = bike().GetComponent<TarvelScripts::MotoStatus>();
        ASSERT_TRUE(chase_ && camSwitch_ && status_);
    }
    // Read again after each run, because the switch changes the target while the scene ticks.
    const engine::Transform* Followed() const { return chase_->target.get(); }

    MotoCamera* chase_ = nullptr;
    MotoTPSCamSwitch* camSwitch_ = nullptr;
    TarvelScripts::MotoStatus* status_ = nullptr;
};

TEST_F(CamSwitchTest, FollowsTheThrownRidersHipsUntilTheRagdollIsGone) {
    EXPECT_EQ(Followed(), &bike().transform());
    EXPECT_EQ(camSwitch_->motoStatus.get(), status_);

    // Sets the flag directly instead of crashing the bike; the run that follows gives the ragdoll
    // time to appear and the switch time to react.
    status_->dislodged = true;
    Run(0.1);
    ASSERT_TRUE(status_->instantiatedRagdoll);
    const engine::Transform* hips = Followed();
    ASSERT_NE(hips, nullptr);
    EXPECT_EQ(hips->gameObject().name, "mixamorig:Hips");
    EXPECT_TRUE(hips->IsChildOf(&status_->instantiatedRagdoll->transform()));
    // Walks from the hips to the root, because finding the right name is not enough: a tag on any
    // ancestor would place these hips in the animated pose copy.
    for (const engine::Transform* t = hips; t; t = t->parent()) {
        EXPECT_FALSE(t->gameObject().CompareTag("AnimationToFollow")) << "the ragdoll's own hips, not the pose copy's";
    }

    // The dislodged flag stays true, so the fallback to the bike must come from the missing
    // ragdoll and not from the rider's state.
    engine::Destroy(status_->instantiatedRagdoll.get());
    Run(0.1);
    EXPECT_EQ(Followed(), &bike().transform()) << "the ragdoll is gone while the rider is still off";
}

TEST_F(CamSwitchTest, FollowsTheWalkingCharacterOnlyWhileItIsActive) {
    engine::GameObject* walker = engine::GameObject::Create("Walker");
    camSwitch_->externalCharacter = walker;
    Run(0.1);
    EXPECT_EQ(Followed(), &walker->transform());

    status_->dislodged = true;  // the character wins over a thrown rider
    Run(0.1);
    EXPECT_EQ(Followed(), &walker->transform());

    // Cleared along with the character; a rider still marked as thrown could claim the camera and
    // hide whether it returns to the bike.
    status_->dislodged = false;
    walker->SetActive(false);
    Run(0.1);
    EXPECT_EQ(Followed(), &bike().transform()) << "back on the bike once the character is put away";
}

TEST_F(CamSwitchTest, TestRideCameraSitsBehindAndAboveTheBike) {
    const engine::Transform& camera = chase_->transform();
    const glm::vec3 offset = camera.position() - bike().transform().position();
    EXPECT_NEAR(offset.y, chase_->height, 0.1f);
    // Distance is measured on the ground plane alone, with the height checked apart from it.
    EXPECT_NEAR(glm::length(glm::vec2(offset.x, offset.z)), chase_->distance, 0.1f);
    // A negative dot product puts the camera behind the bike. The next check, above 0.9, keeps its
    // view within about 26 degrees of the bike's heading.
    EXPECT_LT(glm::dot(offset, bike().transform().forward()), 0.0f);
    EXPECT_GT(glm::dot(camera.forward(), bike().transform().forward()), 0.9f);
}

TEST_F(RideFixture, StuntCameraFollowsTheBikesBoxCentreInTheBikesOwnAxes) {
    scenes::TestRideOptions options;
    // At heading 0 the bike's axes match the world's, and an offset applied in the wrong space
    // would go unnoticed. At 90 the bike's length lies along world x.
    options.heading = 90.0f;
    Load(options);
    auto* box = bike().GetComponent<engine::BoxCollider>();
    box->SetCenter(box->center() + glm::vec3(0.0f, 0.0f, 0.3f));  // off the bike's origin along its length
    auto* chase = engine::GameObject::Create("StuntCam")->AddComponent<MotoCamera>();
    // No target is given: in this mode the camera finds the bike's follow point itself. The fields
    // are set before the tick because that first update adjusts them.
    chase->stuntCamera = true;
    chase->lookAtHeight = 1.0f;
    engine_.Tick(kFrame);

    const engine::Transform* follow = bike().transform().Find(MotoCamera::kFollowName);
    ASSERT_NE(follow, nullptr);
    EXPECT_EQ(chase->target.get(), follow);
    const glm::vec3 center = box->center();
    EXPECT_NEAR(glm::length(follow->localPosition() - center), 0.0f, 1e-4f) << "a bike facing +x turns the offset too";
    // The follow point sits at the box centre, so both heights drop by the centre's y and still
    // mean 5 and 1 above the bike's origin. With a centre at 0.6, for example, 4.4 above the
    // follow point is again 5.
    EXPECT_FLOAT_EQ(chase->height, 5.0f - center.y);
    EXPECT_FLOAT_EQ(chase->lookAtHeight, 1.0f - center.y);
}

}  // namespace
}  // namespace ridetest
