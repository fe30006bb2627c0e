#pragma once
// On a thrown-off rider's ragdoll: starts it where the rider sat, in the rider's pose and with
// the bike's velocity, then makes each jointed limb follow the same-named bone of an animated
// copy of the rider.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace engine {
class ConfigurableJoint;
}

namespace TarvelScripts {

class MotoController;

class MotoRagdollJointImitation : public engine::Component {
public:
    std::string limbTag = "TrackedLimb";                       // Tag of the copy's bones to follow
    engine::Ref<engine::GameObject> CharacterCopyPosition;     // The seated rider; found at start when unset
    engine::Ref<engine::GameObject> CharacterCopyAnimations;   // The animated copy; found at start when unset
    engine::Ref<MotoController> motoController;                // The rider's bike; the first in the scene when unset
    engine::Ref<engine::Transform> animRoot;                   // The copy's hips
    int bodyPartMass = 1;                                      // Mass of each jointed limb (kg)
    float jointAngularDamping = 100.0f;                        // Limb drive damper (N·m·s/rad)
    float Stiffness = 1000.0f;                                 // Limb drive spring (N·m/rad)
    float launchVelocityMultiplier = 1.0f;                     // Share of the bike's velocity the ragdoll leaves with
    std::vector<engine::Ref<engine::Transform>> allAnimTrans;  // The copy's bones to follow
    std::vector<engine::Ref<engine::ConfigurableJoint>> confJoints;  // The ragdoll's joints

    static constexpr const char* kHipsName = "mixamorig:Hips";
    static constexpr const char* kCopyTag = "AnimationToFollow";

    // Rider pose onto the ragdoll, and the ragdoll's jointed pose onto the animated copy.
    void CopyInitialPositions();
    void PopulateArrays();
    void AddJointFollowScript();

    void Start() override;

private:
    void FindReferences();
    // The ragdoll's own transforms, without those of an animated copy kept inside it.
    std::vector<engine::Transform*> OwnTransforms() const;
    engine::Transform* AnimatedBone(std::string_view name) const;
};

}  // namespace TarvelScripts
