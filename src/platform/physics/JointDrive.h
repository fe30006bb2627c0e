#pragma once
#include <limits>

namespace engine {

// Spring-damper pulling a joint axis towards its target.
struct JointDrive {
    float positionSpring = 0.0f;  // Stiffness (N/m, or N·m/rad for angular drives)
    float positionDamper = 0.0f;  // Damping (N·s/m, or N·m·s/rad)
    // Cap on the drive's force or torque (N, N·m); honoured by the slerp drive, see README.
    float maximumForce = std::numeric_limits<float>::max();

    bool operator==(const JointDrive&) const = default;
};

}  // namespace engine
