/*
 * Turns a centre, radius and object scale into a Bullet sphere and its volume, and reports each
 * setter's change through ShapeChanged.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>

#include "platform/math/Mathf.h"
#include "platform/physics/detail/ColliderState.h"

namespace engine {

void SphereCollider::SetCenter(glm::vec3 center) {
    center_ = center;
    ShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

float SphereCollider::ScaledRadius(glm::vec3 scale) const {
    // Radius 0.5 at scale (1, 2, 3) gives 1.5. The floor keeps a zero radius from making an empty
    // shape.
    return std::max(std::abs(radius_) * std::max({scale.x, scale.y, scale.z}), 1e-4f);
}

void SphereCollider::BuildShape(detail::ShapeHolder& out, glm::vec3 scale) const {
    out.shape = std::make_unique<btSphereShape>(ScaledRadius(scale));
}

float SphereCollider::Volume(glm::vec3 scale) const {
    const float r = ScaledRadius(scale);
    return 4.0f / 3.0f * Mathf::PI * r * r * r;
}

}  // namespace engine
