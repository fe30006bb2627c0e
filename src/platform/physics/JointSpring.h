#pragma once

namespace engine {

// Suspension spring of a wheel collider.
struct JointSpring {
    float spring = 35000.0f;      // Stiffness (N/m)
    float damper = 4500.0f;       // Damping (N·s/m)
    float targetPosition = 0.5f;  // Rest point along the travel: 0 fully extended, 1 fully compressed
};

}  // namespace engine
