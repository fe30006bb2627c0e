#pragma once
// Exact sweeps of a sphere against triangles: a ray against the triangle grown by the sphere's
// radius, which is its face moved out along the normal, round edges and round corners. A mesh
// is walked through its own bounding volume tree, so only triangles near the sweep are solved.
#include <btBulletDynamicsCommon.h>

#include "platform/physics/detail/MeshRays.h"
#include "platform/physics/detail/ShapeCasts.h"

namespace engine::detail {

// Sphere of `radius` from `from` along the unit `dir`, up to `maxT`, against the triangle
// (a, b, c), either side. StartsInside when the sphere overlaps the triangle at the start.
CastOutcome CastSphereTriangle(const btVector3& from, const btVector3& dir, const btVector3& a, const btVector3& b,
                               const btVector3& c, btScalar radius, btScalar maxT, ShapeCastHit& out);

// The same against a triangle mesh at `pose`, its triangles grown by the mesh's margin as
// contacts meet them. Triangles the sphere starts in are looked through, as a sweep looks
// through what it starts in; the nearest hit of the others, if any, is the answer.
CastOutcome CastSphereMesh(btBvhTriangleMeshShape& mesh, const btTransform& pose, const btVector3& from,
                           const btVector3& dir, btScalar radius, btScalar maxT, ShapeCastHit& out);

// The same over the leaves of the mesh's tree kept for a column the sweep lies in (MeshRays),
// in the tree's order, in place of walking the tree: the same answer, bit for bit.
CastOutcome CastSphereMeshLeaves(const btBvhTriangleMeshShape& mesh, const MeshColumn& column, const btTransform& pose,
                                 const btVector3& from, const btVector3& dir, btScalar radius, btScalar maxT,
                                 ShapeCastHit& out);

}  // namespace engine::detail
