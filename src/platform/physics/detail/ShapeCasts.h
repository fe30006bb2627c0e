#pragma once
// Exact casts of a ray, or of a sphere (a ray against the shape grown by the sphere's radius),
// against boxes, spheres and capsules. Bullet's general convex cast iterates GJK to about a
// millimetre; these solve the surface outright, and cost a fraction of it.
#include <algorithm>

#include <btBulletDynamicsCommon.h>

namespace engine::detail {

struct CastRay {
    CastRay(const btVector3& from, const btVector3& unitDirection, btScalar length);
    btVector3 from;
    btVector3 direction;  // unit
    btVector3 inverse;    // 1 / direction per axis, huge where the direction is 0
    btScalar length;
};

// Whether the ray meets an axis-aligned box grown by `grow` on every side within [0, maxT],
// and where it enters (0 when it starts inside). Inline and written out per axis: a broadphase
// walk calls it per node. `Vec` is a btVector3 or three floats.
template <class Vec>
inline bool RayMeetsAabb(const CastRay& ray, const Vec& lo, const Vec& hi, btScalar grow, btScalar maxT,
                         btScalar& tEnter) {
    const btScalar a0 = (lo[0] - grow - ray.from[0]) * ray.inverse[0];
    const btScalar b0 = (hi[0] + grow - ray.from[0]) * ray.inverse[0];
    const btScalar a1 = (lo[1] - grow - ray.from[1]) * ray.inverse[1];
    const btScalar b1 = (hi[1] + grow - ray.from[1]) * ray.inverse[1];
    const btScalar a2 = (lo[2] - grow - ray.from[2]) * ray.inverse[2];
    const btScalar b2 = (hi[2] + grow - ray.from[2]) * ray.inverse[2];
    btScalar enter = std::max(btScalar(0), std::min(a0, b0));
    btScalar exit = std::min(maxT, std::max(a0, b0));
    enter = std::max(enter, std::min(a1, b1));
    exit = std::min(exit, std::max(a1, b1));
    enter = std::max(enter, std::min(a2, b2));
    exit = std::min(exit, std::max(a2, b2));
    tEnter = enter;
    return enter <= exit;
}

struct ShapeCastHit {
    btScalar t = 0;        // distance along the ray (m)
    btVector3 normal;      // outward surface normal at the hit, world space, unit
};

enum class CastOutcome {
    Miss,
    Hit,
    StartsInside,  // the ray starts in the (grown) shape: never a hit
    Unsupported,   // not a box, sphere or capsule
};

// Cast of a sphere of `radius` (0: a ray) against `shape` at `pose`, up to `maxT`.
CastOutcome CastAgainstShape(const btCollisionShape& shape, const btTransform& pose, const btVector3& from,
                             const btVector3& unitDirection, btScalar radius, btScalar maxT, ShapeCastHit& out);

// The same in the shape's own frame, for the shapes themselves.
CastOutcome CastBox(const btVector3& from, const btVector3& dir, const btVector3& half, btScalar radius, btScalar maxT,
                    ShapeCastHit& out);
CastOutcome CastSphere(const btVector3& from, const btVector3& dir, btScalar radius, btScalar maxT, ShapeCastHit& out);
CastOutcome CastCapsule(const btVector3& from, const btVector3& dir, int axis, btScalar halfHeight, btScalar radius,
                        btScalar maxT, ShapeCastHit& out);

}  // namespace engine::detail
