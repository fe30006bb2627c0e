/*
 * Builds a rider's bones as a hierarchy of game objects and puts a component on the hips that
 * finds each bone by its enum value. Create adds parents before children, because each new bone
 * looks up its parent among those already made. The array of made bones is copied into the
 * component at the end.
 */
#include "platform/anim/RiderSkeleton.h"

#include "platform/core/GameObject.h"

namespace engine {

namespace {
// Indexed by the enum's value, so the order here must match RiderBone.
constexpr std::string_view kNames[kRiderBoneCount] = {
    "Hips",          "Spine",         "Chest",        "Head",         "LeftUpperArm",  "LeftLowerArm",
    "LeftHand",      "RightUpperArm", "RightLowerArm", "RightHand",   "LeftUpperLeg",  "LeftLowerLeg",
    "LeftFoot",      "RightUpperLeg", "RightLowerLeg", "RightFoot"};
}  // namespace

std::string_view RiderSkeleton::BoneName(RiderBone bone) { return kNames[static_cast<std::size_t>(bone)]; }

RiderSkeleton& RiderSkeleton::Create(Transform& parent, const RiderSkeletonSettings& s) {
    std::array<Transform*, kRiderBoneCount> made{};
    auto add = [&](RiderBone bone, RiderBone parentBone, glm::vec3 localPosition) {
        // The hips go under the caller's transform; the parent bone passed for them is ignored.
        Transform* p = bone == RiderBone::Hips ? &parent : made[static_cast<std::size_t>(parentBone)];
        GameObject* object = GameObject::Create(s.namePrefix + std::string(BoneName(bone)), p);
        if (!s.boneTag.empty()) object->tag = s.boneTag;
        object->transform().SetLocalPosition(localPosition);
        made[static_cast<std::size_t>(bone)] = &object->transform();
    };
    using B = RiderBone;
    add(B::Hips, B::Hips, {0.0f, s.hipHeight, 0.0f});
    add(B::Spine, B::Hips, {0.0f, s.spineLength, 0.0f});
    add(B::Chest, B::Spine, {0.0f, s.chestLength, 0.0f});
    add(B::Head, B::Chest, {0.0f, s.neckLength, 0.0f});
    // The sign mirrors x only: a shoulder width of 0.36 puts the arms at -0.18 and 0.18.
    for (float side : {-1.0f, 1.0f}) {
        bool left = side < 0.0f;
        B upperArm = left ? B::LeftUpperArm : B::RightUpperArm;
        B lowerArm = left ? B::LeftLowerArm : B::RightLowerArm;
        B upperLeg = left ? B::LeftUpperLeg : B::RightUpperLeg;
        B lowerLeg = left ? B::LeftLowerLeg : B::RightLowerLeg;
        add(upperArm, B::Chest, {side * s.shoulderWidth * 0.5f, s.shoulderHeight, 0.0f});
        // The elbow goes back by bindBend and the hand forward by the same amount, so the hand
        // hangs straight below the shoulder while the elbow stays bent. The legs do the same with
        // the signs swapped.
        add(lowerArm, upperArm, {0.0f, -s.upperArmLength, -s.bindBend});
        add(left ? B::LeftHand : B::RightHand, lowerArm, {0.0f, -s.lowerArmLength, s.bindBend});
        add(upperLeg, B::Hips, {side * s.hipWidth * 0.5f, -s.hipJointDrop, 0.0f});
        add(lowerLeg, upperLeg, {0.0f, -s.upperLegLength, s.bindBend});
        add(left ? B::LeftFoot : B::RightFoot, lowerLeg, {0.0f, -s.lowerLegLength, -s.bindBend});
    }
    // Hips is the first enum value, so made[0] is the hips.
    auto* skeleton = made[0]->gameObject().AddComponent<RiderSkeleton>();
    for (int i = 0; i < kRiderBoneCount; ++i) skeleton->bones_[static_cast<std::size_t>(i)] = made[static_cast<std::size_t>(i)];
    return *skeleton;
}

}  // namespace engine
