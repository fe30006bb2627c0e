#include "platform/physics/CameraClearance.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"

namespace engine {

glm::vec3 ClearCameraPosition(glm::vec3 pivot, glm::vec3 wanted, const CameraClearanceSettings& settings) {
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    const glm::vec3 way = wanted - pivot;
    float length = glm::length(way);
    // Straight above the pivot when the wanted spot is the pivot itself.
    const glm::vec3 direction = length > 1e-4f ? way / length : up;
    if (length < settings.keepOut) {
        length = settings.keepOut;
        wanted = pivot + direction * length;
    }
    const float nearest = std::max(settings.minDistance, settings.keepOut);
    if (length <= nearest || length <= 1e-4f) return wanted;
    PhysicsWorld& world = Engine::Instance().activeScene().GetSystem<PhysicsWorld>();
    const auto blocked = [&](glm::vec3 towards, RaycastHit* hit) {
        return world.SphereCast(pivot, settings.radius, towards, hit, length, settings.layerMask,
                                QueryTriggerInteraction::Ignore, settings.watched, true);
    };
    RaycastHit hit;
    if (!blocked(direction, &hit)) return wanted;
    // A wall nearer than the keep-out: rise over the watched object on the same side rather
    // than stand in the wall; under a roof too low for that, the keep-out wins.
    if (hit.distance < settings.keepOut) {
        for (float lift : {0.35f, 0.7f, 1.0f}) {
            const glm::vec3 turned = glm::mix(direction, up, lift);
            if (glm::length(turned) < 1e-3f) continue;
            const glm::vec3 raised = glm::normalize(turned);
            RaycastHit over;
            if (!blocked(raised, &over)) return pivot + raised * length;
            if (over.distance >= settings.keepOut) return pivot + raised * over.distance;
        }
    }
    return pivot + direction * std::max(hit.distance, nearest);
}

}  // namespace engine
