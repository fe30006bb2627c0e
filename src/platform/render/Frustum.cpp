/*
 * Extracts six clip planes from a matrix by adding and subtracting its rows, then tests spheres by
 * signed distance to each plane.
 */
#include "platform/render/Frustum.h"

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

namespace engine {

Frustum Frustum::FromMatrix(const glm::mat4& viewProjection) {
    // Rows of the matrix (glm stores columns).
    glm::mat4 m = glm::transpose(viewProjection);
    Frustum f;
    f.planes = {m[3] + m[0], m[3] - m[0], m[3] + m[1], m[3] - m[1], m[3] + m[2], m[3] - m[2]};
    for (auto& p : f.planes) {
        float len = glm::length(glm::vec3(p));
        // Dividing w along with xyz turns the plane test into a true distance, comparable with a
        // radius.
        if (len > 0.0f) p /= len;
    }
    return f;
}

bool Frustum::IntersectsSphere(glm::vec3 center, float radius, bool ignoreNear) const {
    for (int i = 0; i < 6; ++i) {
        // Index 4 is the near plane.
        if (ignoreNear && i == 4) continue;
        const glm::vec4& p = planes[static_cast<std::size_t>(i)];
        if (glm::dot(glm::vec3(p), center) + p.w < -radius) return false;
    }
    return true;
}

}  // namespace engine
