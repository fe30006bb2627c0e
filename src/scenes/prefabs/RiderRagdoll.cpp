#include "scenes/prefabs/RiderRagdoll.h"

#include "platform/anim/RiderSkeleton.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "riding/MotoController.h"
#include "riding/MotoRagdollJointImitation.h"
#include "riding/MotoStatus.h"
#include "scenes/prefabs/RiderModel.h"

namespace scenes {

using engine::RiderBone;
using engine::Transform;
using rider::AddRiderMeshes;
using rider::Bones;
using rider::Empty;
using rider::kSeat;

namespace {

// Ragdoll parts are invisible to ray casts like the bike's, so wheel rays never stand on them.
constexpr int kIgnoreRaycast = 2;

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

// The rider state scales the template up when it throws the rider, so the template holds the
// rider at the inverse of that scale: the thrown copy is the seated rider's size and stands
// where the seated rider sits.
engine::GameObject* TemplateBody(engine::GameObject& parent) {
    constexpr float kAuthored = 1.0f / TarvelScripts::MotoStatus::kRagdollScale;
    engine::GameObject* body = Empty(parent.transform(), "RiderBody", kSeat * kAuthored);
    body->transform().SetLocalScale(glm::vec3(kAuthored));
    return body;
}

void BuildRagdoll(engine::GameObject& root, const engine::Ref<TarvelScripts::MotoController>& bike, bool meshes) {
    using B = RiderBone;
    using TarvelScripts::MotoRagdollJointImitation;
    // The ragdoll's own bones come first, so a search for the hips finds them before the copy's.
    engine::GameObject* body = TemplateBody(root);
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
    engine::RiderSkeleton::Create(TemplateBody(*copy)->transform(), Bones("TrackedLimb"));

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
