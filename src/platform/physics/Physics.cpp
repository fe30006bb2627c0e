/*
 * Gives game code static access to physics: settings are read and written in one shared settings
 * object, while queries go to the physics world of the scene active at the time of the call. The
 * overlap queries are built on a single callback walk in that world, where the callback's return
 * value says whether to go on. Layer pairs are kept as a symmetric bit matrix whose version grows
 * with each accepted write.
 */
#include "platform/physics/Physics.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/detail/GlobalSettings.h"

namespace engine {

namespace {
// Looked up afresh on each call, so a query made after a scene change reaches the new scene's
// world.
PhysicsWorld& ActiveWorld() { return Engine::Instance().activeScene().GetSystem<PhysicsWorld>(); }
bool ValidLayer(int layer) { return layer >= 0 && layer < 32; }
}  // namespace

glm::vec3 Physics::gravity() { return detail::Settings().gravity; }

void Physics::SetGravity(glm::vec3 g) { detail::Settings().gravity = g; }

bool Physics::queriesHitTriggers() { return detail::Settings().queriesHitTriggers; }

void Physics::SetQueriesHitTriggers(bool hit) { detail::Settings().queriesHitTriggers = hit; }

bool Physics::Raycast(glm::vec3 origin, glm::vec3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers, const Transform* ignoreRoot) {
    return ActiveWorld().Raycast(origin, direction, &hit, maxDistance, layerMask, triggers, ignoreRoot);
}

bool Physics::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers, const Transform* ignoreRoot) {
    // The null hit asks for a yes or no only; no hit details are filled in.
    return ActiveWorld().Raycast(origin, direction, nullptr, maxDistance, layerMask, triggers, ignoreRoot);
}

bool Physics::SphereCast(glm::vec3 origin, float radius, glm::vec3 direction, RaycastHit& hit, float maxDistance,
                         int layerMask, QueryTriggerInteraction triggers, const Transform* ignoreRoot) {
    return ActiveWorld().SphereCast(origin, radius, direction, &hit, maxDistance, layerMask, triggers, ignoreRoot);
}

bool Physics::CheckSphere(glm::vec3 position, float radius, int layerMask, QueryTriggerInteraction triggers,
                          const Transform* ignoreRoot) {
    bool any = false;
    ActiveWorld().OverlapSphere(position, radius, layerMask, triggers, ignoreRoot, [&any](Collider&) {
        any = true;
        // One collider settles the answer, so the walk ends here.
        return false;
    });
    return any;
}

std::vector<Collider*> Physics::OverlapSphere(glm::vec3 position, float radius, int layerMask,
                                              QueryTriggerInteraction triggers, const Transform* ignoreRoot) {
    std::vector<Collider*> found;
    ActiveWorld().OverlapSphere(position, radius, layerMask, triggers, ignoreRoot, [&found](Collider& c) {
        // The walk may report a collider more than once; the linear search keeps the first report
        // and its order.
        if (std::find(found.begin(), found.end(), &c) == found.end()) found.push_back(&c);
        return true;
    });
    return found;
}

int Physics::OverlapSphereNonAlloc(glm::vec3 position, float radius, std::span<Collider*> results, int layerMask,
                                   QueryTriggerInteraction triggers, const Transform* ignoreRoot) {
    std::size_t count = 0;
    // The callback writes before it checks for room, so an empty buffer must not reach it.
    if (results.empty()) return 0;
    ActiveWorld().OverlapSphere(position, radius, layerMask, triggers, ignoreRoot, [&results, &count](Collider& c) {
        // Only the first `count` entries are ours; the rest still hold whatever the caller left
        // there.
        const auto filled = results.first(count);
        if (std::find(filled.begin(), filled.end(), &c) == filled.end()) results[count++] = &c;
        // Stops as soon as the buffer is full: with room for 2, the second distinct collider makes
        // this false, so the next write can't run past the end.
        return count < results.size();
    });
    return static_cast<int>(count);
}

void Physics::SphereCastsWithin(const Bounds& area, int layerMask, QueryTriggerInteraction triggers,
                                const Transform* ignoreRoot, const std::function<void(const AreaCasts&)>& casts) {
    ActiveWorld().CastsWithin(area.min(), area.max(), layerMask, triggers, ignoreRoot, casts);
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (!ValidLayer(layer1) || !ValidLayer(layer2)) return;
    auto& rows = detail::Settings().collides;
    const auto a = static_cast<std::size_t>(layer1);
    const auto b = static_cast<std::size_t>(layer2);
    if (ignore) {
        // Both rows change so that the order of the layers doesn't matter: for 8 and 9, bit 9 of
        // row 8 and bit 8 of row 9 are cleared. With equal layers both lines touch the same bit.
        rows[a] &= ~(1u << b);
        rows[b] &= ~(1u << a);
    } else {
        rows[a] |= 1u << b;
        rows[b] |= 1u << a;
    }
    // Grows even when the bits stay the same, so a holder of an older version can tell the matrix
    // was written.
    ++detail::Settings().version;
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    if (!ValidLayer(layer1) || !ValidLayer(layer2)) return false;
    // A set bit means the pair collides, hence the comparison with 0. Invalid layers count as not
    // ignored.
    return (detail::Settings().collides[static_cast<std::size_t>(layer1)] & (1u << layer2)) == 0;
}

void Physics::SyncTransforms() { ActiveWorld().SyncTransforms(); }

}  // namespace engine
