#include "scenes/prefabs/RiderRig.h"

#include <memory>
#include <string>

#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/MultiAimConstraint.h"
#include "platform/anim/MultiParentConstraint.h"
#include "platform/anim/RiderSkeleton.h"
#include "platform/anim/Rig.h"
#include "platform/anim/RigBuilder.h"
#include "platform/anim/TwoBoneIKConstraint.h"
#include "platform/core/GameObject.h"
#include "riding/MotoAnimController.h"
#include "riding/MotoController.h"
#include "riding/MotoProceduralIKHandler.h"
#include "scenes/prefabs/RiderModel.h"

namespace scenes {

namespace {

using engine::RiderBone;
using engine::Transform;
using rider::AddRiderMeshes;
using rider::Bones;
using rider::Empty;
using rider::kSeat;

// Riding states: on the bike the clip follows "Speed" (reverse below -0.2 m/s, idle, then the
// start clip from 1 m/s); off the bike it stands.
std::shared_ptr<const engine::AnimatorController> RiderController() {
    static const std::shared_ptr<const engine::AnimatorController> controller = [] {
        auto c = std::make_shared<engine::AnimatorController>();
        c->AddParameter("Speed", engine::AnimatorParameterType::Float);
        c->AddParameter("isAirborne", engine::AnimatorParameterType::Bool);
        engine::AnimatorState onBike;
        onBike.name = "OnBike";
        onBike.blendParameter = "Speed";
        onBike.blend = {{{"MotoReverse", 1.0f, true, {}}, -1.0f},
                        {{"MotoIdle", 2.0f, true, {}}, -0.2f},
                        {{"MotoIdleToStart", 0.6f, true, {}}, 1.0f}};
        c->AddState(std::move(onBike));
        engine::AnimatorState offBike;
        offBike.name = "OffBike";
        offBike.clip = {"MotoStand", 2.0f, true, {}};
        c->AddState(std::move(offBike));
        c->defaultState = "OnBike";
        return c;
    }();
    return controller;
}

// A two-bone constraint on its own object under the rig, with its target and bend hint as
// children (rider axes).
engine::TwoBoneIKConstraint* TwoBone(Transform& rig, std::string name, Transform& root, Transform& mid, Transform& tip,
                                     glm::vec3 target, glm::vec3 hint, float weight) {
    engine::GameObject* holder = Empty(rig, name);
    auto* ik = holder->AddComponent<engine::TwoBoneIKConstraint>();
    ik->SetChain(root, mid, tip);
    ik->target = &Empty(holder->transform(), name + "_target", target)->transform();
    ik->hint = &Empty(holder->transform(), name + "_hint", hint)->transform();
    // Tips keep the limb's own turn: the targets' turns are meant for another skeleton's axes.
    ik->targetRotationWeight = 0.0f;
    ik->SetWeight(weight);
    return ik;
}

struct Chain {
    Transform* root;
    Transform* mid;
    Transform* tip;
};

Chain Arm(const engine::RiderSkeleton& s, bool left) {
    using B = RiderBone;
    return {s.bone(left ? B::LeftUpperArm : B::RightUpperArm), s.bone(left ? B::LeftLowerArm : B::RightLowerArm),
            s.bone(left ? B::LeftHand : B::RightHand)};
}

Chain Leg(const engine::RiderSkeleton& s, bool left) {
    using B = RiderBone;
    return {s.bone(left ? B::LeftUpperLeg : B::RightUpperLeg), s.bone(left ? B::LeftLowerLeg : B::RightLowerLeg),
            s.bone(left ? B::LeftFoot : B::RightFoot)};
}

engine::TwoBoneIKConstraint* Limb(Transform& rig, std::string name, Chain c, glm::vec3 target, glm::vec3 hint,
                                  float weight = 1.0f) {
    return TwoBone(rig, std::move(name), *c.root, *c.mid, *c.tip, target, hint, weight);
}

// Seated pose targets, rider axes (m).
constexpr glm::vec3 kHipTarget{0.0f, 1.0f, -0.3f};
constexpr glm::vec3 kChestTarget{0.0f, 1.42f, 0.0f};
constexpr glm::vec3 kChestHint{0.0f, 1.35f, -0.6f};
constexpr glm::vec3 kHeadTarget{0.0f, 1.45f, 5.0f};
constexpr glm::vec3 kGrip{0.3f, 1.08f, 0.42f};
constexpr glm::vec3 kElbowHint{0.55f, 1.15f, 0.05f};
constexpr glm::vec3 kPeg{0.2f, 0.42f, -0.15f};
constexpr glm::vec3 kKneeHint{0.3f, 0.9f, 0.5f};

glm::vec3 Side(glm::vec3 v, bool left) { return left ? glm::vec3(-v.x, v.y, v.z) : v; }

}  // namespace

RiderRigParts BuildRider(engine::GameObject& bike, bool meshes) {
    RiderRigParts parts;
    engine::GameObject* rider = Empty(bike.transform(), "Rider");
    parts.rider = rider;
    parts.geometry = Empty(rider->transform(), "RiderModel", kSeat);
    const engine::RiderSkeleton& s = engine::RiderSkeleton::Create(parts.geometry->transform(), Bones());
    if (meshes) AddRiderMeshes(s);

    engine::GameObject* rigObject = Empty(rider->transform(), "Rig 1");
    auto* rigComponent = rigObject->AddComponent<engine::Rig>();
    Transform& rig = rigObject->transform();
    using B = RiderBone;

    engine::GameObject* hipIK = Empty(rig, "HipIK");
    auto* hip = hipIK->AddComponent<engine::MultiParentConstraint>();
    hip->constrainedObject = s.bone(B::Hips);
    hip->sourceObjects.push_back({&Empty(hipIK->transform(), "HipIK_target", kHipTarget)->transform(), 1.0f});

    engine::TwoBoneIKConstraint* chest =
        TwoBone(rig, "ChestIK", *s.bone(B::Spine), *s.bone(B::Chest), *s.bone(B::Head), kChestTarget, kChestHint, 1.0f);

    engine::GameObject* headIK = Empty(rig, "HeadIK");
    auto* head = headIK->AddComponent<engine::MultiAimConstraint>();
    head->constrainedObject = s.bone(B::Head);
    head->maxAngle = 60.0f;
    head->sourceObjects.push_back({&Empty(headIK->transform(), "HeadIK_target", kHeadTarget)->transform(), 1.0f});

    RiderLimbs& l = parts.limbs;
    l.leftHand = Limb(rig, "LeftHandIK", Arm(s, true), Side(kGrip, true), Side(kElbowHint, true));
    l.rightHand = Limb(rig, "RightHandIK", Arm(s, false), kGrip, kElbowHint);
    l.leftFoot = Limb(rig, "LeftFootIK", Leg(s, true), Side(kPeg, true), Side(kKneeHint, true));
    // At a standstill the left foot rests on the ground beside the bike.
    engine::TwoBoneIKConstraint* leftFootIdle =
        Limb(rig, "LeftFootIdleIK", Leg(s, true), {-0.38f, 0.04f, -0.1f}, {-0.45f, 0.6f, 0.4f});
    l.rightFoot = Limb(rig, "RightFootIK", Leg(s, false), kPeg, kKneeHint);
    // Stunt poses, weighed in by the stunt buttons over the riding pose.
    for (bool left : {true, false}) {
        const char* side = left ? "Left" : "Right";
        auto*& noHands = left ? l.noHandsLeft : l.noHandsRight;
        auto*& superman = left ? l.supermanLeft : l.supermanRight;
        auto*& heelClick = left ? l.heelClickLeft : l.heelClickRight;
        noHands = Limb(rig, std::string("NoHands") + side + "IK", Arm(s, left), Side({0.8f, 1.45f, -0.05f}, left),
                       Side({0.5f, 1.6f, -0.3f}, left), 0.0f);
        superman = Limb(rig, std::string("Superman") + side + "IK", Leg(s, left), Side({0.15f, 1.15f, -1.15f}, left),
                        Side({0.2f, 0.7f, -0.6f}, left), 0.0f);
        heelClick = Limb(rig, std::string("HeelClicker") + side + "IK", Leg(s, left), Side({0.05f, 1.0f, 0.75f}, left),
                         Side({0.35f, 1.1f, 0.2f}, left), 0.0f);
    }

    auto* animator = rider->AddComponent<engine::Animator>();
    animator->SetController(RiderController());
    auto* anim = rider->AddComponent<TarvelScripts::MotoAnimController>();
    anim->hipIK = hipIK;
    anim->chestIK = &chest->gameObject();
    anim->headIK = headIK;
    anim->leftFootIK = &l.leftFoot->gameObject();
    anim->leftFootIdleIK = &leftFootIdle->gameObject();
    anim->characterGeometry = parts.geometry;
    auto* pose = rider->AddComponent<TarvelScripts::MotoProceduralIKHandler>();
    pose->chestIKRange = {0.6f, 1.0f};
    // The hip target drops the bike's roll, so it only ever takes a share of the hips.
    pose->hipIKRange = {0.0f, 0.3f};
    pose->headIKRange = {0.0f, 1.0f};
    // Named outright, so the builder need not search the whole model for rigs each frame.
    auto* builder = rider->AddComponent<engine::RigBuilder>();
    builder->layers.push_back(rigComponent);
    // Unseen, the bones need no solving each frame; the ragdoll solves them once when it
    // takes the rider's pose.
    builder->SetEnabled(meshes);
    return parts;
}

}  // namespace scenes
