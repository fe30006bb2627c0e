#pragma once
// What OnCollisionEnter/Stay/Exit receive. The pointers are valid during the callback only;
// keep a Ref<> to anything needed later.
#include <vector>

#include <glm/glm.hpp>

#include "platform/physics/ContactPoint.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct Collision {
    Collider* collider = nullptr;      // The other collider
    Rigidbody* rigidbody = nullptr;    // Its body, or null for a static collider
    GameObject* gameObject = nullptr;  // The other body's object, else the other collider's object
    Transform* transform = nullptr;    // Transform of gameObject
    std::vector<ContactPoint> contacts;  // Empty on exit
    glm::vec3 impulse{0.0f};           // Total impulse applied to this body over the step, world axes (N·s)
    glm::vec3 relativeVelocity{0.0f};  // Other body's velocity minus this body's, before the step (m/s)

    int contactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint& GetContact(int index) const { return contacts.at(static_cast<std::size_t>(index)); }
};

}  // namespace engine
