#pragma once
// Axis-aligned box (world space for colliders, object space for meshes).
#include <glm/glm.hpp>

namespace engine {

struct Bounds {
    glm::vec3 center{0.0f};   // Middle of the box (m)
    glm::vec3 extents{0.0f};  // Half the size along each axis (m)

    static Bounds FromMinMax(glm::vec3 lo, glm::vec3 hi) { return {(lo + hi) * 0.5f, (hi - lo) * 0.5f}; }

    glm::vec3 size() const { return extents * 2.0f; }
    glm::vec3 min() const { return center - extents; }
    glm::vec3 max() const { return center + extents; }
    bool Contains(glm::vec3 p) const {
        const glm::vec3 d = glm::abs(p - center);
        return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
    }
};

}  // namespace engine
