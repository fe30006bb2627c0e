#pragma once
// Chase camera: keeps a distance behind and a height above its target, eases its height and
// heading towards the target's, and looks at the target. While the player looks around with
// the pointer it stops following the target's heading.
#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "riding/CameraOrder.h"

namespace TarvelScripts {

class MotoPerfectMouseLook;

class MotoCamera : public engine::Component {
public:
    // -- Settings: tuning and wiring the scene sets --
    engine::Ref<engine::Transform> target;       // What the camera follows; the first bike at start
    bool stuntCamera = false;                    // Follow a point at the bike's box centre instead of its origin
    float distance = 20.0f;                      // Distance behind the target (m); keep below 180
    float height = 5.0f;                         // Height above the target (m)
    float heightDamping = 2.0f;                  // Height easing rate (per second of fixed steps)
    float lookAtHeight = 0.0f;                   // Height of the look-at point above the target (m)
    float rotationSnapTime = 0.3f;               // Heading smoothing time (s)
    glm::vec3 lookAtVector{0.0f};                // Look-at offset; (0, lookAtHeight, 0) after the first frame (m)
    // -- Run-time state --
    float usedDistance = 0.0f;                   // Smoothed distance (m)
    float wantedRotationAngle = 0.0f;            // Target's heading this frame (degrees)
    float wantedHeight = 0.0f;                   // Height the camera eases to (m)
    float currentRotationAngle = 0.0f;           // Camera heading this frame (degrees)
    float currentHeight = 0.0f;                  // Camera height this frame (m)
    glm::vec3 wantedPosition{0.0f};              // Camera position this frame (m)
    float yVelocity = 0.0f;                      // Heading smoothing velocity (degrees/s)
    float zVelocity = 0.0f;                      // Distance smoothing velocity (m/s)
    engine::Ref<MotoPerfectMouseLook> perfectMouseLook;  // The look on this object; taken at start
    engine::Ref<engine::Transform> watched;      // The followed bike, whose own colliders never stop the camera
    // Pulls the camera in short of walls and ramps between it and the look-at point.
    bool keepOutOfGeometry = false;
    // With it, the camera stands no nearer the look-at point than this (m): outside the bike
    // and its rider.
    float keepOut = 0.0f;

    static constexpr float kDistanceSmoothTime = 0.1f;  // Distance smoothing time (s)
    static constexpr const char* kFollowName = "Follow";

    int ExecutionOrder() const override { return CameraOrder::kMotoCamera; }
    void Start() override;
    void LateUpdate() override;

private:
    bool LookingAround() const;
    bool pulledIn_ = false;  // last frame's camera stood short of wantedPosition
};

}  // namespace TarvelScripts
