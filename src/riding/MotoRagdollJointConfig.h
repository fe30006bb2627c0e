#pragma once
// On each jointed limb of a ragdoll: a spherical drive that turns the limb after the bone it
// tracks on the animated copy.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/physics/JointDrive.h"
#include "platform/physics/SoftJointLimit.h"

namespace engine {
class ConfigurableJoint;
}

namespace TarvelScripts {

class MotoRagdollJointImitation;

class MotoRagdollJointConfig : public engine::Component {
public:
    bool invert = false;                       // Kept for scenes; not read
    float torqueForce = 0.0f;                  // Drive spring (N·m/rad)
    float angularDamping = 0.0f;               // Drive damper (N·m·s/rad)
    float maxForce = 0.0f;                     // Drive torque cap, set at start (N·m)
    float springForce = 0.0f;                  // Linear limit spring, set at start
    float springDamping = 0.0f;                // Linear limit damper, set at start
    glm::vec3 targetVel{0.0f};                 // Drive target spin (rad/s)
    engine::Ref<engine::Transform> target;     // The tracked bone of the animated copy
    engine::Ref<engine::GameObject> limb;      // Kept for scenes; not read
    engine::JointDrive drive;                  // The drive in use
    engine::SoftJointLimitSpring spring;       // The linear limit spring in use
    engine::Ref<engine::ConfigurableJoint> joint;  // This limb's joint
    glm::quat startingRotation{1.0f, 0.0f, 0.0f, 0.0f};  // Inverse of the tracked bone's start rotation
    engine::Ref<MotoRagdollJointImitation> ragdollJointImitation;  // The ragdoll's imitation
    bool onAnimatorIK = false;                 // The rider's pose has been copied

    static constexpr float kMaxDriveTorque = 2000.0f;  // (N·m)

    void Start() override;
    void LateUpdate() override;
};

}  // namespace TarvelScripts
