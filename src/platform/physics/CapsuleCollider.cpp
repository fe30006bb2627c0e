/*
 * Holds a capsule's measurements and turns them into a Bullet shape and a volume. Setters store a
 * value and mark the shape stale; BuildShape and Volume both size the capsule through Scaled, so
 * mass and collision geometry agree.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>

#include "platform/math/Mathf.h"
#include "platform/physics/detail/ColliderState.h"

namespace engine {

void CapsuleCollider::SetCenter(glm::vec3 center) {
    center_ = center;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    height_ = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    // Clamped because Scaled uses it to index the scale vector.
    direction_ = std::clamp(axis, 0, 2);
    ShapeChanged();
}

void CapsuleCollider::Scaled(glm::vec3 scale, float& radius, float& cylinder) const {
    const float along = scale[direction_];
    const float across = std::max(scale[(direction_ + 1) % 3], scale[(direction_ + 2) % 3]);
    radius = std::max(std::abs(radius_) * across, 1e-4f);
    // Bullet wants the distance between cap centres: height 2 and radius 0.5 at scale 1 give 1. A
    // height below two radii gives 0, which leaves a sphere.
    cylinder = std::max(std::abs(height_) * along - 2.0f * radius, 0.0f);
}

void CapsuleCollider::BuildShape(detail::ShapeHolder& out, glm::vec3 scale) const {
    float r = 0.0f;
    float cylinder = 0.0f;
    Scaled(scale, r, cylinder);
    switch (direction_) {
        case 0: out.shape = std::make_unique<btCapsuleShapeX>(r, cylinder); break;
        case 2: out.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder); break;
        default: out.shape = std::make_unique<btCapsuleShape>(r, cylinder); break;
    }
}

float CapsuleCollider::Volume(glm::vec3 scale) const {
    float r = 0.0f;
    float cylinder = 0.0f;
    Scaled(scale, r, cylinder);
    return Mathf::PI * r * r * (cylinder + 4.0f / 3.0f * r);
}

}  // namespace engine
