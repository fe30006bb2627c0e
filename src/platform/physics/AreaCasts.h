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

// Where a sphere cast's hit can lie, worked out without making it (see AreaCasts::SphereCastBounds).
struct CastBounds {
    bool known = false;    // false: nothing is known, make the cast
    bool mayHit = true;    // false: the cast certainly hits nothing
    bool mustHit = false;  // the cast certainly hits something
    float nearest = 0.0f;  // its hit.distance is at least this (m)
    float farthest = 0.0f;  // and, when mustHit, at most this
};

class AreaCasts {
public:
    AreaCasts(const AreaCasts&) = delete;
    AreaCasts& operator=(const AreaCasts&) = delete;

    // Physics::SphereCast with the gathering's triggers and ignoreRoot. A cast reaching outside
    // the box, or on layers not gathered, is made as any other.
    bool SphereCast(glm::vec3 origin, float radius, glm::vec3 direction, RaycastHit& hit, float maxDistance,
                    int layerMask) const;
    // Where SphereCast's hit can lie, from where spheres grown and shrunk by a centimetre first
    // touch the gathered shapes, for a fraction of its cost; not known when the cast would
    // go outside the area or meet a shape only Bullet casts.
    CastBounds SphereCastBounds(glm::vec3 origin, float radius, glm::vec3 direction, float maxDistance,
                                int layerMask) const;

private:
    // Whether the cast from origin along `unit` for `length`, grown by `radius`, lies in the box.
    bool Holds(glm::vec3 origin, float radius, glm::vec3 unit, float length) const;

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
