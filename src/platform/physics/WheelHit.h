#pragma once
#include <glm/glm.hpp>

namespace engine {

class Collider;

// Where a wheel touches the ground in the last step. The collider is valid during the step only.
struct WheelHit {
    glm::vec3 point{0.0f};     // Contact point (m)
    glm::vec3 normal{0.0f};    // Ground normal
    glm::vec3 forwardDir{0.0f};   // Tyre forward along the ground
    glm::vec3 sidewaysDir{0.0f};  // Tyre right along the ground
    float force = 0.0f;        // Suspension force (N)
    float forwardSlip = 0.0f;  // Tyre speed minus ground speed along forwardDir (m/s)
    float sidewaysSlip = 0.0f; // Ground speed along sidewaysDir (m/s)
    Collider* collider = nullptr;
};

}  // namespace engine
