/*
 * Builds a small rider with a skeleton and a rig, hangs constraints on the rig, moves their
 * targets and checks where the bones end up. A test notes the rest positions it needs before the
 * first Frame(), sets targets and weights, calls Frame() to have the rig evaluated, and then reads
 * the bones in world space. Changes to a target or weight show on the bones only after the next
 * Frame(). The expected values come from geometry: distances to targets, chain lengths, angles and
 * weighted averages.
 */
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "platform/anim/MultiAimConstraint.h"
#include "platform/anim/MultiParentConstraint.h"
#include "platform/anim/RiderSkeleton.h"
#include "platform/anim/Rig.h"
#include "platform/anim/RigBuilder.h"
#include "platform/anim/TwoBoneIKConstraint.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/math/Rotation.h"
#include "platform/math/VectorMath.h"

using namespace engine;

namespace {

using B = RiderBone;
// Tolerance for a limb tip on its target, with one world unit taken as a metre.
constexpr float kMillimetre = 0.001f;

// A rider on a bike: skeleton, a rig object "Rig 1" with constraint objects, and targets.
class RigTest : public ::testing::Test {
protected:
    // The position is in world space, and a null parent means the rider.
    Transform& Object(const char* name, glm::vec3 position, Transform* parent = nullptr) {
        Transform& t = GameObject::Create(name, parent ? parent : &rider->transform())->transform();
        t.SetPosition(position);
        return t;
    }
    // The target's rotation is switched off, so the target only places the tip, and no hint is
    // set. Tests that care about the bend set one themselves.
    TwoBoneIKConstraint& Limb(const char* name, B root, B mid, B tip, Transform& target) {
        auto* c = GameObject::Create(name, &rig->transform())->AddComponent<TwoBoneIKConstraint>();
        c->SetChain(*bone(root), *bone(mid), *bone(tip));
        c->target = &target;
        c->targetRotationWeight = 0.0f;
        return *c;
    }
    Transform* bone(B b) const { return skeleton->bone(b); }
    // The sum of the two segments, not the straight distance from root to tip, so it stays the
    // same however far the joint is bent.
    float ChainLength(B root, B mid, B tip) const {
        return glm::length(bone(mid)->position() - bone(root)->position()) +
               glm::length(bone(tip)->position() - bone(mid)->position());
    }
    void Frame() { engine.Tick(0.02); }

    // Declaration order is initialization order: the skeleton and rig object need the rider, and
    // the rig component needs its object.
    Engine engine;
    GameObject* rider = GameObject::Create("Rider");
    RiderSkeleton* skeleton = &RiderSkeleton::Create(rider->transform());
    GameObject* rigObject = GameObject::Create("Rig 1", &rider->transform());
    Rig* rig = rigObject->AddComponent<Rig>();
    RigBuilder* builder = rider->AddComponent<RigBuilder>();
};

TEST_F(RigTest, SkeletonBonesCarryTheNamesTheSceneLooksFor) {
    // The lookups must return the very transforms the skeleton hands out, not merely ones with the
    // same name. The hips are looked up with Find, the hand and foot further down with FindDeep.
    EXPECT_EQ(rider->transform().Find("mixamorig:Hips"), bone(B::Hips));
    EXPECT_EQ(rider->transform().FindDeep("mixamorig:LeftHand"), bone(B::LeftHand));
    EXPECT_EQ(rider->transform().FindDeep("mixamorig:RightFoot"), bone(B::RightFoot));
    EXPECT_EQ(bone(B::Head)->parent(), bone(B::Chest));
    EXPECT_LT(bone(B::LeftFoot)->position().y, 0.1f);
    EXPECT_LT(bone(B::LeftHand)->position().x, 0.0f);  // left is -x
}

TEST_F(RigTest, TwoBoneIKReachesReachableTargetsWithinAMillimetre) {
    Transform& target = Object("HandTarget", {});
    auto& ik = Limb("RightHandIK", B::RightUpperArm, B::RightLowerArm, B::RightHand, target);
    Transform& leg = Object("FootTarget", {});
    Limb("LeftFootIK", B::LeftUpperLeg, B::LeftLowerLeg, B::LeftFoot, leg);
    const glm::vec3 shoulder = bone(B::RightUpperArm)->position();
    const glm::vec3 hip = bone(B::LeftUpperLeg)->position();
    const float arm = ChainLength(B::RightUpperArm, B::RightLowerArm, B::RightHand);

    // The offsets reach forward, sideways, down and up. The last is only about 0.11 from the
    // shoulder, so the arm has to fold almost shut.
    for (glm::vec3 offset : {glm::vec3(0.0f, -0.3f, 0.3f), glm::vec3(0.2f, 0.0f, 0.4f), glm::vec3(-0.1f, -0.45f, 0.1f),
                             glm::vec3(0.0f, 0.2f, 0.2f), glm::vec3(0.05f, -0.1f, 0.0f)}) {
        target.SetPosition(shoulder + offset);
        // The foot target varies by 0.3 of the same offset around a bent-leg position. The first
        // case gives hip + (0, -0.64, 0.44), about 0.78 away.
        leg.SetPosition(hip + glm::vec3(0.0f, -0.55f, 0.35f) + 0.3f * offset);
        Frame();
        EXPECT_LT(glm::distance(bone(B::RightHand)->position(), target.position()), kMillimetre)
            << offset.x << " " << offset.y << " " << offset.z;
        EXPECT_LT(glm::distance(bone(B::LeftFoot)->position(), leg.position()), kMillimetre);
        // Reaching must come from turning the bones. A solver that stretched them would pass the
        // distance check above and fail here.
        EXPECT_NEAR(ChainLength(B::RightUpperArm, B::RightLowerArm, B::RightHand), arm, 1e-4f);
    }
    EXPECT_EQ(ik.weight(), 1.0f);
}

TEST_F(RigTest, TwoBoneIKStraightensAndPointsAtATargetOutOfReach) {
    Transform& target = Object("HandTarget", {});
    Limb("RightHandIK", B::RightUpperArm, B::RightLowerArm, B::RightHand, target);
    const glm::vec3 shoulder = bone(B::RightUpperArm)->position();
    const float arm = ChainLength(B::RightUpperArm, B::RightLowerArm, B::RightHand);

    // These lie 2, about 1.41 and about 3.04 from the shoulder, beyond the arm. The hand should
    // then be one arm's length along the same direction, so the angle and the length are checked
    // separately.
    for (glm::vec3 far : {glm::vec3(0.0f, 0.0f, 2.0f), glm::vec3(1.0f, 1.0f, 0.0f), glm::vec3(0.0f, -3.0f, -0.5f)}) {
        target.SetPosition(shoulder + far);
        Frame();
        glm::vec3 reach = bone(B::RightHand)->position() - shoulder;
        EXPECT_LT(Angle(reach, far), 0.1f);
        EXPECT_NEAR(glm::length(reach), arm, kMillimetre);
    }
}

TEST_F(RigTest, HintDecidesWhichWayTheMiddleJointBends) {
    Transform& target = Object("FootTarget", {});
    Transform& hint = Object("KneeHint", {});
    auto& ik = Limb("LeftFootIK", B::LeftUpperLeg, B::LeftLowerLeg, B::LeftFoot, target);
    ik.hint = &hint;
    const glm::vec3 hip = bone(B::LeftUpperLeg)->position();
    // With the target straight below the hip, the line from hip to foot has no forward or backward
    // lean, so only the hint can choose the side of the knee.
    target.SetPosition(hip + glm::vec3(0.0f, -0.6f, 0.0f));

    for (float side : {1.0f, -1.0f}) {
        hint.SetPosition(hip + glm::vec3(0.0f, -0.3f, side));
        Frame();
        // Multiplying by side folds both cases into one check: with side -1, a knee at z - hip.z =
        // -0.2 gives 0.2 and passes.
        EXPECT_GT(side * (bone(B::LeftLowerLeg)->position().z - hip.z), 0.1f) << "hint side " << side;
        EXPECT_LT(glm::distance(bone(B::LeftFoot)->position(), target.position()), kMillimetre);
    }
}

TEST_F(RigTest, WeightsBlendFromTheDefaultPoseToTheStuntPose) {
    // As a stunt does: the default constraint fades out while the stunt one fades in.
    const glm::vec3 shoulder = bone(B::RightUpperArm)->position();
    Transform& bars = Object("Handlebar", shoulder + glm::vec3(0.0f, -0.25f, 0.35f));
    Transform& air = Object("StuntHand", shoulder + glm::vec3(0.3f, 0.3f, 0.0f));
    auto& onBars = Limb("RightHandIK", B::RightUpperArm, B::RightLowerArm, B::RightHand, bars);
    auto& stunt = Limb("RightHandStuntIK", B::RightUpperArm, B::RightLowerArm, B::RightHand, air);
    // Read before the first Frame(), so this is the default pose that the end of the test expects
    // back.
    const glm::vec3 rest = bone(B::RightHand)->position();

    // A limb starts at full weight, so the stunt must be turned off before the first frame or it
    // would pull the hand from the bars.
    stunt.SetWeight(0.0f);
    Frame();
    EXPECT_LT(glm::distance(bone(B::RightHand)->position(), bars.position()), kMillimetre);

    float lastToStunt = 1e9f;
    // Adding 0.1f repeatedly ends slightly above 1, so a bound of exactly 1 would skip the last
    // step. There 1 - k is a hair below zero, which SetWeight holds at 0.
    for (float k = 0.1f; k <= 1.0001f; k += 0.1f) {
        onBars.SetWeight(1.0f - k);
        stunt.SetWeight(k);
        Frame();
        float toStunt = glm::distance(bone(B::RightHand)->position(), air.position());
        // Strictly less, so every step has to bring the hand nearer; a step that stalls or swings
        // away fails.
        EXPECT_LT(toStunt, lastToStunt) << "k " << k;
        lastToStunt = toStunt;
    }
    EXPECT_LT(lastToStunt, kMillimetre);

    // Both off, or the rig off: the default pose exactly, frame after frame.
    for (int i = 0; i < 3; ++i) {
        onBars.SetWeight(0.0f);
        stunt.SetWeight(0.0f);
        Frame();
        EXPECT_LT(glm::distance(bone(B::RightHand)->position(), rest), 1e-5f);
        onBars.SetWeight(1.0f);
        // The constraint asks for full weight while the rig allows none, so the rig's weight must
        // win. Repeating both cases three times would show up any drift left behind by a frame.
        rig->SetWeight(0.0f);
        Frame();
        EXPECT_LT(glm::distance(bone(B::RightHand)->position(), rest), 1e-5f);
        rig->SetWeight(1.0f);
    }
}

TEST_F(RigTest, RigWeightScalesEveryConstraint) {
    const glm::vec3 shoulder = bone(B::RightUpperArm)->position();
    Transform& bars = Object("Handlebar", shoulder + glm::vec3(0.0f, -0.25f, 0.35f));
    auto& ik = Limb("RightHandIK", B::RightUpperArm, B::RightLowerArm, B::RightHand, bars);
    ik.SetWeight(0.5f);
    Frame();
    glm::vec3 half = bone(B::RightHand)->position();
    ik.SetWeight(1.0f);
    rig->SetWeight(0.5f);
    Frame();
    // Constraint 0.5 under rig 1 and constraint 1 under rig 0.5 both come to 0.5, so the two poses
    // must agree. Neither is compared with an expected place.
    EXPECT_LT(glm::distance(bone(B::RightHand)->position(), half), 1e-5f);
}

TEST_F(RigTest, WeightsAreHeldBetweenZeroAndOne) {
    Transform& t = Object("Target", {});
    auto& ik = Limb("IK", B::RightUpperArm, B::RightLowerArm, B::RightHand, t);
    struct Case {
        float in, held;
    };
    for (Case c : {Case{1.05f, 1.0f}, Case{-0.05f, 0.0f}, Case{0.4f, 0.4f}}) {
        ik.SetWeight(c.in);
        rig->SetWeight(c.in);
        EXPECT_EQ(ik.weight(), c.held);
        EXPECT_EQ(rig->weight(), c.held);
    }
}

TEST_F(RigTest, MultiParentFollowsItsSourcesKeepingItsOffset) {
    Transform& hipTarget = Object("HipTarget", bone(B::Hips)->position() + glm::vec3(0.0f, 0.0f, -0.2f));
    Transform& other = Object("Other", bone(B::Hips)->position() + glm::vec3(0.0f, 0.0f, -0.2f));
    auto* hip = GameObject::Create("HipIK", &rig->transform())->AddComponent<MultiParentConstraint>();
    hip->constrainedObject = bone(B::Hips);
    // The second source starts with weight 0, so it has no pull until its share is raised below.
    hip->sourceObjects = {{&hipTarget, 1.0f}, {&other, 0.0f}};
    const glm::vec3 rest = bone(B::Hips)->position();

    Frame();
    // The target sits 0.2 behind the hips, and that gap is the offset to keep. The first frame
    // must therefore leave the hips where they are.
    EXPECT_LT(glm::distance(bone(B::Hips)->position(), rest), 1e-5f);

    hipTarget.SetPosition(hipTarget.position() + glm::vec3(0.1f, 0.0f, 0.0f));
    Frame();
    EXPECT_LT(glm::distance(bone(B::Hips)->position(), rest + glm::vec3(0.1f, 0.0f, 0.0f)), 1e-5f);

    // Turned about the target, the hips swing round it as its child would.
    hipTarget.SetRotation(Euler(0.0f, 90.0f, 0.0f));
    Frame();
    // A quarter turn about y carries the offset (0, 0, 0.2) to (0.2, 0, 0).
    glm::vec3 swung = hipTarget.position() + glm::vec3(0.2f, 0.0f, 0.0f);
    EXPECT_LT(glm::distance(bone(B::Hips)->position(), swung), 1e-4f);
    EXPECT_LT(Angle(bone(B::Hips)->rotation(), hipTarget.rotation()), 0.01f);

    // Shares: a second source weighted 3 pulls three quarters of the way; constraint weight halves it.
    hipTarget.SetRotation(glm::quat(1, 0, 0, 0));
    // This must come before the other source is raised, or both would end up at the raised height
    // and the shares would not show.
    hipTarget.SetPosition(other.position());
    other.SetPosition(other.position() + glm::vec3(0.0f, 0.4f, 0.0f));
    hip->sourceObjects[1].weight = 3.0f;
    Frame();
    // Weights 1 and 3 give (1 * 0 + 3 * 0.4) / 4 = 0.3. At constraint weight 0.5, half of that,
    // 0.15, is left.
    EXPECT_NEAR(bone(B::Hips)->position().y, rest.y + 0.3f, 1e-4f);
    hip->SetWeight(0.5f);
    Frame();
    EXPECT_NEAR(bone(B::Hips)->position().y, rest.y + 0.15f, 1e-4f);
}

TEST_F(RigTest, MultiAimTurnsTheHeadTowardsItsTargetWithinItsLimit) {
    Transform& look = Object("HeadTarget", {});
    auto* aim = GameObject::Create("HeadIK", &rig->transform())->AddComponent<MultiAimConstraint>();
    aim->constrainedObject = bone(B::Head);
    aim->sourceObjects = {{&look, 1.0f}};
    const glm::vec3 head = bone(B::Head)->position();

    struct Case {
        glm::vec3 offset;
        float weight, maxAngle, expectedTurn;
    };
    // A target at (2, 0, 2) is 45 degrees off forward, and half weight turns 22.5. One at (-3, 0,
    // 0) is 90 degrees off and is held to the limit of 30. The last looks 45 degrees down.
    for (Case c : {Case{{2.0f, 0.0f, 2.0f}, 1.0f, 180.0f, 45.0f}, Case{{2.0f, 0.0f, 2.0f}, 0.5f, 180.0f, 22.5f},
                   Case{{-3.0f, 0.0f, 0.0f}, 1.0f, 30.0f, 30.0f}, Case{{0.0f, -1.0f, 1.0f}, 1.0f, 180.0f, 45.0f}}) {
        look.SetPosition(head + c.offset);
        aim->SetWeight(c.weight);
        aim->maxAngle = c.maxAngle;
        Frame();
        glm::vec3 facing = bone(B::Head)->forward();
        EXPECT_NEAR(Angle(Forward, facing), c.expectedTurn, 0.05f);
        // The angle from forward doesn't say which way the head turned, so the direction is
        // checked too, where neither weight nor limit holds the turn back.
        if (c.weight == 1.0f && c.maxAngle == 180.0f) {
            EXPECT_LT(Angle(facing, c.offset), 0.05f);
        }
    }
}

}  // namespace
