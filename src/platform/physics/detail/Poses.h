#pragma once
// World poses of objects and colliders as the physics world uses them (no scale).
#include <glm/glm.hpp>

#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/detail/BulletMath.h"

namespace engine::detail {

inline Pose ObjectPose(const Transform& t) { return {t.position(), t.rotation()}; }

inline Pose ColliderPose(const Collider& c) {
    const Transform& t = c.transform();
    return {t.TransformPoint(c.LocalCenter()), t.rotation()};
}

inline glm::vec3 ShapeScale(const Transform& t) { return glm::abs(t.lossyScale()); }

}  // namespace engine::detail
