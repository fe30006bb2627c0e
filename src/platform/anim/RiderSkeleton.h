#pragma once
// The rider's bones as child objects, in a seated-height rest pose (arms hanging, elbows a
// little back, knees a little forward so limbs know which way they bend). Bone objects are
// named prefix + bone name, so the hips are "mixamorig:Hips" with the default prefix.
#include <array>
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace engine {

enum class RiderBone {
    Hips, Spine, Chest, Head,
    LeftUpperArm, LeftLowerArm, LeftHand,
    RightUpperArm, RightLowerArm, RightHand,
    LeftUpperLeg, LeftLowerLeg, LeftFoot,
    RightUpperLeg, RightLowerLeg, RightFoot,
};
inline constexpr int kRiderBoneCount = 16;

struct RiderSkeletonSettings {
    std::string namePrefix = "mixamorig:";  // put before every bone name
    std::string boneTag;                    // tag of every bone; empty keeps the default tag
    float hipHeight = 0.95f;       // hips above the skeleton's parent (m)
    float spineLength = 0.12f;     // hips to spine (m)
    float chestLength = 0.18f;     // spine to chest (m)
    float neckLength = 0.25f;      // chest to head (m)
    float shoulderWidth = 0.36f;   // between the shoulders (m)
    float shoulderHeight = 0.14f;  // shoulders above the chest bone (m)
    float upperArmLength = 0.28f;  // shoulder to elbow (m)
    float lowerArmLength = 0.26f;  // elbow to wrist (m)
    float hipWidth = 0.2f;         // between the hip joints (m)
    float hipJointDrop = 0.05f;    // hip joints below the hips bone (m)
    float upperLegLength = 0.44f;  // hip to knee (m)
    float lowerLegLength = 0.44f;  // knee to ankle (m)
    float bindBend = 0.03f;        // elbows back and knees forward in the rest pose (m)
};

class RiderSkeleton : public Component {
public:
    // Builds the bones under `parent`; the component sits on the hips.
    static RiderSkeleton& Create(Transform& parent, const RiderSkeletonSettings& settings = {});
    static std::string_view BoneName(RiderBone bone);  // without the prefix

    Transform* bone(RiderBone b) const { return bones_[static_cast<std::size_t>(b)].get(); }

private:
    std::array<Ref<Transform>, kRiderBoneCount> bones_;
};

}  // namespace engine
