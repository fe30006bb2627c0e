#pragma once
// One point of a contact, seen from the body that receives the callback.
#include <glm/glm.hpp>

namespace engine {

class Collider;

struct ContactPoint {
    glm::vec3 point{0.0f};    // World position (m)
    glm::vec3 normal{0.0f};   // Unit normal from the other collider towards this one
    float separation = 0.0f;  // Gap between the shapes, negative while they overlap (m)
    glm::vec3 impulse{0.0f};  // Impulse this point applied to this body over the step (N·s)
    // Valid during the callback only.
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

}  // namespace engine
