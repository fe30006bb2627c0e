#include "platform/render/ShadowFit.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

glm::mat4 FitShadow(const ShadowFitInput& in) {
    float radius = std::max(in.distance, 1.0f) * 0.5f;
    glm::vec3 dir = glm::length(in.lightDirection) > 1e-6f ? glm::normalize(in.lightDirection) : glm::vec3(0, -1, 0);
    glm::vec3 center = in.cameraPosition + in.cameraForward * radius;
    // Any up vector not parallel to the light will do.
    glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    glm::mat4 view = glm::lookAtLH(glm::vec3(0.0f), dir, up);

    // Snap the centre, in light space, to the texel grid.
    float texel = 2.0f * radius / static_cast<float>(std::max(in.mapSize, 1));
    glm::vec3 lc = glm::vec3(view * glm::vec4(center, 1.0f));
    lc.x = std::floor(lc.x / texel) * texel;
    lc.y = std::floor(lc.y / texel) * texel;

    float nearPlane = lc.z - radius - in.casterReach;
    float farPlane = lc.z + radius;
    glm::mat4 projection = glm::orthoLH_NO(lc.x - radius, lc.x + radius, lc.y - radius, lc.y + radius, nearPlane, farPlane);
    return projection * view;
}

}  // namespace engine
