#pragma once
// An upright capsule moved by game code with Move: it sweeps through the world, slides along
// what it meets, walks up steps and slopes within its limits and keeps skinWidth away from
// other colliders. It is a collider itself: triggers see it, rays hit it, bodies bump into it.
// Setting its transform teleports it.
#include <glm/glm.hpp>

#include "platform/physics/Collider.h"
#include "platform/physics/CollisionFlags.h"

namespace engine {

class CharacterController : public Collider {
public:
    float height = 2.0f;             // Capsule length, caps included (m)
    float radius = 0.5f;             // (m)
    glm::vec3 center{0.0f};          // Capsule centre in the object's local space (m)
    float stepOffset = 0.3f;         // Tallest step it walks up (m)
    float slopeLimit = 45.0f;        // Steepest slope it walks up (degrees)
    float skinWidth = 0.08f;         // Gap kept to other colliders (m)
    float minMoveDistance = 0.001f;  // Shorter moves do nothing (m)

    // Moves by `motion` (m) as far as the world allows and reports what it touched.
    CollisionFlags Move(glm::vec3 motion);
    // Touching walkable ground at the end of the last Move.
    bool isGrounded() const { return HasFlag(flags_, CollisionFlags::Below); }
    // Distance the last Move covered over the frame's delta time (m/s).
    glm::vec3 velocity() const { return velocity_; }
    CollisionFlags collisionFlags() const { return flags_; }

    void BuildShape(detail::ShapeHolder& out, glm::vec3 scale) const override;
    glm::vec3 LocalCenter() const override { return center; }
    float Volume(glm::vec3 scale) const override;
    bool IsCharacter() const override { return true; }

private:
    void Scaled(glm::vec3 scale, float& r, float& cylinder) const;

    CollisionFlags flags_ = CollisionFlags::None;
    glm::vec3 velocity_{0.0f};
    float builtHeight_ = 0.0f;
    float builtRadius_ = 0.0f;
};

}  // namespace engine
