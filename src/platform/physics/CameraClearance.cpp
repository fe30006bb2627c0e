#include "platform/physics/CameraClearance.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"

namespace engine {

glm::vec3 ClearCameraPosition(glm::vec3 pivot, glm::vec3 wanted, const CameraClearanceSettings& settings) {
    const glm::vec3 way = wanted - pivot;
    float length = glm::length(way);
    // Straight above the pivot when the wanted spot is the pivot itself.
    const glm::vec3 direction = length > 1e-4f ? way / length : glm::vec3(0.0f, 1.0f, 0.0f);
    if (length < settings.keepOut) {
        length = settings.keepOut;
        wanted = pivot + direction * length;
    }
    const float nearest = std::max(settings.minDistance, settings.keepOut);
    if (length <= nearest || length <= 1e-4f) return wanted;
    RaycastHit hit;
    PhysicsWorld& world = Engine::Instance().activeScene().GetSystem<PhysicsWorld>();
    if (!world.SphereCast(pivot, settings.radius, direction, &hit, length, settings.layerMask,
                          QueryTriggerInteraction::Ignore, settings.watched, true)) {
        return wanted;
    }
    return pivot + direction * std::max(hit.distance, nearest);
}

}  // namespace engine
