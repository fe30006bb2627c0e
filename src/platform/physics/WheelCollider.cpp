/*
 * Simulates a wheel as one ray and a spin speed instead of a rolling body. In each PreStep the
 * ray's hit distance gives the suspension load, the load limits the tyre forces, and the sum is
 * applied to the vehicle's Rigidbody, with the reaction on the wheel's spin. Travel, spin and the
 * last hit stay in fields for GetWorldPose, rpm and GetGroundHit to read between steps.
 */
#include "platform/physics/WheelCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/math/Mathf.h"
#include "platform/math/Rotation.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/detail/BodyState.h"
#include "platform/physics/detail/ColliderState.h"
#include "platform/physics/detail/GlobalSettings.h"
#include "platform/physics/detail/Queries.h"
#include "platform/physics/detail/WorldState.h"

namespace engine {

namespace {

// The tyre grips up to extremumValue × load; once the force it needs is beyond that it slides
// with asymptoteValue × load.
float TyreForce(float needed, const WheelFrictionCurve& curve, float load) {
    // With extremumValue 1, asymptoteValue 0.75, stiffness 1 and load 3000 N, a needed 2500 N is
    // returned as it is, while 3500 N slides and gives 2250 N.
    const float grip = curve.extremumValue * curve.stiffness * load;
    if (std::abs(needed) <= grip) return needed;
    return std::copysign(curve.asymptoteValue * curve.stiffness * load, needed);
}

// Mass the body presents at `point` when pushed along `dir` (kg).
float EffectiveMass(const btRigidBody& body, glm::vec3 point, glm::vec3 dir) {
    const btVector3 arm = detail::ToBt(point) - body.getWorldTransform().getOrigin();
    const btVector3 turn = arm.cross(detail::ToBt(dir));
    // A push through the centre of mass has no turning term and meets the full mass; off centre
    // the body also turns and feels lighter. An immovable body gives 0 here.
    const float inv = body.getInvMass() + turn.dot(body.getInvInertiaTensorWorld() * turn);
    return inv > 0.0f ? 1.0f / inv : 0.0f;
}

}  // namespace

WheelCollider::~WheelCollider() {
    if (world_) world_->RemoveWheel(*this);
}

void WheelCollider::OnEnable() { PhysicsWorld::For(*this).AddWheel(*this); }

void WheelCollider::OnDisable() {
    if (world_) world_->RemoveWheel(*this);
    grounded_ = false;
}

Rigidbody* WheelCollider::attachedRigidbody() const {
    Rigidbody* body = GetComponentInParent<Rigidbody>();
    return body && body->isActiveAndEnabled() ? body : nullptr;
}

float WheelCollider::rpm() const { return angularVelocity_ * 60.0f / (2.0f * Mathf::PI); }

void WheelCollider::GetWorldPose(glm::vec3& position, glm::quat& rotation) const {
    const Transform& t = transform();
    position = t.TransformPoint(center) - t.up() * travel_;
    // Spin is applied first, about the wheel's own axle, and steering then turns that axle; the
    // other order would make a steered wheel wobble.
    rotation = t.rotation() * AngleAxis(steerAngle, {0, 1, 0}) * AngleAxis(spinAngle_ * Mathf::Rad2Deg, {1, 0, 0});
}

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
    if (!grounded_) return false;
    hit = hit_;
    return true;
}

void WheelCollider::Spin(float groundTorque, float dt) {
    // Inertia of a solid disc: 20 kg at 0.5 m gives 2.5 kg·m². PreStep uses the same formula to
    // predict the spin, so the two must stay equal.
    const float inertia = std::max(0.5f * mass * radius * radius, 1e-4f);
    angularVelocity_ += (motorTorque + groundTorque) * dt / inertia;
    // The cap at 1 lets strong damping stop the wheel but never reverse it.
    angularVelocity_ -= angularVelocity_ * std::min(1.0f, wheelDampingRate * dt / inertia);
    // Brakes slow the spin down to a stop, never past it.
    const float braking = std::max(brakeTorque, 0.0f) * dt / inertia;
    angularVelocity_ = std::abs(angularVelocity_) <= braking ? 0.0f : angularVelocity_ - std::copysign(braking, angularVelocity_);
    spinAngle_ = std::fmod(spinAngle_ + angularVelocity_ * dt, 2.0f * Mathf::PI);
}

void WheelCollider::PreStep(detail::WorldState& world, float dt) {
    Rigidbody* body = attachedRigidbody();
    const Transform& t = transform();
    // Without a dynamic body in this same world there is nothing to push, so the wheel hangs
    // extended and spins freely.
    if (!body || body->world() != world_ || !body->inWorld() || body->isKinematic() || !(dt > 0.0f)) {
        grounded_ = false;
        travel_ = suspensionDistance;
        Spin(0.0f, dt);
        return;
    }
    int wheels = 0;
    // The mass is split evenly over the wheels of this body: 1200 kg on four wheels gives 300 kg
    // each.
    for (const WheelCollider* w : world.wheels) wheels += w->attachedRigidbody() == body ? 1 : 0;
    sprungMass_ = body->mass() / static_cast<float>(std::max(wheels, 1));

    const glm::vec3 up = t.up();
    const glm::vec3 mount = t.TransformPoint(center);
    detail::QueryFilter filter;
    filter.layerMask = detail::Settings().collides[static_cast<std::size_t>(std::clamp(gameObject().layer.value(), 0, 31))];
    filter.hitTriggers = false;
    filter.ignoreBody = body;
    detail::QueryHit ground;
    // Reaches the tyre's lowest point at full extension: 0.3 m travel and 0.5 m radius give 0.8 m.
    const float reach = std::max(suspensionDistance, 0.0f) + std::max(radius, 0.0f);
    if (reach <= 0.0f || !detail::RayClosest(world, mount, -up, reach, filter, ground)) {
        grounded_ = false;
        travel_ = suspensionDistance;
        // Starts the next landing from full extension, so the damper sees the whole compression as
        // new.
        compression_ = 0.0f;
        Spin(0.0f, dt);
        return;
    }

    grounded_ = true;
    // A hit at 0.6 m with radius 0.5 m and suspensionDistance 0.3 m gives travel 0.1 m and
    // compression 0.2 m.
    travel_ = std::clamp(ground.distance - radius, 0.0f, suspensionDistance);
    const float compression = suspensionDistance - travel_;
    const float rate = (compression - compression_) / dt;
    compression_ = compression;
    // Preloaded by the wheel's share of the weight, so at rest it sits at the target position.
    const float weight = body->useGravity() ? sprungMass_ * glm::length(detail::Settings().gravity) : 0.0f;
    // At the target compression the spring term is zero and the load equals the weight. The outer
    // max lets the suspension push but never pull the body down.
    const float load = std::max(0.0f, weight +
                                          suspensionSpring.spring * (compression - suspensionSpring.targetPosition * suspensionDistance) +
                                          suspensionSpring.damper * rate);

    const glm::vec3 n = ground.normal;
    glm::vec3 forward = glm::angleAxis(steerAngle * Mathf::Deg2Rad, up) * t.forward();
    forward -= n * glm::dot(forward, n);
    if (glm::length(forward) < 1e-6f) forward = t.forward();
    forward = glm::normalize(forward);
    const glm::vec3 side = glm::normalize(glm::cross(n, forward));

    const glm::vec3 contact = ground.point;
    glm::vec3 v = body->GetPointVelocity(contact);
    Rigidbody* groundBody = ground.collider->state().body;
    // Slip is measured against the ground, so a wheel standing on a moving body isn't dragged
    // against its motion.
    if (groundBody) v -= groundBody->GetPointVelocity(contact);
    const float along = glm::dot(v, forward);
    const float across = glm::dot(v, side);

    // Longitudinal: the force that makes the tyre roll without slipping this step, shared
    // between the wheel's spin and the body's share of mass, within the tyre's grip.
    const btRigidBody& b = *body->state().body;
    const float inertia = std::max(0.5f * mass * radius * radius, 1e-4f);
    const float longMass = std::max(std::min(sprungMass_, EffectiveMass(b, contact, forward)), 1e-4f);
    const float sideMass = std::min(sprungMass_, EffectiveMass(b, contact, side));
    const float spinAfterMotor = angularVelocity_ + motorTorque * dt / inertia;
    // A force F changes the slip by F × dt × (1/longMass + radius²/inertia), solved here for zero
    // slip. With 1 m/s slip, 300 kg, radius 0.5 m, inertia 2.5 and dt 0.02 s, that is about 484 N.
    const float needed = (spinAfterMotor * radius - along) / (dt * (1.0f / longMass + radius * radius / inertia));
    const float fx = TyreForce(needed, forwardFriction, load);
    const float fy = TyreForce(-across * sideMass / dt, sidewaysFriction, load);
    // Spin adds the motor torque itself; spinAfterMotor was only a prediction, so the torque isn't
    // counted twice.
    Spin(-fx * radius, dt);

    const glm::vec3 force = up * load + forward * fx + side * fy;
    // Raising the point towards the centre of mass shortens the lever by which tyre forces roll
    // and pitch the body.
    body->AddForceAtPosition(force, contact + up * forceAppPointDistance);
    if (groundBody && !groundBody->isKinematic()) groundBody->AddForceAtPosition(-force, contact);
    hit_ = WheelHit{contact, n, forward, side, load, angularVelocity_ * radius - along, across, ground.collider};
}

}  // namespace engine
