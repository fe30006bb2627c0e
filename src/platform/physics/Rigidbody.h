#pragma once
// A simulated body. Its shape is every enabled collider at or below its object that has no
// nearer Rigidbody; it never sleeps. After each step its pose is written to the transform;
// moving the transform from game code teleports it (velocities are kept).
#include <memory>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Component.h"
#include "platform/math/Mathf.h"
#include "platform/physics/ForceMode.h"
#include "platform/physics/RigidbodyConstraints.h"

namespace engine {

class PhysicsWorld;

namespace detail {
struct BodyState;
}

class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    float mass() const { return mass_; }  // (kg)
    void SetMass(float kg);
    // Linear drag (1/s): each step the velocity is divided by 1 + drag × dt.
    float drag() const { return drag_; }
    void SetDrag(float drag);
    // Angular drag (1/s), the same way for the angular velocity.
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    // A kinematic body is moved by game code (transform or MovePosition) and pushes dynamic ones.
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool kinematic);
    RigidbodyConstraints constraints() const { return constraints_; }
    void SetConstraints(RigidbodyConstraints constraints);
    // Cap on the angular speed (rad/s); unlimited by default. Bullet still turns a body by at
    // most a quarter turn per step.
    float maxAngularVelocity() const { return maxAngularVelocity_; }
    void SetMaxAngularVelocity(float radiansPerSecond);
    // Kept for game code: Bullet's solver iterations are one setting for the whole world.
    int solverIterations = 10;

    glm::vec3 velocity() const;  // of the centre of mass (m/s)
    void SetVelocity(glm::vec3 v);
    glm::vec3 angularVelocity() const;  // (rad/s)
    void SetAngularVelocity(glm::vec3 w);

    // Centre of mass in the object's local axes, relative to its origin, without scale (m).
    // Computed from the colliders until set; moving it leaves the pose where it is.
    glm::vec3 centerOfMass() const;
    void SetCenterOfMass(glm::vec3 local);
    void ResetCenterOfMass();
    glm::vec3 worldCenterOfMass() const;
    // Principal moments of inertia about the centre of mass, body axes (kg·m²).
    glm::vec3 inertiaTensor() const;

    // Pose of the object origin as the body holds it.
    glm::vec3 position() const;
    glm::quat rotation() const;
    // Move the body (and its transform) at once, keeping its velocities.
    void SetPosition(glm::vec3 p);
    void SetRotation(glm::quat r);
    // Moves there during the next step; a kinematic body gets the velocity to get there.
    void MovePosition(glm::vec3 p);
    void MoveRotation(glm::quat r);

    glm::vec3 GetPointVelocity(glm::vec3 worldPoint) const;
    glm::vec3 GetRelativePointVelocity(glm::vec3 localPoint) const;

    void AddForce(glm::vec3 force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(glm::vec3 localForce, ForceMode mode = ForceMode::Force);
    void AddTorque(glm::vec3 torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(glm::vec3 localTorque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(glm::vec3 force, glm::vec3 worldPosition, ForceMode mode = ForceMode::Force);

    void OnEnable() override;
    void OnDisable() override;

    // --- used by the physics world ---
    detail::BodyState& state() const { return *state_; }
    PhysicsWorld* world() const { return world_; }
    void BindWorld(PhysicsWorld* world) { world_ = world; }
    bool inWorld() const;

private:
    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    float maxAngularVelocity_ = Mathf::Infinity;
    std::unique_ptr<detail::BodyState> state_;
    PhysicsWorld* world_ = nullptr;
};

}  // namespace engine
