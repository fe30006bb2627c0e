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

// What an axis last handed to Bullet, so that an unchanged one is not handed over again every
// step: a plain axis's stops (no spring acting), or the rest and softness of a spring held
// implicitly. Nothing after Bullet's own spring and for a new constraint. Kind and motion are
// all a steady plain axis needs each step, so they are kept apart from the values (a joint
// keeps the six of them in one cache line).
struct PushedAxis {
    enum class Kind : unsigned char { None, Plain, Implicit };
    Kind kind = Kind::None;
    ConfigurableJointMotion motion = ConfigurableJointMotion::Free;
};
struct PushedValues {
    float lo = 0.0f;  // Plain: the stops; Implicit: both the rest
    float hi = 0.0f;
    float bounce = 0.0f;
    float erp = 0.0f;  // Implicit
    float cfm = 0.0f;
};

// Where the joint's frames are from the bodies' poses now, worked out only as far as a spring
// asks: Bullet's own calculateTransforms() also finds the three angles, which few axes read,
// and Bullet works everything out again in its step.
class JointMeasure {
public:
    explicit JointMeasure(btGeneric6DofSpring2Constraint& constraint) : c_(constraint) {}
    // Direction of joint axis k (0-2) of the owner's frame, world axes.
    btVector3 OwnerAxis(int k);
    // Bullet's coordinate of axis `index`: metres along a linear one, radians about an angular one.
    float Coordinate(int index);

private:
    void OwnerFrame();
    btGeneric6DofSpring2Constraint& c_;
    bool current_ = false;  // the constraint's own calculated values are those of the poses now
    bool ownerFrame_ = false;
    bool linear_ = false;
    btTransform a_;  // the owner's joint frame in world space
    btVector3 linearDiff_;
};

// Axis `index` (0-2 linear, 3-5 angular) as the joint's fields set it now.
AxisSettings AxisOf(const ConfigurableJoint& joint, int index, RestAngles& rest);

// Sets limit and springs of axis `index` for a step of dt. Only a spring depends on where the
// bodies are (the axis' coordinate, the effective mass): `measure` is asked then.
void ConfigureAxis(btGeneric6DofSpring2Constraint& constraint, int index, const AxisSettings& axis, float dt,
                   JointMeasure& measure, PushedAxis& pushed, PushedValues& values);

// Every axis of the joint for a step of dt. A locked or free axis that no drive moves and that
// Bullet already holds that way is passed over without reading the rest of its settings.
void ConfigureAxes(btGeneric6DofSpring2Constraint& constraint, const ConfigurableJoint& joint, float dt, RestAngles& rest,
                   std::array<PushedAxis, 6>& pushed, std::array<PushedValues, 6>& values);

}  // namespace engine::detail
