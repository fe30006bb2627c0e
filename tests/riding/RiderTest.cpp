// The rider on the test bike: the pose follows the bike's state, the desktop keys get on and
// off and bring a thrown-off rider back, and the thrown-off rider's ragdoll holds together.
#include <cmath>
#include <vector>

#include <glm/geometric.hpp>

#include "GameFakes.h"
#include "RideFixture.h"
#include "platform/anim/TwoBoneIKConstraint.h"
#include "platform/core/Application.h"
#include "platform/math/Rotation.h"
#include "platform/physics/ConfigurableJoint.h"
#include "riding/MobileController.h"
#include "riding/MotoAnimController.h"
#include "riding/MotoProceduralIKHandler.h"
#include "riding/MotoStatus.h"

namespace ridetest {
namespace {

using TarvelScripts::MotoAnimController;
using TarvelScripts::MotoProceduralIKHandler;
using TarvelScripts::MotoStatus;

class RiderFixture : public RideFixture {
protected:
    void SetUp() override {
        RideFixture::SetUp();
        Load();
        engine::Transform* rider = bike().transform().Find("Rider");
        ASSERT_NE(rider, nullptr);
        anim_ = rider->gameObject().GetComponent<MotoAnimController>();
        pose_ = rider->gameObject().GetComponent<MotoProceduralIKHandler>();
        status_ = bike().GetComponent<MotoStatus>();
        ASSERT_TRUE(anim_ && pose_ && status_);
        // Return and R are debug keys; the cases below that press them need the flag.
        engine::Application::SetDebugKeysEnabled(true);
    }

    void TearDown() override {
        engine::Application::SetDebugKeysEnabled(false);
        RideFixture::TearDown();
    }

    // Holds the bike's state as the test writes it: the controller would overwrite it each step.
    void FreezeController() {
        bike().SetEnabled(false);
        if (auto* touch = bike().GetComponent<TarvelScripts::MobileController>()) touch->SetEnabled(false);
        body().SetVelocity(glm::vec3(0.0f));
    }

    // Stops the body and the wheels, which would keep the bike rolling.
    void StopEveryBody() {
        std::vector<engine::Rigidbody*> bodies;
        bike().gameObject().GetComponentsInChildren(bodies);
        for (engine::Rigidbody* b : bodies) {
            b->SetVelocity(glm::vec3(0.0f));
            b->SetAngularVelocity(glm::vec3(0.0f));
        }
    }

    void Press(engine::KeyCode key) {
        Hold(key, true);
        Run(kFrame);
        Hold(key, false);
        Run(kFrame);
    }

    MotoAnimController& anim() { return *anim_; }
    MotoProceduralIKHandler& pose() { return *pose_; }
    MotoStatus& status() { return *status_; }

    engine::Ref<MotoAnimController> anim_;
    engine::Ref<MotoProceduralIKHandler> pose_;
    engine::Ref<MotoStatus> status_;
};

TEST_F(RiderFixture, InnerFootGoesDownInSlowTightTurnsOnly) {
    ASSERT_TRUE(pose().leftFootIKTarget && pose().rightFootIKTarget);
    FreezeController();
    struct Case {
        float lean;
        float accel;
        bool airborne;
        float leftOut;   // left foot's sideways move (m, negative is out)
        float rightOut;
    };
    const Case cases[] = {
        {30.0f, 0.0f, false, -0.3f, 0.0f},   // lean left at no throttle: left foot fully down
        {-30.0f, 0.0f, false, 0.0f, 0.3f},   // mirrored
        {30.0f, 1.0f, false, 0.0f, 0.0f},    // full throttle: feet stay up
        {30.0f, 0.0f, true, 0.0f, 0.0f},     // in the air: rest pose
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "lean " << c.lean << " accel " << c.accel << " airborne " << c.airborne);
        Run(1.0, [&] {
            bike().turnLeanAmount = c.lean;
            bike().customAccelerationAxis = c.accel;
            bike().isAirborne = c.airborne;
        });
        const glm::vec3 left = pose().leftFootIKTarget->localPosition() - pose().leftFootInitialPos;
        const glm::vec3 right = pose().rightFootIKTarget->localPosition() - pose().rightFootInitialPos;
        EXPECT_NEAR(left.x, c.leftOut, 0.02f);
        EXPECT_NEAR(right.x, c.rightOut, 0.02f);
        EXPECT_NEAR(left.z, c.leftOut != 0.0f ? 0.3f : 0.0f, 0.02f);
        EXPECT_NEAR(right.z, c.rightOut != 0.0f ? 0.3f : 0.0f, 0.02f);
    }
}

TEST_F(RiderFixture, AirborneRiderHoldsChestAndHipTurn) {
    FreezeController();
    Run(0.5, [&] { bike().isAirborne = true; });
    EXPECT_GT(pose().stuntModeBody, 0.99f);
    const glm::quat chest = pose().chestIKTarget->rotation();
    const glm::quat hip = pose().hipIKTarget->rotation();
    Run(0.5, [&] {
        bike().isAirborne = true;
        bike().customLeanAxis = 1.0f;  // a grounded rider would turn with it
    });
    EXPECT_LT(engine::Angle(chest, pose().chestIKTarget->rotation()), 0.5f);
    EXPECT_LT(engine::Angle(hip, pose().hipIKTarget->rotation()), 0.5f);
}

TEST_F(RiderFixture, WheelieLeansTheRiderBackOnlyAbove100Power) {
    FreezeController();
    for (float power : {100.0f, 150.0f}) {
        SCOPED_TRACE(power);
        bike().wheeliePower = power;
        Run(1.0, [&] { bike().wheelieInput = true; });
        const float raised = pose().chestIKTarget->localPosition().y - pose().chestOffset.y;
        if (power > 100.0f) {
            EXPECT_GT(pose().wheelieFactor, 0.99f);
            EXPECT_GT(raised, 0.9f);
        } else {
            EXPECT_EQ(pose().wheelieFactor, 0.0f);
            EXPECT_LT(raised, 0.05f);
        }
        Run(1.5, [&] { bike().wheelieInput = false; });
    }
}

TEST_F(RiderFixture, ReturnGetsOffOnlyAtAStandstillAndOncePerLock) {
    engine::GameObject* standing = engine::GameObject::Create("StandingRider");
    anim().externalCharacter = standing;
    ASSERT_TRUE(status().onBike);

    // Rolling forward: nothing.
    Run(0.2, [&] { body().SetVelocity(bike().transform().forward() * 2.0f); });
    Hold(engine::KeyCode::Return, true);
    Run(kFrame, [&] { body().SetVelocity(bike().transform().forward() * 2.0f); });
    Hold(engine::KeyCode::Return, false);
    EXPECT_TRUE(status().onBike);

    // At a standstill: two presses within the lock toggle once.
    Run(0.5, [&] { StopEveryBody(); });
    Press(engine::KeyCode::Return);
    EXPECT_FALSE(status().onBike);
    Run(0.5);
    Press(engine::KeyCode::Return);
    EXPECT_FALSE(status().onBike);
    // After the rig has blended out, the standing copy is shown beside the bike.
    Run(0.2);
    EXPECT_TRUE(standing->activeSelf());
    EXPECT_FALSE(anim().characterGeometry->activeSelf());
    EXPECT_LT(glm::distance(standing->transform().position(), bike().transform().position()), 1.0f);
}

TEST_F(RiderFixture, ReturnAndRActOnlyWithTheDebugKeysFlag) {
    auto* game = AddManager<RecordingGameManager>("GameManager");
    game->IsGameOver = false;
    anim().externalCharacter = engine::GameObject::Create("StandingRider");
    for (bool flag : {false, true}) {  // getting off comes last: the flag-off case must stay on
        SCOPED_TRACE(flag ? "with --debug-keys" : "without --debug-keys");
        engine::Application::SetDebugKeysEnabled(flag);
        status().dislodged = true;
        stunts().hasCrashed = true;
        Run(0.5);
        Press(engine::KeyCode::R);
        Run(0.5);
        EXPECT_EQ(status().dislodged, !flag) << "R brings a thrown-off rider back";
        status().dislodged = false;
        stunts().hasCrashed = false;
        Run(0.5, [&] { StopEveryBody(); });
        Press(engine::KeyCode::Return);
        EXPECT_EQ(status().onBike, !flag) << "Return gets off at a standstill";
    }
}

TEST_F(RiderFixture, ReturnDoesNothingWithoutAStandingCopy) {
    Press(engine::KeyCode::Return);
    Run(0.5);
    EXPECT_TRUE(status().onBike);
    EXPECT_EQ(anim().waitTime, 0.0f);
}

TEST_F(RiderFixture, RBringsAThrownOffRiderBackButNotAfterAFailedRun) {
    auto* game = AddManager<RecordingGameManager>("GameManager");
    for (bool failed : {true, false}) {
        SCOPED_TRACE(failed ? "failed run" : "run still on");
        game->IsGameOver = failed;
        status().dislodged = true;
        stunts().hasCrashed = true;
        Run(0.5);
        ASSERT_TRUE(status().instantiatedRagdoll);
        EXPECT_FALSE(anim().characterGeometry->activeSelf());
        Press(engine::KeyCode::R);
        Run(0.5);
        EXPECT_EQ(status().dislodged, failed);
        EXPECT_EQ(stunts().hasCrashed, failed);
        EXPECT_EQ(static_cast<bool>(status().instantiatedRagdoll), failed);
        EXPECT_EQ(anim().characterGeometry->activeSelf(), !failed);
        if (failed) {
            // The rest of this case needs the rider back on.
            status().dislodged = false;
            stunts().hasCrashed = false;
            Run(0.5);
        }
    }
}

// The ragdoll's jointed bones, with the distance each keeps from the bone it hangs on.
struct Link {
    engine::Transform* bone;
    engine::Transform* parent;
    float length;
};

TEST_F(RiderFixture, ThrownOffRiderTumblesOnTheGroundInOnePiece) {
    engine::Transform* riderHips = bike().transform().FindDeep("mixamorig:Hips");
    ASSERT_NE(riderHips, nullptr);
    const glm::vec3 launch = bike().transform().forward() * 8.0f;
    body().SetVelocity(launch);
    const glm::vec3 seat = riderHips->position();
    status().dislodged = true;
    Run(kFrame);
    ASSERT_TRUE(status().instantiatedRagdoll);
    {
        // Thrown in this frame's update, so the bones still stand as built. The template is
        // thrown at 1.16 times its size and then fits the seated rider: every bone as far from
        // the one it hangs on as the seated rider's, every collider built at its size in metres.
        engine::GameObject& thrown = *status().instantiatedRagdoll;
        EXPECT_EQ(thrown.transform().localScale(), glm::vec3(MotoStatus::kRagdollScale));
        std::vector<engine::Rigidbody*> parts;
        thrown.GetComponentsInChildren(parts);
        ASSERT_GE(parts.size(), 10u);
        for (engine::Rigidbody* part : parts) {
            engine::Transform& bone = part->transform();
            const std::string& name = bone.gameObject().name;
            engine::Transform* seated = bike().transform().FindDeep(name);
            ASSERT_TRUE(seated && seated->parent() && bone.parent()) << name;
            EXPECT_NEAR(glm::distance(bone.position(), bone.parent()->position()),
                        glm::distance(seated->position(), seated->parent()->position()), 0.005f)
                << name;
            EXPECT_NEAR(bone.lossyScale().x, 1.0f, 1e-4f) << name;
        }
    }
    Run(kFrame);
    ASSERT_TRUE(status().instantiatedRagdoll);
    engine::GameObject& ragdoll = *status().instantiatedRagdoll;
    engine::Transform* hips = ragdoll.transform().FindDeep("mixamorig:Hips");
    ASSERT_NE(hips, nullptr);
    auto* hipBody = hips->gameObject().GetComponent<engine::Rigidbody>();
    ASSERT_NE(hipBody, nullptr);
    EXPECT_LT(glm::distance(hips->position(), seat), 0.35f);
    EXPECT_GT(glm::dot(hipBody->velocity(), launch) / glm::dot(launch, launch), 0.5f);

    std::vector<engine::ConfigurableJoint*> joints;
    ragdoll.GetComponentsInChildren(joints);
    ASSERT_GE(joints.size(), 10u);
    std::vector<Link> links;
    for (engine::ConfigurableJoint* joint : joints) {
        ASSERT_NE(joint->connectedBody(), nullptr);
        engine::Transform& bone = joint->transform();
        engine::Transform& parent = joint->connectedBody()->transform();
        links.push_back({&bone, &parent, glm::distance(bone.position(), parent.position())});
    }

    float worstStretch = 0.0f;
    bool finite = true;
    Run(5.0, [&] {
        for (const Link& l : links) {
            const glm::vec3 p = l.bone->position();
            finite = finite && std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
            worstStretch = std::max(worstStretch, std::fabs(glm::distance(p, l.parent->position()) - l.length));
        }
    });
    EXPECT_TRUE(finite);
    EXPECT_LT(worstStretch, 0.1f);
    const float groundY = 0.0f;
    EXPECT_LT(hips->position().y - groundY, 0.6f);
    EXPECT_GT(hips->position().y - groundY, -0.05f);
    std::vector<engine::Rigidbody*> bodies;
    ragdoll.GetComponentsInChildren(bodies);
    for (engine::Rigidbody* b : bodies) EXPECT_LT(glm::length(b->velocity()), 0.5f) << b->name();
}

}  // namespace
}  // namespace ridetest
