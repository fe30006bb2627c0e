/*
 * Turns a centre and size into a Bullet box shape, rebuilt through ShapeChanged whenever either is
 * set.
 */
#include "platform/physics/BoxCollider.h"

#include <algorithm>

#include "platform/physics/detail/ColliderState.h"

namespace engine {

namespace {
// Bullet keeps its collision margin inside the box; thin boxes need a thinner one.
constexpr float kMaxBoxMargin = 0.04f;
// Keeps a flat or zero-sized axis from producing a degenerate shape.
constexpr float kMinHalfExtent = 1e-4f;
}  // namespace

void BoxCollider::SetCenter(glm::vec3 center) {
    center_ = center;
    ShapeChanged();
}

void BoxCollider::SetSize(glm::vec3 size) {
    size_ = size;
    ShapeChanged();
}

void BoxCollider::BuildShape(detail::ShapeHolder& out, glm::vec3 scale) const {
    const glm::vec3 half = glm::max(glm::abs(size_ * scale) * 0.5f, glm::vec3(kMinHalfExtent));
    auto box = std::make_unique<btBoxShape>(detail::ToBt(half));
    // A half extent of 0.05 gives a margin of 0.01; from 0.2 upwards the cap applies.
    box->setMargin(std::min(kMaxBoxMargin, 0.2f * std::min({half.x, half.y, half.z})));
    out.shape = std::move(box);
}

float BoxCollider::Volume(glm::vec3 scale) const {
    const glm::vec3 s = glm::abs(size_ * scale);
    return s.x * s.y * s.z;
}

}  // namespace engine
