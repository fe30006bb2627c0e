/*
 * Moves an upright capsule through the world on request and records what it touched and how fast
 * it went. Move first brings shape and world up to date, lets a CharacterMover find the end
 * position, then writes the result to the transform and the Bullet object. Its flags and velocity
 * last until the next Move.
 */
#include "platform/physics/CharacterController.h"

#include <algorithm>

#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/detail/CharacterMover.h"
#include "platform/physics/detail/ColliderState.h"
#include "platform/physics/detail/GlobalSettings.h"
#include "platform/physics/detail/Poses.h"
#include "platform/physics/detail/TransformStamp.h"
#include "platform/physics/detail/WorldState.h"

namespace engine {

void CharacterController::Scaled(glm::vec3 scale, float& r, float& cylinder) const {
    r = std::max(std::abs(radius) * std::max(scale.x, scale.z), 1e-3f);
    cylinder = std::max(std::abs(height) * scale.y - 2.0f * r, 0.0f);
}

void CharacterController::BuildShape(detail::ShapeHolder& out, glm::vec3 scale) const {
    float r = 0.0f;
    float cylinder = 0.0f;
    Scaled(scale, r, cylinder);
    out.shape = std::make_unique<btCapsuleShape>(r, cylinder);
}

float CharacterController::Volume(glm::vec3 scale) const {
    float r = 0.0f;
    float cylinder = 0.0f;
    Scaled(scale, r, cylinder);
    return Mathf::PI * r * r * (cylinder + 4.0f / 3.0f * r);
}

CollisionFlags CharacterController::Move(glm::vec3 motion) {
    // Cleared first, so each early return below reports a standstill.
    velocity_ = glm::vec3(0.0f);
    PhysicsWorld* w = world();
    if (!w || !isActiveAndEnabled()) return flags_ = CollisionFlags::None;
    // Height and radius are public fields without setters, so a change is noticed only here, by
    // comparison with the values last seen. It must precede SyncTransforms, or the sweep would use
    // the old capsule.
    if (height != builtHeight_ || radius != builtRadius_) {
        builtHeight_ = height;
        builtRadius_ = radius;
        ShapeChanged();
    }
    w->SyncTransforms();
    detail::ColliderState& s = state();
    if (s.placement != detail::Placement::Character || !s.holder.shape) return flags_ = CollisionFlags::None;
    // Such a move also clears the flags, so isGrounded() is false after it.
    if (glm::length(motion) < minMoveDistance) return flags_ = CollisionFlags::None;

    detail::QueryFilter filter;
    filter.layerMask = s.link.collidesWith;
    filter.hitTriggers = false;
    filter.ignoreObject = s.object.get();
    const auto& capsule = static_cast<const btCapsuleShape&>(*s.holder.shape);
    const detail::MoveLimits limits{stepOffset, slopeLimit, std::max(skinWidth, 1e-3f),
                                    capsule.getHalfHeight() + capsule.getRadius()};
    detail::CharacterMover mover(w->state(), capsule, filter, limits);

    const glm::vec3 start = detail::ColliderPose(*this).position;
    CollisionFlags flags = CollisionFlags::None;
    const glm::vec3 end = mover.Move(start, motion, flags);
    flags_ = flags;

    // Only the displacement is carried over, since start and end belong to the collider's pose,
    // which center can offset from the transform.
    transform().SetPosition(transform().position() + (end - start));
    s.object->setWorldTransform(detail::ColliderPose(*this).ToBt());
    w->state().world.updateSingleAabb(s.object.get());
    // Taken after SetPosition, so that it describes the pose just given to Bullet.
    s.stamp = detail::ChainStamp(transform());
    const float dt = Time::deltaTime();
    // Uses the distance covered, not the one asked for: 0.05 m in 0.02 s is 2.5 m/s. A zero delta
    // time gives zero.
    velocity_ = dt > 0.0f ? (end - start) / dt : glm::vec3(0.0f);
    return flags_;
}

}  // namespace engine
