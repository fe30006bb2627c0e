#pragma once
// Casts made together within one box, answered from one look at what lies there: the objects
// whose broadphase boxes meet the box are gathered once, and each cast tries only those, where
// a plain cast walks the whole broadphase. Each cast answers exactly as Physics::SphereCast,
// provided the world does not change meanwhile: an AreaCasts lives only in the call that made it.
#include <cstddef>
#include <cstdint>

#include <glm/glm.hpp>

#include "platform/physics/QueryTriggerInteraction.h"
#include "platform/physics/RaycastHit.h"

namespace engine {

class PhysicsWorld;

namespace detail {
struct AreaObject;
}

class AreaCasts {
public:
    AreaCasts(const AreaCasts&) = delete;
    AreaCasts& operator=(const AreaCasts&) = delete;

    // Physics::SphereCast with the gathering's triggers and ignoreRoot. A cast reaching outside
    // the box, or on layers not gathered, is made as any other.
    bool SphereCast(glm::vec3 origin, float radius, glm::vec3 direction, RaycastHit& hit, float maxDistance,
                    int layerMask) const;

private:
    friend class PhysicsWorld;
    AreaCasts(PhysicsWorld& world, glm::vec3 lo, glm::vec3 hi, int layerMask, QueryTriggerInteraction triggers,
              const Transform* ignoreRoot, const detail::AreaObject* objects, std::size_t count)
        : world_(world), lo_(lo), hi_(hi), layers_(static_cast<std::uint32_t>(layerMask)), triggers_(triggers),
          ignoreRoot_(ignoreRoot), objects_(objects), count_(count) {}

    PhysicsWorld& world_;
    glm::vec3 lo_;
    glm::vec3 hi_;
    std::uint32_t layers_;
    QueryTriggerInteraction triggers_;
    const Transform* ignoreRoot_;
    const detail::AreaObject* objects_;
    std::size_t count_;
};

}  // namespace engine
