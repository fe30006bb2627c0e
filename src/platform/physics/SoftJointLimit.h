#pragma once

namespace engine {

// Range of a limited joint axis.
struct SoftJointLimit {
    float limit = 0.0f;       // Distance (m) for linear axes, angle (degrees) for angular ones
    float bounciness = 0.0f;  // Restitution when the limit is hit, 0..1
    float contactDistance = 0.0f;  // Kept for game code; Bullet needs none

    bool operator==(const SoftJointLimit&) const = default;
};

// Makes a limit soft: beyond it the axis is pulled back by a spring instead of stopped.
struct SoftJointLimitSpring {
    float spring = 0.0f;  // Stiffness (N/m or N·m/rad); 0 keeps the limit hard
    float damper = 0.0f;  // Damping (N·s/m or N·m·s/rad)

    bool operator==(const SoftJointLimitSpring&) const = default;
};

}  // namespace engine
