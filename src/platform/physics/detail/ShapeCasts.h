#pragma once
// Exact casts of a ray, or of a sphere (a ray against the shape grown by the sphere's radius),
// against boxes, spheres and capsules. Bullet's general convex cast iterates GJK to about a
// millimetre; these solve the surface outright, and cost a fraction of it.
#include <algorithm>

#include <btBulletDynamicsCommon.h>

namespace engine::detail {

// Four floats worked on together; the box test keeps its last lane 0.
typedef float CastLanes __attribute__((vector_size(16)));

struct CastRay {
    CastRay(const btVector3& from, const btVector3& unitDirection, btScalar length);
    btVector3 from;
    btVector3 direction;  // unit
    btVector3 inverse;    // 1 / direction per axis, huge where the direction is 0
    btScalar length;
    CastLanes fromLanes;     // from and inverse in three lanes
    CastLanes inverseLanes;
};

// The three floats at `v` in three lanes, the fourth 0 (the 16 bytes from `v` must be readable).
inline CastLanes LanesOf(const float* v) {
    CastLanes lanes;
    __builtin_memcpy(&lanes, v, sizeof lanes);
    typedef int Mask __attribute__((vector_size(16)));
    const Mask keep = {-1, -1, -1, 0};
    return reinterpret_cast<CastLanes>(reinterpret_cast<Mask>(lanes) & keep);
}

// Whether the ray meets an axis-aligned box grown by `grow` on every side within [0, maxT],
// and where it enters (0 when it starts inside). Inline, the three axes in lanes at once, with
// the same operations per axis as one axis at a time: a broadphase walk calls it per node.
// `Vec` is a btVector3 or three floats followed by at least one more.
template <class Vec>
inline bool RayMeetsAabb(const CastRay& ray, const Vec& lo, const Vec& hi, btScalar grow, btScalar maxT,
                         btScalar& tEnter) {
    const CastLanes g = {grow, grow, grow, grow};
    const CastLanes a = (LanesOf(&lo[0]) - g - ray.fromLanes) * ray.inverseLanes;
    const CastLanes b = (LanesOf(&hi[0]) + g - ray.fromLanes) * ray.inverseLanes;
    // std::min(a, b) and std::max(a, b), lane by lane.
    const CastLanes near = b < a ? b : a;
    const CastLanes far = a < b ? b : a;
    btScalar enter = std::max(btScalar(0), near[0]);
    btScalar exit = std::min(maxT, far[0]);
    enter = std::max(enter, near[1]);
    exit = std::min(exit, far[1]);
    enter = std::max(enter, near[2]);
    exit = std::min(exit, far[2]);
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

// CastAgainstShape's outcome (Hit: the sphere meets the shape within maxT) without where it
// meets; for a box, from the least distance to it along the path, far cheaper than the cast.
CastOutcome MeetsShape(const btCollisionShape& shape, const btTransform& pose, const btVector3& from,
                       const btVector3& unitDirection, btScalar radius, btScalar maxT);

// Where a sphere of `radius` swept along the ray first touches `shape`: CastAgainstShape's outcome
// and distance, found for a box from the least distance to it along the path, a fraction of the
// cast's cost, to within rounding of its answer but not bit for bit.
CastOutcome FirstTouch(const btCollisionShape& shape, const btTransform& pose, const btVector3& from,
                       const btVector3& unitDirection, btScalar radius, btScalar maxT, btScalar& t);

// The first point of the segment from `from` along the unit `dir` for maxT within `radius` of
// the axis-aligned box of half extents `half` centred on the origin, which `from` is farther from.
bool FirstNearBox(const btVector3& from, const btVector3& dir, const btVector3& half, btScalar radius, btScalar maxT,
                  btScalar& t);

// Whether the segment from `from` along the unit `dir` for maxT comes within `radius` of the
// axis-aligned box of half extents `half` centred on the origin.
bool SegmentNearBox(const btVector3& from, const btVector3& dir, const btVector3& half, btScalar radius, btScalar maxT);

// The same in the shape's own frame, for the shapes themselves.
CastOutcome CastBox(const btVector3& from, const btVector3& dir, const btVector3& half, btScalar radius, btScalar maxT,
                    ShapeCastHit& out);
CastOutcome CastSphere(const btVector3& from, const btVector3& dir, btScalar radius, btScalar maxT, ShapeCastHit& out);
CastOutcome CastCapsule(const btVector3& from, const btVector3& dir, int axis, btScalar halfHeight, btScalar radius,
                        btScalar maxT, ShapeCastHit& out);

}  // namespace engine::detail
