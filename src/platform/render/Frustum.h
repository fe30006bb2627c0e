#pragma once
// The six planes of a view volume, for skipping objects that cannot be seen.
#include <array>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

struct Frustum {
    // left, right, bottom, top, near, far; xyz points inwards, normalised.
    std::array<glm::vec4, 6> planes{};

    // From a view-projection matrix with OpenGL's -1..1 depth range.
    static Frustum FromMatrix(const glm::mat4& viewProjection);
    // True when any part of the sphere may be inside. `ignoreNear` keeps objects between
    // the light and a shadow volume (they still cast into it).
    bool IntersectsSphere(glm::vec3 center, float radius, bool ignoreNear = false) const;
};

}  // namespace engine
