#include "scenes/prefabs/RiderRig.h"

#include <memory>
#include <string>

#include <glm/geometric.hpp>

#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/MultiAimConstraint.h"
#include "platform/anim/MultiParentConstraint.h"
#include "platform/anim/RiderSkeleton.h"
#include "platform/anim/Rig.h"
#include "platform/anim/RigBuilder.h"
#include "platform/anim/TwoBoneIKConstraint.h"
#include "platform/core/GameObject.h"
#include "platform/math/Rotation.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshRenderer.h"
#include "riding/MotoAnimController.h"
#include "riding/MotoController.h"
#include "riding/MotoProceduralIKHandler.h"
#include "riding/MotoRagdollJointImitation.h"

namespace scenes {

namespace {

using engine::Color;
using engine::PrimitiveType;
using engine::RiderBone;
using engine::Transform;

// Ragdoll parts are invisible to ray casts like the bike's, so wheel rays never stand on them.
constexpr int kIgnoreRaycast = 2;

// Where the skeleton's parent sits on the bike (bike axes, m): the hips come onto the seat.
constexpr glm::vec3 kSeat{0.0f, 0.0f, -0.3f};

engine::RiderSkeletonSettings Bones(std::string boneTag = {}) {
    engine::RiderSkeletonSettings s;
    s.boneTag = std::move(boneTag);
    s.hipHeight = 1.0f;
    s.upperArmLength = 0.3f;
    s.lowerArmLength = 0.3f;
    return s;
}

engine::GameObject* Empty(Transform& parent, std::string name, glm::vec3 position = glm::vec3(0.0f)) {
    engine::GameObject* go = engine::GameObject::Create(std::move(name), &parent);
    go->transform().SetLocalPosition(position);
    return go;
}

void Mesh(Transform& bone, std::string name, PrimitiveType shape, glm::vec3 position, glm::vec3 scale, Color color,
          glm::quat rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f)) {
    engine::GameObject* go = Empty(bone, std::move(name), position);
    go->transform().SetLocalRotation(rotation);
    go->transform().SetLocalScale(scale);
    go->AddComponent<engine::MeshRenderer>(shape, engine::Material::Solid(color));
}

// A capsule from a bone to its child, so it turns with the bone.
void LimbMesh(const engine::RiderSkeleton& skeleton, RiderBone bone, RiderBone child, float width, Color color) {
    const glm::vec3 along = skeleton.bone(child)->localPosition();
    Mesh(*skeleton.bone(bone), "Mesh", PrimitiveType::Capsule, along * 0.5f, {width, glm::length(along) * 0.5f, width},
         color, engine::FromToRotation({0.0f, 1.0f, 0.0f}, along));
}

void AddRiderMeshes(const engine::RiderSkeleton& s) {
    const Color suit(0.15f, 0.25f, 0.55f);
    const Color trim(0.85f, 0.12f, 0.10f);
    const Color dark(0.08f, 0.08f, 0.09f);
    using B = RiderBone;
    Mesh(*s.bone(B::Hips), "Mesh", PrimitiveType::Box, {0.0f, 0.0f, 0.0f}, {0.3f, 0.16f, 0.2f}, suit);
    Mesh(*s.bone(B::Spine), "Mesh", PrimitiveType::Box, {0.0f, 0.09f, 0.0f}, {0.28f, 0.2f, 0.18f}, suit);
    Mesh(*s.bone(B::Chest), "Mesh", PrimitiveType::Box, {0.0f, 0.08f, 0.0f}, {0.36f, 0.24f, 0.2f}, trim);
    Mesh(*s.bone(B::Head), "Helmet", PrimitiveType::Sphere, {0.0f, 0.08f, 0.02f}, {0.27f, 0.27f, 0.29f},
         Color(0.95f, 0.95f, 0.95f));
    Mesh(*s.bone(B::Head), "Visor", PrimitiveType::Box, {0.0f, 0.09f, 0.12f}, {0.18f, 0.08f, 0.06f}, dark);
    LimbMesh(s, B::LeftUpperArm, B::LeftLowerArm, 0.1f, suit);
    LimbMesh(s, B::RightUpperArm, B::RightLowerArm, 0.1f, suit);
    LimbMesh(s, B::LeftLowerArm, B::LeftHand, 0.09f, suit);
    LimbMesh(s, B::RightLowerArm, B::RightHand, 0.09f, suit);
    LimbMesh(s, B::LeftUpperLeg, B::LeftLowerLeg, 0.14f, suit);
    LimbMesh(s, B::RightUpperLeg, B::RightLowerLeg, 0.14f, suit);
    LimbMesh(s, B::LeftLowerLeg, B::LeftFoot, 0.12f, dark);
    LimbMesh(s, B::RightLowerLeg, B::RightFoot, 0.12f, dark);
    for (B hand : {B::LeftHand, B::RightHand})
        Mesh(*s.bone(hand), "Glove", PrimitiveType::Sphere, glm::vec3(0.0f), glm::vec3(0.09f), dark);
    for (B foot : {B::LeftFoot, B::RightFoot})
        Mesh(*s.bone(foot), "Boot", PrimitiveType::Box, {0.0f, -0.02f, 0.06f}, {0.1f, 0.08f, 0.24f}, dark);
}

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

namespace {

engine::Rigidbody* Body(Transform& bone, float mass) {
    bone.gameObject().layer = kIgnoreRaycast;
    auto* body = bone.gameObject().AddComponent<engine::Rigidbody>();
    body->SetMass(mass);
    body->SetAngularDrag(0.5f);
    return body;
}

void Capsule(Transform& bone, float length, float radius) {
    auto* c = bone.gameObject().AddComponent<engine::CapsuleCollider>();
    c->SetDirection(1);
    c->SetCenter({0.0f, -0.5f * length, 0.0f});
    c->SetRadius(radius);
    c->SetHeight(length);
}

void Box(Transform& bone, glm::vec3 center, glm::vec3 size) {
    auto* c = bone.gameObject().AddComponent<engine::BoxCollider>();
    c->SetCenter(center);
    c->SetSize(size);
}

// Joins the bone's body to `parent` at the bone's origin, turning within the given limits.
void Join(Transform& bone, engine::Rigidbody* parent, float swing, float twist) {
    auto* joint = bone.gameObject().AddComponent<engine::ConfigurableJoint>();
    joint->SetConnectedBody(parent);
    joint->SetLinearMotions(engine::ConfigurableJointMotion::Locked);
    joint->SetAngularMotions(engine::ConfigurableJointMotion::Limited);
    joint->lowAngularXLimit.limit = -swing;
    joint->highAngularXLimit.limit = swing;
    joint->angularYLimit.limit = twist;
    joint->angularZLimit.limit = swing * 0.5f;
}

void BuildRagdoll(engine::GameObject& root, const engine::Ref<TarvelScripts::MotoController>& bike, bool meshes) {
    using B = RiderBone;
    using TarvelScripts::MotoRagdollJointImitation;
    // The ragdoll's own bones come first, so a search for the hips finds them before the copy's.
    engine::GameObject* body = Empty(root.transform(), "RiderBody", kSeat);
    const engine::RiderSkeleton& s = engine::RiderSkeleton::Create(body->transform(), Bones());
    if (meshes) AddRiderMeshes(s);
    const engine::RiderSkeletonSettings size = Bones();

    engine::Rigidbody* hips = Body(*s.bone(B::Hips), 3.0f);
    Box(*s.bone(B::Hips), {0.0f, 0.02f, 0.0f}, {0.3f, 0.18f, 0.2f});
    engine::Rigidbody* chest = Body(*s.bone(B::Chest), 1.0f);
    Box(*s.bone(B::Chest), {0.0f, 0.06f, 0.0f}, {0.3f, 0.24f, 0.18f});
    Join(*s.bone(B::Chest), hips, 40.0f, 30.0f);
    Body(*s.bone(B::Head), 1.0f);
    auto* helmet = s.bone(B::Head)->gameObject().AddComponent<engine::SphereCollider>();
    helmet->SetCenter({0.0f, 0.08f, 0.0f});
    helmet->SetRadius(0.13f);
    Join(*s.bone(B::Head), chest, 40.0f, 60.0f);
    for (bool left : {true, false}) {
        Transform& upperArm = *s.bone(left ? B::LeftUpperArm : B::RightUpperArm);
        Transform& lowerArm = *s.bone(left ? B::LeftLowerArm : B::RightLowerArm);
        Transform& upperLeg = *s.bone(left ? B::LeftUpperLeg : B::RightUpperLeg);
        Transform& lowerLeg = *s.bone(left ? B::LeftLowerLeg : B::RightLowerLeg);
        engine::Rigidbody* upper = Body(upperArm, 1.0f);
        Capsule(upperArm, size.upperArmLength, 0.05f);
        Join(upperArm, chest, 80.0f, 60.0f);
        Body(lowerArm, 1.0f);
        Capsule(lowerArm, size.lowerArmLength + 0.05f, 0.045f);
        Join(lowerArm, upper, 70.0f, 20.0f);
        engine::Rigidbody* thigh = Body(upperLeg, 1.0f);
        Capsule(upperLeg, size.upperLegLength, 0.07f);
        Join(upperLeg, hips, 80.0f, 30.0f);
        Body(lowerLeg, 1.0f);
        Capsule(lowerLeg, size.lowerLegLength + 0.05f, 0.06f);
        Join(lowerLeg, thigh, 70.0f, 10.0f);
    }

    // The pose the limbs follow: a bare skeleton, never drawn.
    engine::GameObject* copy = Empty(root.transform(), "AnimationToFollow");
    copy->tag = MotoRagdollJointImitation::kCopyTag;
    engine::RiderSkeleton::Create(Empty(copy->transform(), "RiderBody", kSeat)->transform(), Bones("TrackedLimb"));

    auto* imitation = root.AddComponent<MotoRagdollJointImitation>();
    imitation->motoController = bike;
    imitation->CharacterCopyAnimations = copy;
    // Soft enough that the limbs give on landing, stiff enough to keep a rider's shape.
    imitation->Stiffness = 60.0f;
    imitation->jointAngularDamping = 6.0f;
}

}  // namespace

engine::Prefab RiderRagdollPrefab(engine::Ref<TarvelScripts::MotoController> bike, bool meshes) {
    return {"RiderRagdoll", [bike, meshes](engine::GameObject& root) { BuildRagdoll(root, bike, meshes); }};
}

}  // namespace scenes
