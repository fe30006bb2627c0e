#include "platform/physics/CameraClearance.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"

namespace engine {

glm::vec3 ClearCameraPosition(glm::vec3 pivot, glm::vec3 wanted, const CameraClearanceSettings& settings) {
    const glm::vec3 way = wanted - pivot;
    const float length = glm::length(way);
    if (length <= settings.minDistance || length <= 1e-4f) return wanted;
    const glm::vec3 direction = way / length;
    RaycastHit hit;
    PhysicsWorld& world = Engine::Instance().activeScene().GetSystem<PhysicsWorld>();
    if (!world.SphereCast(pivot, settings.radius, direction, &hit, length, settings.layerMask,
                          QueryTriggerInteraction::Ignore, nullptr, true)) {
        return wanted;
    }
    return pivot + direction * std::max(hit.distance, settings.minDistance);
}

}  // namespace engine
