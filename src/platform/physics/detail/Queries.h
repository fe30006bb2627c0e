#pragma once
// Ray, sweep and overlap queries on a world, filtered per collider (a compound body's children
// can sit on different layers).
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "platform/physics/detail/BulletMath.h"

namespace engine {
class Collider;
class Rigidbody;
class Transform;
}  // namespace engine

namespace engine::detail {

struct WorldState;

struct QueryFilter {
    std::uint32_t layerMask = 0xFFFFFFFFu;
    bool hitTriggers = true;
    const Rigidbody* ignoreBody = nullptr;             // skip this body's colliders and triggers
    const btCollisionObject* ignoreObject = nullptr;   // skip this object (the caster's own)
    const Transform* ignoreRoot = nullptr;             // skip colliders at or under this transform

    bool AcceptsObject(const btCollisionObject* object) const;
    bool Accepts(const Collider& collider) const;
};

struct QueryHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
    Collider* collider = nullptr;
};

// The farthest a cast from origin can meet anything in the world, capped at maxDistance.
float ClipCastLength(WorldState& world, glm::vec3 origin, float maxDistance, float radius);

// Closest accepted hit of a ray; colliders containing the origin and back faces are not hit.
bool RayClosest(WorldState& world, glm::vec3 origin, glm::vec3 unitDirection, float length, const QueryFilter& filter,
                QueryHit& out);
// The same, optionally without the still objects kept near columns of the world: by walking
// the broadphase alone, which the columns must answer exactly as.
bool RayClosestAlong(WorldState& world, glm::vec3 origin, glm::vec3 unitDirection, float length, const QueryFilter& filter,
                     QueryHit& out, bool useColumns);

struct SweepOptions {
    bool skipStartOverlaps = true;  // a collider touched at the very start is not a hit
    bool approachingOnly = false;   // ignore surfaces the shape moves along or away from
};

// Closest accepted hit of a convex shape swept by `unitDirection × length` from `from`.
bool SweepClosest(WorldState& world, const btConvexShape& shape, const Pose& from, glm::vec3 unitDirection, float length,
                  const QueryFilter& filter, const SweepOptions& options, QueryHit& out);
// The same, optionally with every object the sweep may meet left to Bullet, which settling a
// sphere's deep start overlaps without it must answer exactly as.
bool SweepClosestAlong(WorldState& world, const btConvexShape& shape, const Pose& from, glm::vec3 unitDirection,
                       float length, const QueryFilter& filter, const SweepOptions& options, QueryHit& out,
                       bool settleDeepStarts);

// The same for a sphere of `radius` centred on `origin`, with the default options, solved
// exactly against boxes (edges rounded by the margin, as contacts meet them), spheres,
// capsules and triangle meshes (triangles grown by the mesh's margin), where Bullet's sweep
// stops up to millimetres short; meshes in compound bodies are left to Bullet.
bool ExactSphereSweepClosest(WorldState& world, float radius, glm::vec3 origin, glm::vec3 unitDirection, float length,
                             const QueryFilter& filter, QueryHit& out);
// The same, optionally without the still objects kept near columns of the world (as for rays).
bool ExactSphereSweepClosestAlong(WorldState& world, float radius, glm::vec3 origin, glm::vec3 unitDirection,
                                  float length, const QueryFilter& filter, QueryHit& out, bool useColumns);

// Calls onHit for each accepted collider overlapping `probe` (not in the world), with the
// contact normal pointing from that collider towards the probe and the penetration depth.
// onHit returns false to stop.
void Overlaps(WorldState& world, btCollisionObject& probe, const QueryFilter& filter,
              const std::function<bool(Collider&, glm::vec3 normalToProbe, float depth)>& onHit);

// Calls onCollider for each accepted collider a sphere overlaps (touching counts; a collider may
// come more than once) until it returns false. Boxes, spheres and capsules are tested outright.
void SphereOverlaps(WorldState& world, glm::vec3 centre, float radius, const QueryFilter& filter,
                    const std::function<bool(Collider&)>& onCollider);

// An object casts in an area may meet: its broadphase box, as the walks cull by, and its layers.
struct AreaObject {
    btVector3 lo;
    btVector3 hi;
    btCollisionObject* object = nullptr;
    std::uint32_t layers = 0;
};

// The accepted objects whose broadphase boxes meet the box from lo to hi.
void ObjectsMeeting(WorldState& world, glm::vec3 lo, glm::vec3 hi, const QueryFilter& filter,
                    std::vector<AreaObject>& out);

// Whether the cast from origin along `unitDirection` for `length`, grown by `grow`, meets the
// box of any of `objects` on `layers` (as SphereSweepAmong tests them).
bool AnyBoxMeets(std::span<const AreaObject> objects, glm::vec3 origin, glm::vec3 unitDirection, float length,
                 float grow, std::uint32_t layers);

// SweepClosest of a sphere (the default options) among `objects` alone, which must hold every
// accepted object whose broadphase box the sweep, grown by the radius, meets: the same answer,
// bit for bit. `decided` is false (and nothing found) when two objects are hit at the same
// distance and only the order the walk visits them in picks between them.
bool SphereSweepAmong(float radius, glm::vec3 origin, glm::vec3 unitDirection, float length,
                      const QueryFilter& filter, std::span<const AreaObject> objects, QueryHit& out, bool& decided);

// Where SphereSweepAmong's hit can lie, from exact casts of the objects' shapes alone, without
// Bullet's sweep: that stops short of the surface by at most a millimetre, never past it, so its
// hit lies between where a sphere grown by a centimetre and one shrunk by it first touch the
// shapes.
struct SweepBounds {
    bool mayHit = false;   // false: certainly nothing is hit
    bool mustHit = false;  // something certainly is
    float nearest = 0.0f;  // a hit lies at least this far along (m)
    float farthest = 0.0f;  // and, when mustHit, at most this far
};
// False (and nothing known) when some object the sweep may meet has a shape only Bullet casts.
bool BoundSphereSweepAmong(float radius, glm::vec3 origin, glm::vec3 unitDirection, float length,
                           const QueryFilter& filter, std::span<const AreaObject> objects, SweepBounds& out);

}  // namespace engine::detail
