#pragma once
// The six axes of a configurable joint turned into Bullet limits and springs, once per step.
#include <array>

#include <glm/gtc/quaternion.hpp>

#include <btBulletDynamicsCommon.h>

#include "platform/physics/ConfigurableJointMotion.h"
#include "platform/physics/JointDrive.h"
#include "platform/physics/SoftJointLimit.h"

namespace engine {
class ConfigurableJoint;
}

namespace engine::detail {

// One axis in Bullet's coordinates, which measure the connected frame from the owner's: the
// opposite sense of the joint's own fields.
struct AxisSettings {
    ConfigurableJointMotion motion = ConfigurableJointMotion::Free;
    float lo = 0.0f;  // limit range (m or rad)
    float hi = 0.0f;
    float bounce = 0.0f;
    SoftJointLimitSpring limitSpring;
    const JointDrive* drive = nullptr;  // null when the axis is not driven
    float driveRest = 0.0f;             // where the drive pulls the axis to
};

// Bullet's angles of a joint's target rotation, worked out again only when the rotation changes
// (bit for bit: signed zeros give other angles).
struct RestAngles {
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    btVector3 angles{0.0f, 0.0f, 0.0f};
    bool valid = false;
};

// Axes 0-2 linear, 3-5 angular, as the joint's fields set them now.
std::array<AxisSettings, 6> AxesOf(const ConfigurableJoint& joint, RestAngles& rest);

// Sets limit and springs of axis `index` for a step of dt. Needs calculateTransforms() first.
void ConfigureAxis(btGeneric6DofSpring2Constraint& constraint, int index, const AxisSettings& axis, float dt);

}  // namespace engine::detail
