#pragma once
// A ray-cast wheel for four-wheel vehicles. It sits on an object below the vehicle's Rigidbody;
// each step, before the simulation, it casts down along its object's -y from `center`
// (the wheel centre at full compression), pushes the body up with its suspension and applies
// tyre forces at the contact. Settings and inputs are plain fields, read every step.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Component.h"
#include "platform/physics/JointSpring.h"
#include "platform/physics/WheelFrictionCurve.h"
#include "platform/physics/WheelHit.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;

namespace detail {
struct WorldState;
}

class WheelCollider : public Component {
public:
    float radius = 0.5f;               // Radius of the wheel (m)
    float suspensionDistance = 0.3f;   // Travel from full compression to full extension (m)
    JointSpring suspensionSpring;
    WheelFrictionCurve forwardFriction;
    WheelFrictionCurve sidewaysFriction{0.2f, 1.0f, 0.5f, 0.75f, 1.0f};
    float mass = 20.0f;                // Mass of the wheel, for its spin (kg)
    float wheelDampingRate = 0.25f;    // Drag on the wheel's spin (N·m·s/rad)
    glm::vec3 center{0.0f};            // Wheel centre at full compression, object-local (m)
    float forceAppPointDistance = 0.0f;  // Height above the contact where forces act (m)

    float motorTorque = 0.0f;  // Drive torque; negative drives backwards (N·m)
    float brakeTorque = 0.0f;  // Braking torque, never negative (N·m)
    float steerAngle = 0.0f;   // About the object's up axis; positive turns right (degrees)

    bool isGrounded() const { return grounded_; }
    float rpm() const;  // wheel spin (revolutions per minute)
    // Where the wheel is drawn: centre on the suspension, turned by steering and spin.
    void GetWorldPose(glm::vec3& position, glm::quat& rotation) const;
    bool GetGroundHit(WheelHit& hit) const;
    // Share of the body's mass this wheel carries at rest (kg).
    float sprungMass() const { return sprungMass_; }
    Rigidbody* attachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;
    ~WheelCollider() override;

    // --- used by the physics world ---
    PhysicsWorld* world() const { return world_; }
    void BindWorld(PhysicsWorld* world) { world_ = world; }
    void PreStep(detail::WorldState& world, float dt);

private:
    void Spin(float groundTorque, float dt);

    PhysicsWorld* world_ = nullptr;
    bool grounded_ = false;
    float travel_ = 0.0f;        // Wheel centre below `center` (m)
    float compression_ = 0.0f;   // From full extension (m), last step
    float angularVelocity_ = 0.0f;  // Spin (rad/s), positive rolling forward
    float spinAngle_ = 0.0f;     // (rad)
    float sprungMass_ = 0.0f;
    WheelHit hit_;
};

}  // namespace engine
