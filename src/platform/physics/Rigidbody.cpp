/*
 * Passes game code's calls on to the btRigidBody in the BodyState, keeping settings such as mass
 * and drag here as well. Setters act at once through ConfigureBody or leave a flag or target in
 * the state for later. Pose calls depend on inWorld: inside a world the body's pose counts,
 * outside it the transform's. Calls that set a velocity or add a force leave a kinematic body
 * alone.
 */
#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/detail/BodyState.h"
#include "platform/physics/detail/BodySync.h"
#include "platform/physics/detail/Poses.h"
#include "platform/physics/detail/WorldState.h"

namespace engine {

using detail::ToBt;
using detail::ToGlm;

Rigidbody::Rigidbody() : state_(std::make_unique<detail::BodyState>()) { state_->link.body = this; }

Rigidbody::~Rigidbody() {
    if (world_) world_->RemoveBody(*this);
}

bool Rigidbody::inWorld() const { return state_->inWorld; }

void Rigidbody::SetMass(float kg) {
    // Bullet takes zero mass to mean a static body, so zero and negative values become 1e-7 kg.
    mass_ = std::max(kg, 1e-7f);
    detail::ConfigureBody(*this);
}

void Rigidbody::SetDrag(float drag) {
    // A negative drag would make the divisor 1 + drag × dt less than 1 and speed the body up.
    drag_ = std::max(drag, 0.0f);
    state_->damping.dragsSeen = false;
}

void Rigidbody::SetAngularDrag(float drag) {
    angularDrag_ = std::max(drag, 0.0f);
    state_->damping.dragsSeen = false;
}

void Rigidbody::SetUseGravity(bool use) {
    useGravity_ = use;
    detail::ConfigureBody(*this);
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    if (kinematic == isKinematic_) return;
    isKinematic_ = kinematic;
    if (kinematic) {
        // Written to Bullet directly, because SetVelocity and SetAngularVelocity already return
        // early now that isKinematic_ is true.
        state_->body->setLinearVelocity(btVector3(0, 0, 0));
        state_->body->setAngularVelocity(btVector3(0, 0, 0));
    }
    detail::ConfigureBody(*this);
    // Kinematic and dynamic bodies pair with different objects: re-insert to re-test pairs.
    if (state_->inWorld) {
        state_->shapeDirty = true;
        world_->MarkDirty();
    }
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
    constraints_ = constraints;
    detail::ConfigureBody(*this);
    // The factors are read after ConfigureBody so that motion along newly frozen axes stops at
    // once: with a linear factor of (1, 0, 1), velocity (3, 2, 1) becomes (3, 0, 1).
    btRigidBody& b = *state_->body;
    b.setLinearVelocity(b.getLinearVelocity() * b.getLinearFactor());
    b.setAngularVelocity(b.getAngularVelocity() * b.getAngularFactor());
}

void Rigidbody::SetMaxAngularVelocity(float radiansPerSecond) {
    maxAngularVelocity_ = std::max(radiansPerSecond, 0.0f);
    state_->capped = !std::isinf(maxAngularVelocity_);
}

glm::vec3 Rigidbody::velocity() const { return ToGlm(state_->body->getLinearVelocity()); }

void Rigidbody::SetVelocity(glm::vec3 v) {
    if (isKinematic_) return;
    state_->body->setLinearVelocity(ToBt(v) * state_->body->getLinearFactor());
}

glm::vec3 Rigidbody::angularVelocity() const { return ToGlm(state_->body->getAngularVelocity()); }

void Rigidbody::SetAngularVelocity(glm::vec3 w) {
    if (isKinematic_) return;
    state_->body->setAngularVelocity(ToBt(w) * state_->body->getAngularFactor());
}

glm::vec3 Rigidbody::centerOfMass() const { return state_->com; }

void Rigidbody::SetCenterOfMass(glm::vec3 local) {
    state_->customCom = true;
    detail::MoveCenterOfMass(*this, local);
}

void Rigidbody::ResetCenterOfMass() {
    state_->customCom = false;
    // Nothing is computed here: centerOfMass() keeps its old value until the dirty shape is
    // processed. Without a world the flag simply waits.
    state_->shapeDirty = true;
    if (world_) world_->MarkDirty();
}

glm::vec3 Rigidbody::worldCenterOfMass() const {
    // Bullet puts a body's origin at its centre of mass, so no offset is added.
    if (state_->inWorld) return ToGlm(state_->body->getWorldTransform().getOrigin());
    return transform().position() + transform().rotation() * state_->com;
}

glm::vec3 Rigidbody::inertiaTensor() const { return state_->inertiaPerKg * mass_; }

glm::vec3 Rigidbody::position() const {
    return state_->inWorld ? detail::BodyObjectPose(*this).position : transform().position();
}

glm::quat Rigidbody::rotation() const {
    return state_->inWorld ? detail::BodyObjectPose(*this).rotation : transform().rotation();
}

void Rigidbody::SetPosition(glm::vec3 p) {
    // In a world this reads the body, not the transform, so PlaceBody below changes the position
    // alone.
    const glm::quat r = rotation();
    transform().SetPosition(p);
    if (!state_->inWorld) return;
    detail::PlaceBody(*this, {p, r}, true);
    detail::RecordPlacedPose(*this);
}

void Rigidbody::SetRotation(glm::quat r) {
    const glm::vec3 p = position();
    r = glm::normalize(r);
    transform().SetRotation(r);
    if (!state_->inWorld) return;
    detail::PlaceBody(*this, {p, r}, true);
    detail::RecordPlacedPose(*this);
}

void Rigidbody::MovePosition(glm::vec3 p) {
    if (!state_->inWorld) {
        transform().SetPosition(p);
        return;
    }
    // Only the target is stored, so a second call before the step replaces the first. MoveRotation
    // shares the moveQueued flag.
    state_->movePosition = p;
    state_->moveQueued = true;
}

void Rigidbody::MoveRotation(glm::quat r) {
    if (!state_->inWorld) {
        transform().SetRotation(r);
        return;
    }
    state_->moveRotation = glm::normalize(r);
    state_->moveQueued = true;
}

glm::vec3 Rigidbody::GetPointVelocity(glm::vec3 worldPoint) const {
    // Example: with velocity (1, 0, 0), spin (0, 2, 0) and a point (0, 0, 3) from the centre of
    // mass, the cross product is (6, 0, 0) and the result (7, 0, 0).
    return velocity() + glm::cross(angularVelocity(), worldPoint - worldCenterOfMass());
}

glm::vec3 Rigidbody::GetRelativePointVelocity(glm::vec3 localPoint) const {
    return GetPointVelocity(transform().TransformPoint(localPoint));
}

void Rigidbody::AddForce(glm::vec3 force, ForceMode mode) {
    if (isKinematic_) return;
    btRigidBody& b = *state_->body;
    // Bullet takes only forces and impulses, so the two mass-independent modes multiply by the
    // mass that Bullet divides out again. For 10 kg and a 0.02 s step, a value of 20 changes the
    // speed by 0.04 m/s as Force, 0.4 as Acceleration, 2 as Impulse and 20 as VelocityChange.
    switch (mode) {
        case ForceMode::Force: b.applyCentralForce(ToBt(force)); break;
        case ForceMode::Acceleration: b.applyCentralForce(ToBt(force * mass_)); break;
        case ForceMode::Impulse: b.applyCentralImpulse(ToBt(force)); break;
        case ForceMode::VelocityChange: b.applyCentralImpulse(ToBt(force * mass_)); break;
    }
}

void Rigidbody::AddRelativeForce(glm::vec3 localForce, ForceMode mode) {
    AddForce(rotation() * localForce, mode);
}

void Rigidbody::AddTorque(glm::vec3 torque, ForceMode mode) {
    if (isKinematic_) return;
    btRigidBody& b = *state_->body;
    // I·x in world axes, for the modes that give an angular acceleration or velocity change.
    auto inertiaTimes = [&](glm::vec3 x) {
        // The moments hold in body axes only, so x is turned into them, scaled per axis and turned
        // back.
        const glm::quat r = ToGlm(b.getWorldTransform().getRotation());
        return r * (inertiaTensor() * (glm::inverse(r) * x));
    };
    switch (mode) {
        case ForceMode::Force: b.applyTorque(ToBt(torque)); break;
        case ForceMode::Acceleration: b.applyTorque(ToBt(inertiaTimes(torque))); break;
        case ForceMode::Impulse: b.applyTorqueImpulse(ToBt(torque)); break;
        case ForceMode::VelocityChange: b.applyTorqueImpulse(ToBt(inertiaTimes(torque))); break;
    }
}

void Rigidbody::AddRelativeTorque(glm::vec3 localTorque, ForceMode mode) {
    AddTorque(rotation() * localTorque, mode);
}

void Rigidbody::AddForceAtPosition(glm::vec3 force, glm::vec3 worldPosition, ForceMode mode) {
    if (isKinematic_) return;
    btRigidBody& b = *state_->body;
    // Bullet expects the arm from the centre of mass, not a world point. The mass factor below
    // cancels mass only for the linear part; the turn still depends on the inertia.
    const btVector3 arm = ToBt(worldPosition - worldCenterOfMass());
    switch (mode) {
        case ForceMode::Force: b.applyForce(ToBt(force), arm); break;
        case ForceMode::Acceleration: b.applyForce(ToBt(force * mass_), arm); break;
        case ForceMode::Impulse: b.applyImpulse(ToBt(force), arm); break;
        case ForceMode::VelocityChange: b.applyImpulse(ToBt(force * mass_), arm); break;
    }
}

void Rigidbody::OnEnable() { PhysicsWorld::For(*this).AddBody(*this); }

void Rigidbody::OnDisable() {
    if (world_) world_->RemoveBody(*this);
}

}  // namespace engine
