#pragma once
// Scene queries and global settings. Queries act on the active scene's physics world and see
// transforms as of the last step (or the last SyncTransforms call); colliders added since are seen.
#include <functional>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "platform/math/Bounds.h"
#include "platform/math/Mathf.h"
#include "platform/physics/AreaCasts.h"
#include "platform/physics/QueryTriggerInteraction.h"
#include "platform/physics/RaycastHit.h"

namespace engine {

class Collider;
class Transform;

class Physics {
public:
    static constexpr int IgnoreRaycastLayer = 1 << 2;
    static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
    static constexpr int AllLayers = ~0;

    static glm::vec3 gravity();  // (m/s²), (0, -9.81, 0) at start
    static void SetGravity(glm::vec3 g);
    // Whether queries with QueryTriggerInteraction::UseGlobal report triggers (true at start).
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);

    // Every query can leave out one object's own colliders: those at or under `ignoreRoot`, so
    // a vehicle's sensors and casts, which start on or beside it, do not see the vehicle itself.

    // Closest hit along the ray within maxDistance (m). A collider that contains the origin is
    // not hit; a maxDistance of 0 or less, or a zero direction, hits nothing.
    static bool Raycast(glm::vec3 origin, glm::vec3 direction, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal,
                        const Transform* ignoreRoot = nullptr);
    static bool Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance = Mathf::Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal,
                        const Transform* ignoreRoot = nullptr);
    // Sweeps a sphere of `radius` from origin; hit.distance is how far its centre travelled.
    // Colliders the sphere overlaps at the start are not reported.
    static bool SphereCast(glm::vec3 origin, float radius, glm::vec3 direction, RaycastHit& hit,
                           float maxDistance = Mathf::Infinity, int layerMask = DefaultRaycastLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal,
                           const Transform* ignoreRoot = nullptr);
    // Whether any collider overlaps the sphere.
    static bool CheckSphere(glm::vec3 position, float radius, int layerMask = DefaultRaycastLayers,
                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal,
                            const Transform* ignoreRoot = nullptr);
    // Every collider overlapping the sphere, each once. The pointers are valid until the end of the frame.
    static std::vector<Collider*> OverlapSphere(glm::vec3 position, float radius, int layerMask = AllLayers,
                                                QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal,
                                                const Transform* ignoreRoot = nullptr);
    // The same into `results` without allocating: returns how many were written, at most its size
    // (a full buffer may have left some out).
    static int OverlapSphereNonAlloc(glm::vec3 position, float radius, std::span<Collider*> results,
                                     int layerMask = AllLayers,
                                     QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal,
                                     const Transform* ignoreRoot = nullptr);

    // Sphere casts made together within `area`, on layerMask or part of it, answered from one
    // look at what lies there (see AreaCasts): `casts` gets them, and must not change the world.
    static void SphereCastsWithin(const Bounds& area, int layerMask, QueryTriggerInteraction triggers,
                                  const Transform* ignoreRoot, const std::function<void(const AreaCasts&)>& casts);

    // Layer collision matrix, shared by all scenes; every pair collides at start.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);

    // Pushes transforms moved by game code into the active scene's world now, not at the next step.
    static void SyncTransforms();
};

}  // namespace engine
