/*
 * Reduces each shape to a core and a rounding radius: a box shrunk by its margin, a capsule's
 * inner segment or a sphere's centre. The sphere overlaps when the core's point nearest its centre
 * lies within both radii added. Comparing squares avoids a square root.
 */
#include "platform/physics/detail/ShapeOverlaps.h"

namespace engine::detail {

OverlapOutcome SphereOverlapsShape(const btCollisionShape& shape, const btTransform& pose, const btVector3& centre,
                                   btScalar radius) {
    auto result = [](bool overlap) { return overlap ? OverlapOutcome::Overlap : OverlapOutcome::Apart; };
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            const auto& box = static_cast<const btBoxShape&>(shape);
            const btScalar round = box.getMargin();
            // The margin comes off here and returns in the reach, so flat faces stay put and only
            // edges and corners round: half extent 0.5, margin 0.04 and radius 0.3 touch at 0.46 +
            // 0.34 = 0.8.
            const btVector3 half = box.getHalfExtentsWithMargin() - btVector3(round, round, round);
            const btVector3 local = pose.invXform(centre);
            btVector3 nearest = local;
            // A centre inside the core clamps to itself, giving distance 0.
            for (int axis = 0; axis < 3; ++axis) nearest[axis] = btClamped(local[axis], -half[axis], half[axis]);
            const btScalar reach = radius + round;
            return result((local - nearest).length2() <= reach * reach);
        }
        case SPHERE_SHAPE_PROXYTYPE: {
            const btScalar reach = radius + static_cast<const btSphereShape&>(shape).getRadius();
            return result((centre - pose.getOrigin()).length2() <= reach * reach);
        }
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& capsule = static_cast<const btCapsuleShape&>(shape);
            const btVector3 local = pose.invXform(centre);
            const int axis = capsule.getUpAxis();
            btVector3 nearest(0, 0, 0);
            // The half height leaves out the round caps, which the capsule's radius adds below.
            nearest[axis] = btClamped(local[axis], -capsule.getHalfHeight(), capsule.getHalfHeight());
            const btScalar reach = radius + capsule.getRadius();
            return result((local - nearest).length2() <= reach * reach);
        }
        default:
            return OverlapOutcome::Unsupported;
    }
}

}  // namespace engine::detail
