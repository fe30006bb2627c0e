#pragma once
// A six-axis joint between this object's Rigidbody and a connected body (or the world), on
// Bullet's btGeneric6DofSpring2Constraint. Joint axes: x = axis, y = secondaryAxis made
// perpendicular, z = x × y, at `anchor`. Linear coordinates are the owner's anchor relative to
// the connected anchor; angles are the owner's rotation relative to the connected body.
// Motions, limits and drives are public fields read before every step.
#include <memory>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/physics/ConfigurableJointMotion.h"
#include "platform/physics/JointDrive.h"
#include "platform/physics/SoftJointLimit.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;

namespace detail {
struct JointState;
struct WorldState;
}  // namespace detail

class ConfigurableJoint : public Component {
public:
    ConfigurableJoint();
    ~ConfigurableJoint() override;

    Rigidbody* connectedBody() const { return connectedBody_.get(); }
    // Null joins the owner to the world. Takes effect at the next step, from the poses then.
    void SetConnectedBody(Rigidbody* body);

    glm::vec3 anchor() const { return anchor_; }  // in the owner's local space (m)
    void SetAnchor(glm::vec3 local);
    glm::vec3 axis() const { return axis_; }
    glm::vec3 secondaryAxis() const { return secondaryAxis_; }
    // Setting an axis re-bases the joint: the bodies' current relative rotation becomes its rest,
    // so a body turned by game code (a steered wheel) is not pulled back.
    void SetAxis(glm::vec3 local);
    void SetSecondaryAxis(glm::vec3 local);
    // The anchor's place on the connected body, in its local space (world space without one).
    glm::vec3 connectedAnchor() const { return connectedAnchor_; }
    void SetConnectedAnchor(glm::vec3 local);
    // Work out connectedAnchor from the poses when the joint is made or the anchor is set.
    bool autoConfigureConnectedAnchor = true;

private:
    // Every step reads the joint's state, motions, drive mode and drives: they come first, in
    // as few cache lines as they fit.
    std::unique_ptr<detail::JointState> state_;

public:
    ConfigurableJointMotion xMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion yMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion zMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion angularXMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion angularYMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion angularZMotion = ConfigurableJointMotion::Free;
    RotationDriveMode rotationDriveMode = RotationDriveMode::XYAndZ;
    // The linear drives pull towards targetPosition; the angular ones act per axis only in
    // XYAndZ mode, towards targetRotation.
    JointDrive xDrive;
    JointDrive yDrive;
    JointDrive zDrive;
    JointDrive angularXDrive;
    JointDrive angularYZDrive;
    // Target of the angular drives in joint space: the owner turns to its rest rotation times
    // the inverse of this (identity holds the rest).
    glm::quat targetRotation{1.0f, 0.0f, 0.0f, 0.0f};
    // All three linear, or all three angular, motions at once.
    void SetLinearMotions(ConfigurableJointMotion motion) { xMotion = yMotion = zMotion = motion; }
    void SetAngularMotions(ConfigurableJointMotion motion) { angularXMotion = angularYMotion = angularZMotion = motion; }

    SoftJointLimit linearLimit;               // ± this distance on every limited linear axis (m)
    SoftJointLimitSpring linearLimitSpring;   // beyond the limit, a spring instead of a stop
    SoftJointLimit lowAngularXLimit;          // degrees
    SoftJointLimit highAngularXLimit;         // degrees
    SoftJointLimit angularYLimit;             // ± degrees
    SoftJointLimit angularZLimit;             // ± degrees
    SoftJointLimitSpring angularXLimitSpring;
    SoftJointLimitSpring angularYZLimitSpring;

    glm::vec3 targetPosition{0.0f};  // where the linear drives pull the owner's anchor, joint axes (m)
    glm::vec3 targetAngularVelocity{0.0f};  // joint axes (rad/s); used by the slerp drive
    // A torque each step towards targetRotation, capped at maximumForce (N·m).
    JointDrive slerpDrive;

    bool enableCollision = false;  // whether the two bodies collide; read when the joint is made

    // Kept for game code; Bullet has nothing to map them to (see README).
    bool configuredInWorldSpace = false;
    bool swapBodies = false;
    bool enablePreprocessing = true;
    JointProjectionMode projectionMode = JointProjectionMode::None;
    float projectionDistance = 0.1f;
    float projectionAngle = 180.0f;

    void OnEnable() override;
    void OnDisable() override;

    // --- used by the physics world ---
    PhysicsWorld* world() const { return world_; }
    void BindWorld(PhysicsWorld* world) { world_ = world; }
    bool Involves(const Rigidbody& body) const;
    // Makes the Bullet constraint once both bodies are in the world.
    void Attach(detail::WorldState& world);
    void Detach(detail::WorldState& world);
    void PreStep(detail::WorldState& world, float dt);

private:
    void ApplySlerpDrive(float dt);

    Ref<Rigidbody> connectedBody_;
    glm::vec3 anchor_{0.0f};
    glm::vec3 axis_{1.0f, 0.0f, 0.0f};
    glm::vec3 secondaryAxis_{0.0f, 1.0f, 0.0f};
    glm::vec3 connectedAnchor_{0.0f};
    PhysicsWorld* world_ = nullptr;
};

}  // namespace engine
