#pragma once
// Result of a ray or sphere cast. Safe to keep: the handles read null once their target is gone.
#include <glm/glm.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace engine {

class Collider;
class Rigidbody;

struct RaycastHit {
    glm::vec3 point{0.0f};   // World position of the hit (m)
    glm::vec3 normal{0.0f};  // Surface normal at the hit, unit length
    float distance = 0.0f;   // From the cast origin along the direction (m)
    Ref<Collider> collider;
    Ref<Rigidbody> rigidbody;     // The collider's body, if any
    Ref<Transform> transform;     // The body's transform, else the collider's
    Ref<GameObject> gameObject;   // The collider's object
};

}  // namespace engine
