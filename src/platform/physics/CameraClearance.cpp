#include "platform/physics/CameraClearance.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "platform/physics/RaycastHit.h"

namespace engine {

glm::vec3 ClearCameraPosition(glm::vec3 pivot, glm::vec3 wanted, const CameraClearanceSettings& settings) {
    const glm::vec3 way = wanted - pivot;
    const float length = glm::length(way);
    if (length <= settings.minDistance || length <= 1e-4f) return wanted;
    const glm::vec3 direction = way / length;
    RaycastHit hit;
    if (!Physics::SphereCast(pivot, settings.radius, direction, hit, length, settings.layerMask,
                             QueryTriggerInteraction::Ignore)) {
        return wanted;
    }
    return pivot + direction * std::max(hit.distance, settings.minDistance);
}

}  // namespace engine
