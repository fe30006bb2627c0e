// A rig evaluated with its pose table against the same rig with every pose read and written
// through the transforms, over a seeded sweep of rider poses, targets, weights and edits.
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/anim/MultiAimConstraint.h"
#include "platform/anim/MultiParentConstraint.h"
#include "platform/anim/PoseTable.h"
#include "platform/anim/RiderSkeleton.h"
#include "platform/anim/Rig.h"
#include "platform/anim/RigBuilder.h"
#include "platform/anim/TwoBoneIKConstraint.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/math/Rotation.h"

using namespace engine;

namespace {

using B = RiderBone;

// Holds no scale: Walked applies each parent's scale to the position as it climbs, and the
// comparisons look at position and rotation alone.
struct BonePose {
    glm::vec3 position;
    glm::quat rotation;
};

// From local poses only, walking the parents: what any cached world pose must say.
BonePose Walked(const Transform& t) {
    // The pose starts in the space of t's parent, and each turn of the loop lifts it one level:
    // scale, then rotate, then translate. A child at (0, 0, 1) under an unturned parent at (0, 1,
    // 0) with scale 2 comes out at (0, 1, 2).
    BonePose pose{t.localPosition(), t.localRotation()};
    for (const Transform* p = t.parent(); p; p = p->parent()) {
        pose.position = p->localPosition() + p->localRotation() * (p->localScale() * pose.position);
        pose.rotation = p->localRotation() * pose.rotation;
    }
    return pose;
}

// A rider as the bikes carry one: skeleton under a seat object under the bike, a hip follower,
// a chest limb, a head aim, hands and feet on targets with bend hints, and stunt limbs that blend
// in over them.
class PoseTableTest : public ::testing::Test {
protected:
    // The position is local to the parent. The initializer of seat calls this while the fixture is
    // still being built, so it must not use members declared after seat.
    Transform& Empty(const char* name, Transform& parent, glm::vec3 local = glm::vec3(0.0f)) {
        Transform& t = GameObject::Create(name, &parent)->transform();
        t.SetLocalPosition(local);
        return t;
    }
    // Appends to limbs in call order and to targets as target, then hint. The sweep picks limbs by
    // index, so adding or reordering calls shifts which limb it edits.
    TwoBoneIKConstraint& Limb(const char* name, B root, B mid, B tip, glm::vec3 target, glm::vec3 hint) {
        GameObject* holder = GameObject::Create(name, &rig->transform());
        auto* c = holder->AddComponent<TwoBoneIKConstraint>();
        c->SetChain(*bone(root), *bone(mid), *bone(tip));
        c->target = &Empty("target", holder->transform(), target);
        c->hint = &Empty("hint", holder->transform(), hint);
        // The list keeps the transform itself, so it still names this one after a test points
        // c->target elsewhere.
        targets.push_back(c->target.get());
        targets.push_back(c->hint.get());
        limbs.push_back(c);
        return *c;
    }
    Transform* bone(B b) const { return skeleton->bone(b); }

    // Copies the values out, so a result outlives the next evaluation, which writes to the same
    // bones.
    std::array<BonePose, kRiderBoneCount> Pose() const {
        std::array<BonePose, kRiderBoneCount> out;
        for (int i = 0; i < kRiderBoneCount; ++i) {
            const Transform* t = bone(static_cast<B>(i));
            out[static_cast<std::size_t>(i)] = {t->position(), t->rotation()};
        }
        return out;
    }

    // Members are initialized in the order they are declared, and each one here builds on those
    // above: the seat needs the bike, the skeleton the seat, the rig component its object. Keep
    // that order.
    Engine engine;
    GameObject* bike = GameObject::Create("Bike");
    Transform& seat = Empty("Seat", bike->transform(), {0.0f, 0.3f, -0.2f});
    RiderSkeleton* skeleton = &RiderSkeleton::Create(seat);
    GameObject* rig = GameObject::Create("Rig 1", &bike->transform());
    Rig* rigComponent = rig->AddComponent<Rig>();
    RigBuilder* builder = bike->AddComponent<RigBuilder>();
    std::vector<TwoBoneIKConstraint*> limbs;
    std::vector<Transform*> targets;
};

// The table works out a rotation or a position alone when that is all it needs.
TEST(ChildWorldPoseTest, RotationAndPositionAloneAreThoseOfTheWholePoseToTheBit) {
    std::mt19937 random(7);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
    // The language leaves open which of the three components is drawn first, so the seed fixes the
    // sequence for one build but not across compilers.
    auto vec = [&](float lo, float hi) { return glm::vec3(uniform(lo, hi), uniform(lo, hi), uniform(lo, hi)); };
    for (int i = 0; i < 1000; ++i) {
        WorldPose parent;
        const glm::quat parentRotation = Euler(vec(-180.0f, 180.0f));
        // The matrix carries rotation and an uneven, positive scale together, which is why the
        // pure rotation is kept beside it. Column 3 is the translation.
        parent.localToWorld = glm::mat4x3(glm::mat3_cast(parentRotation) * glm::mat3(glm::scale(glm::mat4(1.0f), vec(0.2f, 3.0f))));
        parent.localToWorld[3] = vec(-500.0f, 500.0f);
        parent.rotation = parentRotation;
        const glm::vec3 p = vec(-2.0f, 2.0f), s = vec(0.5f, 2.0f);
        const glm::quat r = Euler(vec(-180.0f, 180.0f));
        const WorldPose whole = Transform::ChildWorldPose(parent, p, r, s);
        const glm::vec3 position = Transform::ChildWorldPosition(parent, p);
        const glm::quat rotation = Transform::ChildWorldRotation(parent.rotation, r);
        // Exact equality is meant: a tolerance would let the short forms do their arithmetic in
        // another order than the whole pose does.
        for (int k = 0; k < 3; ++k) EXPECT_EQ(position[k], whole.localToWorld[3][k]) << i;
        for (int k = 0; k < 4; ++k) EXPECT_EQ(rotation[k], whole.rotation[k]) << i;
    }
}

// Each round draws one state, applies it, evaluates with the builder's own table and copies the
// result, then applies the same state again and evaluates with a fresh table. The rig is built
// once and edited between rounds, so the builder's table has to cope with changes instead of
// starting anew.
TEST_F(PoseTableTest, EveryBoneMatchesThePlainComputationOverASeededSweep) {
    GameObject* hipHolder = GameObject::Create("HipIK", &rig->transform());
    auto* hip = hipHolder->AddComponent<MultiParentConstraint>();
    hip->constrainedObject = bone(B::Hips);
    Transform& hipTarget = Empty("target", hipHolder->transform(), {0.0f, 1.0f, -0.3f});
    hip->sourceObjects.push_back({&hipTarget, 1.0f});
    targets.push_back(&hipTarget);
    Limb("ChestIK", B::Spine, B::Chest, B::Head, {0.0f, 1.42f, 0.0f}, {0.0f, 1.35f, -0.6f});
    GameObject* headHolder = GameObject::Create("HeadIK", &rig->transform());
    auto* head = headHolder->AddComponent<MultiAimConstraint>();
    head->constrainedObject = bone(B::Head);
    head->maxAngle = 60.0f;
    Transform& look = Empty("target", headHolder->transform(), {0.0f, 1.45f, 5.0f});
    head->sourceObjects.push_back({&look, 1.0f});
    targets.push_back(&look);
    // The side is the sign of x, with left negative. The hand and stunt limbs drive the same three
    // arm bones, so their weights mix on one chain.
    for (float side : {-1.0f, 1.0f}) {
        const bool left = side < 0.0f;
        Limb("HandIK", left ? B::LeftUpperArm : B::RightUpperArm, left ? B::LeftLowerArm : B::RightLowerArm,
             left ? B::LeftHand : B::RightHand, {side * 0.3f, 1.08f, 0.42f}, {side * 0.55f, 1.15f, 0.05f});
        Limb("FootIK", left ? B::LeftUpperLeg : B::RightUpperLeg, left ? B::LeftLowerLeg : B::RightLowerLeg,
             left ? B::LeftFoot : B::RightFoot, {side * 0.2f, 0.42f, -0.15f}, {side * 0.3f, 0.9f, 0.5f});
        Limb("StuntIK", left ? B::LeftUpperArm : B::RightUpperArm, left ? B::LeftLowerArm : B::RightLowerArm,
             left ? B::LeftHand : B::RightHand, {side * 0.8f, 1.45f, -0.05f}, {side * 0.5f, 1.6f, -0.3f});
    }

    std::mt19937 random(20240611);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
    auto vec = [&](float lo, float hi) { return glm::vec3(uniform(lo, hi), uniform(lo, hi), uniform(lo, hi)); };
    auto weight = [&] {
        // The range is 2 wide, so about a quarter of the draws fall below 0 and become 0, a
        // quarter pass 1 and become 1, and half stay between.
        const float w = uniform(-0.5f, 1.5f);  // a share of them off, and of them full
        return w < 0.0f ? 0.0f : std::min(w, 1.0f);
    };
    // Limbs were added as chest 0, then left hand 1, left foot 2 and left stunt 3, so this is the
    // left stunt arm, and limbs[1] below is the left hand.
    TwoBoneIKConstraint& stunt = *limbs[3];
    Transform& stuntTarget = *stunt.target;
    std::vector<glm::vec3> rest;
    // Taken once before the sweep, so each round's offset is measured from the same place and the
    // targets don't wander off over 300 rounds.
    for (Transform* t : targets) rest.push_back(t->localPosition());

    int compared = 0;
    for (int round = 0; round < 300; ++round) {
        // Edits the table must notice: a hint that rides on a bone (a change of make-up), a
        // stunt target that is a bone, the head aim turned on the seat above every bone (a
        // transform the table was not built for).
        Transform& elbowHint = *limbs[1]->hint;
        // The hint moves onto the chest at rounds 10, 60, 110 and so on, and back to its holder 20
        // rounds later.
        if (round % 50 == 10) elbowHint.SetParent(bone(B::Chest), false);
        if (round % 50 == 30) elbowHint.SetParent(&limbs[1]->gameObject().transform(), false);
        stunt.target = round % 40 >= 20 ? bone(B::Chest) : &stuntTarget;
        // The three edits repeat every 50, 40 and 60 rounds, so they occur alone and together:
        // rounds 110 to 119 have the hint on the chest, the stunt aimed at the chest and the head
        // aim on the seat.
        head->constrainedObject = round % 60 >= 45 ? &seat : bone(B::Head);

        // Random values are drawn once and stored. Drawing them inside apply would advance the
        // generator and give the two evaluations different riders.
        struct State {
            glm::vec3 bikePosition, seatPosition;
            glm::quat bikeRotation, seatRotation;
            std::vector<glm::vec3> targetPositions;
            std::vector<glm::quat> targetRotations;
            std::vector<float> weights, rotationWeights;
            float hipWeight, headWeight;
        } s;
        s.bikePosition = vec(-20.0f, 20.0f);
        s.bikeRotation = Euler(vec(-40.0f, 40.0f) + glm::vec3(0.0f, uniform(-180.0f, 180.0f), 0.0f));
        s.seatPosition = glm::vec3(0.0f, 0.3f, -0.2f) + vec(-0.05f, 0.05f);
        s.seatRotation = Euler(vec(-5.0f, 5.0f));
        for (std::size_t i = 0; i < targets.size(); ++i) {
            s.targetPositions.push_back(rest[i] + vec(-0.3f, 0.3f));
            s.targetRotations.push_back(Euler(vec(-90.0f, 90.0f)));
        }
        for (std::size_t i = 0; i < limbs.size(); ++i) {
            s.weights.push_back(weight());
            s.rotationWeights.push_back(weight());
        }
        s.hipWeight = weight();
        s.headWeight = weight();

        // Runs before both evaluations. When the head aim works on the seat, evaluating writes to
        // the seat's rotation, so the second run needs it set afresh.
        auto apply = [&] {
            bike->transform().SetPositionAndRotation(s.bikePosition, s.bikeRotation);
            seat.SetLocalPositionAndRotation(s.seatPosition, s.seatRotation);
            for (std::size_t i = 0; i < targets.size(); ++i) {
                targets[i]->SetLocalPositionAndRotation(s.targetPositions[i], s.targetRotations[i]);
            }
            for (std::size_t i = 0; i < limbs.size(); ++i) {
                limbs[i]->SetWeight(s.weights[i]);
                limbs[i]->targetRotationWeight = s.rotationWeights[i];
            }
            hip->SetWeight(s.hipWeight);
            head->SetWeight(s.headWeight);
        };
        apply();
        builder->Evaluate();
        // With 16 targets (hip 1, chest 2, look 1, and 12 for the six side limbs) the table must
        // hold at least the bones plus 17. It is a lower bound, so further poses are allowed.
        ASSERT_GE(builder->poses().size(), kRiderBoneCount + 1 + static_cast<int>(targets.size()))
            << "the bones, the seat above them and the targets";
        // Must be copied before the second evaluation overwrites the bones.
        const auto fast = Pose();
        const glm::vec3 seatFast = seat.position();
        // The table keeps its poses in the transforms' own caches: they must still be right.
        for (Transform* t : targets) {
            const BonePose walked = Walked(*t);
            EXPECT_LT(glm::distance(t->position(), walked.position), 1e-4f) << "round " << round;
            EXPECT_LT(Angle(t->rotation(), walked.rotation), 0.01f) << "round " << round;
        }
        for (int i = 0; i < kRiderBoneCount; ++i) {
            const BonePose walked = Walked(*bone(static_cast<B>(i)));
            EXPECT_LT(glm::distance(fast[static_cast<std::size_t>(i)].position, walked.position), 1e-4f)
                << RiderSkeleton::BoneName(static_cast<B>(i)) << " round " << round;
        }
        apply();
        // A new table each round carries nothing over from earlier rounds, unlike the builder's
        // own.
        PoseTable plain;
        builder->Evaluate(plain);
        const auto want = Pose();

        EXPECT_NEAR(glm::distance(seatFast, seat.position()), 0.0f, 1e-5f) << "round " << round;
        for (int i = 0; i < kRiderBoneCount; ++i) {
            const BonePose& a = fast[static_cast<std::size_t>(i)];
            const BonePose& b = want[static_cast<std::size_t>(i)];
            for (int k = 0; k < 3; ++k) {
                EXPECT_NEAR(a.position[k], b.position[k], 1e-5f) << RiderSkeleton::BoneName(static_cast<B>(i)) << " round " << round;
            }
            for (int k = 0; k < 4; ++k) {
                // Compared component by component, so the two runs must also agree on sign: q and
                // -q are the same rotation but would fail here.
                EXPECT_NEAR(a.rotation[k], b.rotation[k], 1e-5f) << RiderSkeleton::BoneName(static_cast<B>(i)) << " round " << round;
            }
            ++compared;
        }
        // Stops at the first bad round to keep the output readable. The count below then falls
        // short as well, unless that round was the last.
        if (HasFailure()) break;
    }
    EXPECT_EQ(compared, 300 * kRiderBoneCount);
}

}  // namespace
