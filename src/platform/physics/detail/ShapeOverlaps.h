#pragma once
// Whether a sphere overlaps a box, sphere or capsule, solved outright: what Bullet's contact
// test answers for these shapes (a box with its edges rounded by its margin) without building
// a collision algorithm and a manifold for every pair.
#include <btBulletDynamicsCommon.h>

namespace engine::detail {

enum class OverlapOutcome {
    Apart,
    Overlap,
    Unsupported,  // not a box, sphere or capsule
};

// A sphere of `radius` at `centre` (world) against `shape` at `pose`; touching counts.
OverlapOutcome SphereOverlapsShape(const btCollisionShape& shape, const btTransform& pose, const btVector3& centre,
                                   btScalar radius);

}  // namespace engine::detail
