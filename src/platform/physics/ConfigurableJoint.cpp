#include "platform/physics/ConfigurableJoint.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>

#include <fmt/format.h>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/detail/BodyState.h"
#include "platform/physics/detail/JointAxes.h"
#include "platform/physics/detail/Poses.h"
#include "platform/physics/detail/WorldState.h"

namespace engine {

namespace detail {

// What every step reads comes first, in one cache line of its own: a steady joint's step reads
// nothing else of it. What an axis that springs reads next (the rest angles of the angular ones,
// then the values handed over) starts the next line; a re-based joint's frames come last.
struct alignas(64) JointState {
    std::unique_ptr<btGeneric6DofSpring2Constraint> constraint;
    BodyState* owner = nullptr;  // states of the bodies the constraint holds while it exists
    BodyState* other = nullptr;
    unsigned ownerCom = 0;
    unsigned otherCom = 0;
    bool rebaseRotation = false;
    bool rebaseAnchor = false;
    std::array<PushedAxis, 6> pushed;  // of this constraint

    alignas(64) RestAngles restAngles;
    std::array<PushedValues, 6> pushedValues;

    // The joint axes' rotation for the axis and secondary axis it was last worked out from: a
    // wheel steered by game code re-bases every step with the same axes.
    bool basisValid = false;
    glm::vec3 basisAxes[2]{glm::vec3(0.0f), glm::vec3(0.0f)};
    glm::quat basis{1.0f, 0.0f, 0.0f, 0.0f};
    Pose frameInOwner;  // joint frame in the owner object's (unscaled) frame
    Pose frameInOther;  // in the connected object's frame, or the world's
    bool framesValid = false;
    std::uint64_t framesFor = 0;  // instance id of the connected body the frames were made for; 0 the world
    bool warned = false;
};
static_assert(offsetof(JointState, restAngles) == 64, "the per-step part of a joint's state fits one cache line");

}  // namespace detail

namespace {

using detail::Pose;

// Out of line, as the rest of the frames' rare work: a steered wheel re-bases its rotation every
// step and runs only what that needs.
[[gnu::noinline]] glm::quat JointBasis(glm::vec3 axis, glm::vec3 secondary) {
    glm::vec3 x = glm::length(axis) > 1e-6f ? glm::normalize(axis) : glm::vec3(1, 0, 0);
    glm::vec3 y = secondary - x * glm::dot(secondary, x);
    if (glm::length(y) < 1e-6f) {
        y = glm::cross(x, std::abs(x.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(0, 0, 1));
        y = glm::cross(y, x);
    }
    y = glm::normalize(y);
    return glm::quat_cast(glm::mat3(x, y, glm::cross(x, y)));
}

glm::vec3 SafeDivide(glm::vec3 v, glm::vec3 s) {
    auto div = [](float a, float b) { return std::abs(b) > 1e-9f ? a / b : 0.0f; };
    return {div(v.x, s.x), div(v.y, s.y), div(v.z, s.z)};
}

Pose ComOffset(const detail::BodyState* body) { return body ? Pose{-body->com, glm::quat(1, 0, 0, 0)} : Pose{}; }

}  // namespace

ConfigurableJoint::ConfigurableJoint() : state_(std::make_unique<detail::JointState>()) {}

ConfigurableJoint::~ConfigurableJoint() {
    if (world_) world_->RemoveJoint(*this);
}

void ConfigurableJoint::SetConnectedBody(Rigidbody* body) {
    if (world_) Detach(world_->state());
    connectedBody_ = body;
    state_->framesValid = false;
    if (world_) world_->MarkDirty();
}

void ConfigurableJoint::SetAnchor(glm::vec3 local) {
    anchor_ = local;
    state_->rebaseAnchor = true;
}

void ConfigurableJoint::SetAxis(glm::vec3 local) {
    axis_ = local;
    state_->rebaseRotation = true;
}

void ConfigurableJoint::SetSecondaryAxis(glm::vec3 local) {
    secondaryAxis_ = local;
    state_->rebaseRotation = true;
}

void ConfigurableJoint::SetConnectedAnchor(glm::vec3 local) {
    connectedAnchor_ = local;
    autoConfigureConnectedAnchor = false;
    state_->rebaseAnchor = true;
}

void ConfigurableJoint::OnEnable() { PhysicsWorld::For(*this).AddJoint(*this); }

void ConfigurableJoint::OnDisable() {
    if (world_) world_->RemoveJoint(*this);
}

bool ConfigurableJoint::Involves(const Rigidbody& body) const {
    return state_->constraint && (state_->owner == &body.state() || state_->other == &body.state());
}

namespace {

// The connected frame's origin at the connected anchor, worked out from the poses when asked.
[[gnu::noinline]] void PlaceConnectedAnchor(detail::JointState& s, const Transform& ownerTransform, const Transform* other,
                                           bool autoAnchor, glm::vec3& connectedAnchor) {
    const Pose worldFrame = detail::ObjectPose(ownerTransform) * s.frameInOwner;
    const Pose otherPose = other ? detail::ObjectPose(*other) : Pose{};
    const glm::vec3 otherScale = other ? other->lossyScale() : glm::vec3(1.0f);
    if (autoAnchor) {
        s.frameInOther.position = otherPose.Inverse().TransformPoint(worldFrame.position);
        connectedAnchor = SafeDivide(s.frameInOther.position, otherScale);
    } else {
        s.frameInOther.position = connectedAnchor * otherScale;
    }
}

// Joint frames from the objects' poses now: the owner's from anchor and axes; the connected
// one's rotation so that the present relative rotation is the rest, and its origin at the
// connected anchor.
void ComputeFrames(detail::JointState& s, const ConfigurableJoint& joint, const Transform& ownerTransform,
                   const Transform* other, bool rotation, bool anchor, bool autoAnchor, glm::vec3& connectedAnchor) {
    const glm::vec3 axes[2] = {joint.axis(), joint.secondaryAxis()};
    if (!s.basisValid || std::memcmp(axes, s.basisAxes, sizeof axes) != 0) {
        s.basis = JointBasis(axes[0], axes[1]);
        std::memcpy(s.basisAxes, axes, sizeof axes);
        s.basisValid = true;
    }
    s.frameInOwner = {joint.anchor() * ownerTransform.lossyScale(), s.basis};
    // A steered wheel re-bases its rotation alone every step: the positions are read only for an anchor.
    if (rotation) {
        const glm::quat worldFrameRotation = ownerTransform.rotation() * s.frameInOwner.rotation;
        const glm::quat otherRotation = other ? other->rotation() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
        s.frameInOther.rotation = glm::inverse(otherRotation) * worldFrameRotation;
    }
    if (anchor) PlaceConnectedAnchor(s, ownerTransform, other, autoAnchor, connectedAnchor);
}

}  // namespace

void ConfigurableJoint::Attach(detail::WorldState& world) {
    detail::JointState& s = *state_;
    if (s.constraint || !isActiveAndEnabled()) return;
    Rigidbody* owner = GetComponent<Rigidbody>();
    if (!owner) {
        if (!s.warned) Debug::LogWarning(fmt::format("ConfigurableJoint on '{}' needs a Rigidbody on its object", name()));
        s.warned = true;
        return;
    }
    Rigidbody* other = connectedBody_.get();
    if (owner->world() != world_ || !owner->inWorld()) return;
    if (other && (other->world() != world_ || !other->inWorld())) return;
    // A connected body that was destroyed leaves the owner joined to the world where it is.
    const std::uint64_t otherId = other ? other->GetInstanceID() : 0;
    if (!s.framesValid || s.framesFor != otherId) {
        // The connected anchor of a body that is gone means nothing; take it from the poses.
        const bool lost = s.framesValid && s.framesFor != otherId && !other;
        ComputeFrames(s, *this, owner->transform(), other ? &other->transform() : nullptr, true, true,
                      autoConfigureConnectedAnchor || lost, connectedAnchor_);
        s.framesValid = true;
        s.framesFor = otherId;
        s.rebaseRotation = s.rebaseAnchor = false;
    }
    detail::BodyState* ownerState = &owner->state();
    detail::BodyState* otherState = other ? &other->state() : nullptr;
    btRigidBody& b = otherState ? *otherState->body : btTypedConstraint::getFixedBody();
    s.constraint = std::make_unique<btGeneric6DofSpring2Constraint>(*ownerState->body, b,
                                                                    (ComOffset(ownerState) * s.frameInOwner).ToBt(),
                                                                    (ComOffset(otherState) * s.frameInOther).ToBt(), RO_XYZ);
    world.world.addConstraint(s.constraint.get(), !enableCollision);
    s.pushed = {};
    s.pushedValues = {};
    s.owner = ownerState;
    s.other = otherState;
    s.ownerCom = ownerState->comRevision;
    s.otherCom = otherState ? otherState->comRevision : 0;
}

void ConfigurableJoint::Detach(detail::WorldState& world) {
    detail::JointState& s = *state_;
    if (!s.constraint) return;
    world.world.removeConstraint(s.constraint.get());
    s.constraint.reset();
    s.owner = s.other = nullptr;
}

void ConfigurableJoint::PreStep(detail::WorldState&, float dt) {
    detail::JointState& s = *state_;
    if (!s.constraint) return;
    btGeneric6DofSpring2Constraint& c = *s.constraint;
    detail::BodyState& owner = *s.owner;
    bool ownerFrameChanged = false;
    bool otherFrameChanged = false;
    if (s.rebaseRotation || s.rebaseAnchor) {
        const Pose ownerFrame = s.frameInOwner;
        ComputeFrames(s, *this, *owner.transform, s.other ? s.other->transform : nullptr, s.rebaseRotation,
                      s.rebaseAnchor, autoConfigureConnectedAnchor, connectedAnchor_);
        s.rebaseRotation = s.rebaseAnchor = false;
        // The owner's frame comes from the anchor, axes and scale, which a steered wheel keeps.
        ownerFrameChanged = std::memcmp(&ownerFrame, &s.frameInOwner, sizeof ownerFrame) != 0;
        otherFrameChanged = true;
    }
    const unsigned otherCom = s.other ? s.other->comRevision : 0;
    if (ownerFrameChanged || s.ownerCom != owner.comRevision) {
        // Written in place: setFrames would also measure the joint, which Bullet does again in its
        // step, and a front wheel steered by game code gets new frames every step.
        c.getFrameOffsetA() = (ComOffset(&owner) * s.frameInOwner).ToBt();
        s.ownerCom = owner.comRevision;
    }
    if (otherFrameChanged || s.otherCom != otherCom) {
        c.getFrameOffsetB() = (ComOffset(s.other) * s.frameInOther).ToBt();
        s.otherCom = otherCom;
    }

    detail::ConfigureAxes(c, *this, dt, s.restAngles, s.pushed, s.pushedValues);
    if (rotationDriveMode == RotationDriveMode::Slerp) ApplySlerpDrive(dt);
}

void ConfigurableJoint::ApplySlerpDrive(float dt) {
    detail::JointState& s = *state_;
    const JointDrive& d = slerpDrive;
    if (!(d.positionSpring > 0.0f || d.positionDamper > 0.0f) || !(dt > 0.0f)) return;
    btRigidBody& a = *s.owner->body;
    btRigidBody* b = s.other ? s.other->body.get() : nullptr;

    // Where the owner should turn to: the connected joint frame, turned back by the target.
    const glm::quat ownerRotation = detail::ToGlm(a.getWorldTransform().getRotation());
    const glm::quat otherRotation = b ? detail::ToGlm(b->getWorldTransform().getRotation()) : glm::quat(1, 0, 0, 0);
    const glm::quat otherFrame = otherRotation * s.frameInOther.rotation;
    const glm::quat wanted = otherFrame * glm::inverse(targetRotation) * glm::inverse(s.frameInOwner.rotation);
    glm::quat error = glm::normalize(wanted * glm::inverse(ownerRotation));
    if (error.w < 0.0f) error = -error;
    const float angle = 2.0f * std::acos(std::clamp(error.w, -1.0f, 1.0f));
    const glm::vec3 imaginary(error.x, error.y, error.z);
    const glm::vec3 turn = glm::length(imaginary) > 1e-9f ? glm::normalize(imaginary) * angle : glm::vec3(0.0f);

    const glm::vec3 relative = detail::ToGlm(a.getAngularVelocity() - (b ? b->getAngularVelocity() : btVector3(0, 0, 0)));
    const glm::vec3 targetSpin = otherFrame * targetAngularVelocity;
    const btMatrix3x3& invA = a.getInvInertiaTensorWorld();
    const btMatrix3x3 invB = b ? b->getInvInertiaTensorWorld() : btMatrix3x3(0, 0, 0, 0, 0, 0, 0, 0, 0);
    // Backward Euler per world axis with the pair's inertia about it, so any stiffness is stable.
    glm::vec3 torque(0.0f);
    for (int j = 0; j < 3; ++j) {
        const float inv = invA[j][j] + invB[j][j];
        if (!(inv > 0.0f)) continue;
        const float inertia = 1.0f / inv;
        const float k = d.positionSpring;
        const float c = d.positionDamper;
        const float next = (relative[j] + dt * (k * turn[j] + c * targetSpin[j]) / inertia) /
                           (1.0f + dt * (dt * k + c) / inertia);
        torque[j] = inertia * (next - relative[j]) / dt;
    }
    const float size = glm::length(torque);
    if (size > d.maximumForce && size > 0.0f) torque *= d.maximumForce / size;
    a.applyTorque(detail::ToBt(torque));
    if (b && !b->isStaticOrKinematicObject()) b->applyTorque(detail::ToBt(-torque));
}

}  // namespace engine
