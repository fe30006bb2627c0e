#include "platform/physics/detail/JointAxes.h"

#include <algorithm>
#include <cstring>

#include "platform/math/Mathf.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/detail/BulletMath.h"
#include "platform/physics/detail/GlobalSettings.h"

namespace engine::detail {

namespace {

// Springs acting on one axis add up: stiffness and damping sum, rests weigh by stiffness.
struct AxisSpring {
    float stiffness = 0.0f;
    float damping = 0.0f;
    float weightedRest = 0.0f;

    void Add(float k, float c, float rest) {
        stiffness += k;
        damping += c;
        weightedRest += k * rest;
    }
    float rest(float fallback) const { return stiffness > 0.0f ? weightedRest / stiffness : fallback; }
};

// Bullet integrates its springs explicitly; cap them at what one step can carry for the
// masses involved, so a stiff drive on a light body does not blow up.
void Cap(AxisSpring& s, float effectiveMass, float dt) {
    if (!(effectiveMass > 0.0f) || !(dt > 0.0f)) return;
    s.stiffness = std::min(s.stiffness, effectiveMass / (dt * dt));
    s.damping = std::min(s.damping, effectiveMass / dt);
}

constexpr float kDefaultStopErp = 0.2f;  // Bullet's own for a limit row

void SetStopParameters(btGeneric6DofSpring2Constraint& c, int index, float erp, float cfm) {
    c.setParam(BT_CONSTRAINT_STOP_ERP, erp, index);
    c.setParam(BT_CONSTRAINT_STOP_CFM, cfm, index);
}

// Bullet's springs are explicit: stable only while h²·k and h·c stay below the effective mass,
// so a stiff spring on a light body (a fork between a wheel and a frame) must be capped and
// goes soft. Such a spring is integrated implicitly instead: the axis is held at its rest by a
// limit row softened with error reduction h·k/(h·k + c) and constraint force mixing
// 1/(h·(h·k + c)) per unit of effective mass. The solver's iteration converges only while that
// mixing stays well below 1, which is exactly where the explicit spring fails, so the two
// cover each other.
constexpr float kMaxImplicitMixing = 0.5f;

float ImplicitMixing(float stiffness, float damping, float effectiveMass, float dt) {
    return effectiveMass / (dt * (dt * stiffness + damping));
}

bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// What was handed over last time can be trusted: the axis is already set that way.
bool Pushed(const PushedAxis& pushed, PushedAxis::Kind kind) { return pushed.kind == kind && Settings().skipUnchanged; }

// Only what differs from the last step is handed over: a fork's rest and softness stay the same
// step after step, a swing arm's mixing follows its inertia about the axis.
void SetImplicitSpring(btGeneric6DofSpring2Constraint& c, int index, float stiffness, float damping, float rest,
                       float effectiveMass, float dt, PushedAxis& pushed, PushedValues& values) {
    const float hk = dt * stiffness;
    const float denominator = hk + damping;
    const float erp = hk / denominator;
    const float cfm = ImplicitMixing(stiffness, damping, effectiveMass, dt);
    const bool known = Pushed(pushed, PushedAxis::Kind::Implicit);
    if (!known) c.enableSpring(index, false);
    if (!known || !SameBits(values.lo, rest)) c.setLimit(index, rest, rest);
    if (!known || !SameBits(values.erp, erp)) c.setParam(BT_CONSTRAINT_STOP_ERP, erp, index);
    if (!known || !SameBits(values.cfm, cfm)) c.setParam(BT_CONSTRAINT_STOP_CFM, cfm, index);
    pushed.kind = PushedAxis::Kind::Implicit;
    values.lo = values.hi = rest;
    values.erp = erp;
    values.cfm = cfm;
}

float ReducedMass(const btRigidBody& a, const btRigidBody& b) {
    const float inv = a.getInvMass() + b.getInvMass();
    return inv > 0.0f ? 1.0f / inv : 0.0f;
}

float ReducedInertia(const btRigidBody& a, const btRigidBody& b, const btVector3& axis) {
    const float inv = axis.dot(a.getInvInertiaTensorWorld() * axis) + axis.dot(b.getInvInertiaTensorWorld() * axis);
    return inv > 0.0f ? 1.0f / inv : 0.0f;
}

}  // namespace

namespace {

[[gnu::noinline]] void WorkOutRestAngles(RestAngles& rest, const glm::quat& target) {
    btGeneric6DofSpring2Constraint::matrixToEulerXYZ(btMatrix3x3(ToBt(target)), rest.angles);
    rest.rotation = target;
    rest.valid = true;
}

ConfigurableJointMotion MotionOf(const ConfigurableJoint& j, int index) {
    switch (index) {
        case 0: return j.xMotion;
        case 1: return j.yMotion;
        case 2: return j.zMotion;
        case 3: return j.angularXMotion;
        case 4: return j.angularYMotion;
        default: return j.angularZMotion;
    }
}

// The drive acting on an axis, or null: angular drives act per axis only in XYAndZ mode.
const JointDrive* DriveOf(const ConfigurableJoint& j, int index) {
    switch (index) {
        case 0: return &j.xDrive;
        case 1: return &j.yDrive;
        case 2: return &j.zDrive;
        default: break;
    }
    if (j.rotationDriveMode != RotationDriveMode::XYAndZ) return nullptr;
    return index == 3 ? &j.angularXDrive : &j.angularYZDrive;
}

}  // namespace

AxisSettings AxisOf(const ConfigurableJoint& j, int index, RestAngles& rest) {
    AxisSettings a;
    a.motion = MotionOf(j, index);
    a.drive = DriveOf(j, index);
    if (index < 3) {
        a.lo = -j.linearLimit.limit;
        a.hi = j.linearLimit.limit;
        a.bounce = j.linearLimit.bounciness;
        a.limitSpring = j.linearLimitSpring;
        a.driveRest = -j.targetPosition[index];
        return a;
    }
    constexpr float toRadians = Mathf::Deg2Rad;
    if (index == 3) {
        a.lo = -j.highAngularXLimit.limit * toRadians;
        a.hi = -j.lowAngularXLimit.limit * toRadians;
        a.bounce = std::max(j.lowAngularXLimit.bounciness, j.highAngularXLimit.bounciness);
        a.limitSpring = j.angularXLimitSpring;
    } else {
        const SoftJointLimit& limit = index == 4 ? j.angularYLimit : j.angularZLimit;
        a.lo = -limit.limit * toRadians;
        a.hi = limit.limit * toRadians;
        a.bounce = limit.bounciness;
        a.limitSpring = j.angularYZLimitSpring;
    }
    if (!rest.valid || std::memcmp(&rest.rotation, &j.targetRotation, sizeof rest.rotation) != 0) {
        WorkOutRestAngles(rest, j.targetRotation);
    }
    // Bullet's angles are the connected frame seen from the owner's: the target rotation itself.
    a.driveRest = rest.angles[index - 3];
    return a;
}

void JointMeasure::OwnerFrame() {
    if (ownerFrame_) return;
    a_ = c_.getRigidBodyA().getCenterOfMassTransform() * c_.getFrameOffsetA();
    ownerFrame_ = true;
}

btVector3 JointMeasure::OwnerAxis(int k) {
    if (current_) return c_.getCalculatedTransformA().getBasis().getColumn(k);
    OwnerFrame();
    return a_.getBasis().getColumn(k);
}

float JointMeasure::Coordinate(int index) {
    if (index >= 3 && !current_) {
        c_.calculateTransforms();
        current_ = true;
    }
    if (current_) return index >= 3 ? c_.getAngle(index - 3) : c_.getRelativePivotPosition(index);
    if (!linear_) {
        // As Bullet measures it: the connected frame's origin in the owner frame's axes. Of the
        // connected frame only the origin is read: the body's transform applied to the offset's
        // origin, as the whole product has it.
        OwnerFrame();
        const btVector3 connectedOrigin = c_.getRigidBodyB().getCenterOfMassTransform()(c_.getFrameOffsetB().getOrigin());
        linearDiff_ = a_.getBasis().inverse() * (connectedOrigin - a_.getOrigin());
        linear_ = true;
    }
    return linearDiff_[index];
}

namespace {

bool MaySpring(const AxisSettings& axis) {
    const bool softLimit = axis.motion == ConfigurableJointMotion::Limited && axis.limitSpring.spring > 0.0f;
    const bool driven = axis.drive && axis.motion != ConfigurableJointMotion::Locked &&
                        (axis.drive->positionSpring != 0.0f || axis.drive->positionDamper != 0.0f);
    return softLimit || driven;
}

// Bullet's own stops for the axis, its spring off: a soft limit is free inside (its spring acts
// from outside).
void SetStops(btGeneric6DofSpring2Constraint& c, int index, const AxisSettings& axis, bool softLimit) {
    SetStopParameters(c, index, kDefaultStopErp, 0.0f);
    c.enableSpring(index, false);
    switch (axis.motion) {
        case ConfigurableJointMotion::Locked: c.setLimit(index, 0.0f, 0.0f); break;
        case ConfigurableJointMotion::Free: c.setLimit(index, 1.0f, -1.0f); break;
        case ConfigurableJointMotion::Limited:
            if (softLimit) {
                c.setLimit(index, 1.0f, -1.0f);
            } else {
                c.setLimit(index, std::min(axis.lo, axis.hi), std::max(axis.lo, axis.hi));
                c.setBounce(index, axis.bounce);
            }
            break;
    }
}

// Where the springs pull the axis to; a damper alone holds it where it is.
float SpringRest(const AxisSpring& spring, JointMeasure& measure, int index) {
    return spring.stiffness > 0.0f ? spring.rest(0.0f) : measure.Coordinate(index);
}

// Bullet's own spring, capped for the masses it moves (the rest taken from the capped springs).
[[gnu::noinline]] void SetExplicitSpring(btGeneric6DofSpring2Constraint& c, int index, AxisSpring spring, float effectiveMass,
                                        float dt, JointMeasure& measure) {
    Cap(spring, effectiveMass, dt);
    c.enableSpring(index, true);
    c.setStiffness(index, spring.stiffness, false);
    c.setDamping(index, spring.damping, false);
    c.setEquilibriumPoint(index, SpringRest(spring, measure, index));
}

// A plain locked, free or hard-limited axis.
void SetPlainAxis(btGeneric6DofSpring2Constraint& c, int index, const AxisSettings& axis, PushedAxis& pushed,
                  PushedValues& values) {
    const bool limited = axis.motion == ConfigurableJointMotion::Limited;
    if (Pushed(pushed, PushedAxis::Kind::Plain) && pushed.motion == axis.motion &&
        (!limited || (SameBits(values.lo, axis.lo) && SameBits(values.hi, axis.hi) && SameBits(values.bounce, axis.bounce)))) {
        return;
    }
    SetStops(c, index, axis, false);
    pushed = {PushedAxis::Kind::Plain, axis.motion};
    values = {axis.lo, axis.hi, axis.bounce};
}

// Whether the axis is locked or free, moved by no drive, and Bullet holds it so already: what
// ConfigureAxis would find from the whole settings, told from the motion and the drive alone.
bool StillPlain(const ConfigurableJoint& j, int index, const PushedAxis& pushed, bool trustPushed) {
    const ConfigurableJointMotion motion = MotionOf(j, index);
    if (motion == ConfigurableJointMotion::Limited || !trustPushed || pushed.kind != PushedAxis::Kind::Plain ||
        pushed.motion != motion) {
        return false;
    }
    if (motion == ConfigurableJointMotion::Locked) return true;
    const JointDrive* drive = DriveOf(j, index);
    return !drive || (drive->positionSpring == 0.0f && drive->positionDamper == 0.0f);
}

}  // namespace

void ConfigureAxes(btGeneric6DofSpring2Constraint& c, const ConfigurableJoint& joint, float dt, RestAngles& rest,
                   std::array<PushedAxis, 6>& pushed, std::array<PushedValues, 6>& values) {
    JointMeasure measure(c);
    const bool trustPushed = Settings().skipUnchanged;
    for (int i = 0; i < 6; ++i) {
        PushedAxis& p = pushed[static_cast<std::size_t>(i)];
        if (StillPlain(joint, i, p, trustPushed)) continue;
        ConfigureAxis(c, i, AxisOf(joint, i, rest), dt, measure, p, values[static_cast<std::size_t>(i)]);
    }
}

void ConfigureAxis(btGeneric6DofSpring2Constraint& c, int index, const AxisSettings& axis, float dt,
                   JointMeasure& measure, PushedAxis& pushed, PushedValues& values) {
    if (!MaySpring(axis)) {
        SetPlainAxis(c, index, axis, pushed, values);
        return;
    }
    const bool angular = index >= 3;
    const int k = angular ? index - 3 : index;
    AxisSpring spring;
    if (axis.drive && axis.motion != ConfigurableJointMotion::Locked) {
        spring.Add(axis.drive->positionSpring, axis.drive->positionDamper, axis.driveRest);
    }
    const bool softLimit = axis.motion == ConfigurableJointMotion::Limited && axis.limitSpring.spring > 0.0f;
    if (softLimit) {
        // Free inside, a spring back to the limit outside.
        const float coordinate = measure.Coordinate(index);
        if (coordinate > axis.hi) spring.Add(axis.limitSpring.spring, axis.limitSpring.damper, axis.hi);
        if (coordinate < axis.lo) spring.Add(axis.limitSpring.spring, axis.limitSpring.damper, axis.lo);
    }
    const bool sprung = spring.stiffness > 0.0f || spring.damping > 0.0f;
    const btRigidBody& a = c.getRigidBodyA();
    const btRigidBody& b = c.getRigidBodyB();
    float effectiveMass = 0.0f;  // read only by springs
    if (sprung) effectiveMass = angular ? ReducedInertia(a, b, measure.OwnerAxis(k)) : ReducedMass(a, b);
    const bool hardLimit = axis.motion == ConfigurableJointMotion::Limited && !softLimit;
    if (sprung && !hardLimit && effectiveMass > 0.0f && dt > 0.0f &&
        ImplicitMixing(spring.stiffness, spring.damping, effectiveMass, dt) <= kMaxImplicitMixing) {
        SetImplicitSpring(c, index, spring.stiffness, spring.damping, SpringRest(spring, measure, index), effectiveMass, dt,
                          pushed, values);
        return;
    }
    pushed.kind = PushedAxis::Kind::None;
    SetStops(c, index, axis, softLimit);
    // A drive inside a hard limit shares the axis with the limit's row: Bullet's own spring.
    if (sprung) SetExplicitSpring(c, index, spring, effectiveMass, dt, measure);
}

}  // namespace engine::detail
