/*
 * Answers rays against a Bullet triangle mesh from tree leaves gathered beforehand for a region of
 * the world. ServesMesh comes first, because the other two functions use the mesh's tree without
 * checking for it. CollectMeshLeaves then fills a MeshColumn with the leaves and a grid of world
 * x-z cells, and RayTestMeshLeaves narrows a ray to a few cells, or to the whole list, before
 * handing triangles to Bullet's own test. The cells are laid out from the object's pose at that
 * time, so a column serves only while the pose and the mesh stay unchanged.
 */
#include "platform/physics/detail/MeshRays.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "platform/physics/detail/MeshTriangles.h"

namespace engine::detail {

namespace {

// Rounding in placing leaves and rays in cells is kept well inside this.
constexpr btScalar kCellSlack = 0.05f;

// Bullet's accessors are not const; nothing here changes the mesh.
btBvhTriangleMeshShape& MeshOf(const btCollisionObject& object) {
    // The cast is unchecked: the shape must already be known to be a btBvhTriangleMeshShape, which
    // ServesMesh settles by shape type before it calls this.
    return *static_cast<btBvhTriangleMeshShape*>(const_cast<btCollisionShape*>(object.getCollisionShape()));
}

// Reports a triangle's hit to the ray's callback as Bullet's own mesh ray test does.
struct ReportingTriangleRay : btTriangleRaycastCallback {
    // The query's flags go to the base class, so back-face filtering follows the caller's choice.
    // Callback and object are held by reference and must outlive this.
    ReportingTriangleRay(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& callback,
                         const btCollisionObject& object, const btTransform& pose)
        : btTriangleRaycastCallback(from, to, callback.m_flags), result(callback), hitObject(object), objectPose(pose) {}
    btScalar reportHit(const btVector3& hitNormalLocal, btScalar hitFraction, int partId, int triangleIndex) override {
        btCollisionWorld::LocalShapeInfo shapeInfo;
        shapeInfo.m_shapePart = partId;
        shapeInfo.m_triangleIndex = triangleIndex;
        // A normal is a direction, so only the rotation applies. The `true` passed below tells the
        // callback that it is already in world space.
        const btVector3 hitNormalWorld = objectPose.getBasis() * hitNormalLocal;
        btCollisionWorld::LocalRayResult rayResult(&hitObject, &shapeInfo, hitNormalWorld, hitFraction);
        // The base class takes the returned fraction as its new limit, so triangles farther away
        // than an accepted hit are dropped.
        return result.addSingleResult(rayResult, true);
    }
    btCollisionWorld::RayResultCallback& result;
    const btCollisionObject& hitObject;
    btTransform objectPose;
};

}  // namespace

bool ServesMesh(const btCollisionObject& object) {
    const btCollisionShape* shape = object.getCollisionShape();
    if (!shape || shape->getShapeType() != TRIANGLE_MESH_SHAPE_PROXYTYPE) return false;
    btBvhTriangleMeshShape& mesh = MeshOf(object);
    btOptimizedBvh* bvh = mesh.getOptimizedBvh();
    // An empty tree is refused too, since collecting reads node 0 straight away.
    if (!bvh || !bvh->isQuantized() || bvh->getQuantizedNodeArray().size() == 0) return false;
    const btStridingMeshInterface& triangles = *mesh.getMeshInterface();
    for (int part = 0; part < triangles.getNumSubParts(); ++part) {
        // The temporary lock ends with the condition, so one part is unlocked before the next is
        // looked at.
        if (LockedPart(triangles, part).type != PHY_FLOAT) return false;
    }
    return true;
}

// Works in two stages: walk the tree for leaves meeting the box, then sort those leaves into
// cells. It refills `column` completely, so one column can be used again.
void CollectMeshLeaves(const btCollisionObject& object, const btVector3& lo, const btVector3& hi, MeshColumn& column) {
    std::vector<MeshLeaf>& out = column.leaves;
    out.clear();
    btBvhTriangleMeshShape& mesh = MeshOf(object);
    btOptimizedBvh& bvh = *mesh.getOptimizedBvh();
    // The box in the mesh's frame, a little grown against rounding, in the tree's units.
    const btTransform toLocal = object.getWorldTransform().inverse();
    // Starts inside out, so the first corner sets both ends.
    btVector3 localLo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
    btVector3 localHi = -localLo;
    // The bits of `corner` pick low or high per axis: corner 5 (binary 101) is hi.x, lo.y, hi.z.
    // All eight are needed because a rotated box can have any of them outermost.
    for (int corner = 0; corner < 8; ++corner) {
        const btVector3 p = toLocal * btVector3(corner & 1 ? hi.x() : lo.x(), corner & 2 ? hi.y() : lo.y(),
                                                corner & 4 ? hi.z() : lo.z());
        localLo.setMin(p);
        localHi.setMax(p);
    }
    const btVector3 grow(btScalar(0.05), btScalar(0.05), btScalar(0.05));
    unsigned short queryMin[3];
    unsigned short queryMax[3];
    // The last argument chooses the rounding, down for the minimum and up for the maximum, so the
    // integer box does not lose leaves at its edges.
    bvh.quantizeWithClamp(queryMin, localLo - grow, 0);
    bvh.quantizeWithClamp(queryMax, localHi + grow, 1);
    const QuantizedNodeArray& nodes = bvh.getQuantizedNodeArray();
    // The root's escape index is the size of the whole tree.
    const int count = nodes[0].isLeafNode() ? 1 : nodes[0].getEscapeIndex();
    // Walks without a stack, as nodes are stored parent first. A missed inner node is skipped with
    // all below it: at node 4 with escape index 7 the walk goes on at 11. A root that is itself a
    // leaf has no escape index, hence the count of 1.
    for (int i = 0; i < count;) {
        const btQuantizedBvhNode& node = nodes[i];
        const bool overlap =
            testQuantizedAabbAgainstQuantizedAabb(queryMin, queryMax, node.m_quantizedAabbMin, node.m_quantizedAabbMax);
        if (node.isLeafNode()) {
            if (overlap) {
                MeshLeaf& leaf = out.emplace_back();
                for (int k = 0; k < 3; ++k) {
                    leaf.quantizedMin[k] = node.m_quantizedAabbMin[k];
                    leaf.quantizedMax[k] = node.m_quantizedAabbMax[k];
                }
                leaf.part = node.getPartId();
                leaf.triangleIndex = node.getTriangleIndex();
                leaf.bounds[0] = bvh.unQuantize(node.m_quantizedAabbMin);
                leaf.bounds[1] = bvh.unQuantize(node.m_quantizedAabbMax);
                // Corners are copied now, so a ray need not lock the mesh arrays. They and the
                // bounds stay in the mesh's frame; only the cells are in world space.
                ReadTriangle(*mesh.getMeshInterface(), leaf.part, leaf.triangleIndex, leaf.triangle);
            }
            ++i;
        } else {
            i += overlap ? 1 : node.getEscapeIndex();
        }
    }

    // Each leaf in the cells its box's footprint in the world reaches over.
    column.originX = lo.x();
    column.originZ = lo.z();
    // Rounded up, and at least 1 so that a box without width still has a cell: x from 2.0 to 5.3
    // with cells of 1 gives 4 columns.
    column.columns = std::max(1, static_cast<int>(std::ceil((hi.x() - lo.x()) / MeshColumn::kCell)));
    column.rows = std::max(1, static_cast<int>(std::ceil((hi.z() - lo.z()) / MeshColumn::kCell)));
    const std::size_t cellCount = static_cast<std::size_t>(column.columns * column.rows);
    // One entry more than there are cells, so that the last cell also has an end.
    column.cellStart.assign(cellCount + 1, 0);
    column.cellLeaves.clear();
    const btTransform& pose = object.getWorldTransform();
    struct Span {
        int x0, x1, z0, z1;
    };
    // Parallel to the leaves, and kept because both the counting and the filling pass need it.
    std::vector<Span> spans(out.size());
    for (std::size_t n = 0; n < out.size(); ++n) {
        btVector3 worldLo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
        btVector3 worldHi = -worldLo;
        for (int corner = 0; corner < 8; ++corner) {
            const btVector3& b0 = out[n].bounds[0];
            const btVector3& b1 = out[n].bounds[1];
            const btVector3 p = pose * btVector3(corner & 1 ? b1.x() : b0.x(), corner & 2 ? b1.y() : b0.y(),
                                                 corner & 4 ? b1.z() : b0.z());
            worldLo.setMin(p);
            worldHi.setMax(p);
        }
        // A leaf reaching past the column goes into its edge cells: with origin 2 and 4 columns,
        // 1.4 gives -1 and becomes 0, while 7.1 gives 5 and becomes 3.
        const auto cellOf = [&](btScalar v, btScalar origin, int count) {
            return std::clamp(static_cast<int>(std::floor((v - origin) / MeshColumn::kCell)), 0, count - 1);
        };
        spans[n] = {cellOf(worldLo.x() - kCellSlack, column.originX, column.columns),
                    cellOf(worldHi.x() + kCellSlack, column.originX, column.columns),
                    cellOf(worldLo.z() - kCellSlack, column.originZ, column.rows),
                    cellOf(worldHi.z() + kCellSlack, column.originZ, column.rows)};
    }
    // Counted first, then laid out in one array, each cell's leaves in the tree's order.
    auto forEachCell = [&](const Span& span, auto&& f) {
        for (int z = span.z0; z <= span.z1; ++z) {
            for (int x = span.x0; x <= span.x1; ++x) f(static_cast<std::size_t>(z * column.columns + x));
        }
    };
    // Counts go one place up, into cell + 1, so the running sum below turns them into starts in
    // place.
    for (const Span& span : spans) forEachCell(span, [&](std::size_t cell) { ++column.cellStart[cell + 1]; });
    column.holding.fill(0);
    // Counts 2, 0, 3 arrive as {0, 2, 0, 3} and leave as {0, 2, 2, 5}. The bit must be set before
    // the sum is added, while the entry is still this cell's own count. Cells past the marked ones
    // get no bit, and MayHold answers true for them.
    for (std::size_t i = 0; i < cellCount; ++i) {
        if (column.cellStart[i + 1] > 0 && i < static_cast<std::size_t>(MeshColumn::kMarkedCells)) {
            column.holding[i / 64] |= std::uint64_t{1} << (i % 64);
        }
        column.cellStart[i + 1] += column.cellStart[i];
    }
    column.cellLeaves.resize(column.cellStart[cellCount]);
    // The next free place of each cell, a copy so that cellStart keeps the starts.
    std::vector<unsigned> fill(column.cellStart.begin(), column.cellStart.end() - 1);
    // Taking leaves in rising order leaves each cell's list rising, which GatherLeaves relies on
    // when a ray stays in one cell.
    for (std::size_t n = 0; n < spans.size(); ++n) {
        forEachCell(spans[n], [&](std::size_t cell) { column.cellLeaves[fill[cell]++] = static_cast<unsigned>(n); });
    }
}

namespace {

// The most cells a ray's leaves are gathered from, and the most leaves gathered; a ray reaching
// over more tests every leaf kept.
constexpr int kMostCells = 4;
constexpr int kMostGathered = 256;

// The leaves of the cells a ray from `from` to `to` reaches over, in the tree's order, into
// `out`; false when it reaches over more cells than gathered from, or out of the column.
bool GatherLeaves(const MeshColumn& column, const btVector3& from, const btVector3& to, unsigned (&out)[kMostGathered],
                  int& count) {
    const btScalar loX = std::min(from.x(), to.x()) - kCellSlack - column.originX;
    const btScalar hiX = std::max(from.x(), to.x()) + kCellSlack - column.originX;
    const btScalar loZ = std::min(from.z(), to.z()) - kCellSlack - column.originZ;
    const btScalar hiZ = std::max(from.z(), to.z()) + kCellSlack - column.originZ;
    // Written as negations so that a NaN coordinate also fails and sends the ray to the full list.
    if (!(loX >= 0) || !(loZ >= 0)) return false;
    if (!(hiX < static_cast<btScalar>(column.columns) * MeshColumn::kCell) ||
        !(hiZ < static_cast<btScalar>(column.rows) * MeshColumn::kCell)) {
        return false;
    }
    // Truncation equals rounding down here, as negative values were turned away above.
    const int x0 = static_cast<int>(loX / MeshColumn::kCell);
    const int z0 = static_cast<int>(loZ / MeshColumn::kCell);
    const int x1 = std::min(static_cast<int>(hiX / MeshColumn::kCell), column.columns - 1);
    const int z1 = std::min(static_cast<int>(hiZ / MeshColumn::kCell), column.rows - 1);
    // A ray from x = 3.5 to 4.2 widens to 3.45 to 4.25 and so takes columns 3 and 4; within one
    // row that is two cells.
    if ((x1 - x0 + 1) * (z1 - z0 + 1) > kMostCells) return false;
    count = 0;
    for (int z = z0; z <= z1; ++z) {
        for (int x = x0; x <= x1; ++x) {
            const std::size_t c = static_cast<std::size_t>(z * column.columns + x);
            if (!column.MayHold(c)) continue;
            const unsigned first = column.cellStart[c];
            const unsigned last = column.cellStart[c + 1];
            // `count` may be left part way here; the caller does not read it after false.
            if (count + static_cast<int>(last - first) > kMostGathered) return false;
            for (unsigned i = first; i < last; ++i) out[count++] = column.cellLeaves[i];
        }
    }
    // A leaf reaching over two of the cells is listed in both; each cell's own are rising.
    if (x1 > x0 || z1 > z0) {
        // Restores the tree's order and drops repeats: lists 3, 7 and 5, 7 become 3, 5, 7.
        std::sort(out, out + count);
        count = static_cast<int>(std::unique(out, out + count) - out);
    }
    return true;
}

}  // namespace

void RayTestMeshLeaves(const btTransform& rayFrom, const btTransform& rayTo, const btCollisionObject& object,
                       const MeshColumn& column, btCollisionWorld::RayResultCallback& callback) {
    unsigned gathered[kMostGathered];
    int count = 0;
    const bool inCells = GatherLeaves(column, rayFrom.getOrigin(), rayTo.getOrigin(), gathered, count);
    // No leaf the ray can meet: Bullet's walk would report nothing.
    if (inCells ? count == 0 : column.leaves.empty()) return;

    const btTransform& pose = object.getWorldTransform();
    const btTransform toLocal = pose.inverse();
    const btVector3 raySource = toLocal * rayFrom.getOrigin();
    const btVector3 rayTarget = toLocal * rayTo.getOrigin();
    ReportingTriangleRay triangles(raySource, rayTarget, callback, object, pose);
    // Starts from the nearest hit the callback already has, so farther triangles are not reported.
    triangles.m_hitFraction = callback.m_closestHitFraction;

    // The tree's own ray set-up: the box of the ray in its units and the slab test's terms.
    const btOptimizedBvh& bvh = *MeshOf(object).getOptimizedBvh();
    btVector3 direction = rayTarget - raySource;
    direction.safeNormalize();
    // The ray's length, taken while `direction` is still a unit vector: the next line replaces it
    // with reciprocals.
    const btScalar lambdaMax = direction.dot(rayTarget - raySource);
    // A zero component becomes a huge number instead of a division by zero. Straight down, (0, -1,
    // 0), gives (huge, -1, huge) and signs 0, 1, 0.
    for (int k = 0; k < 3; ++k) direction[k] = direction[k] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / direction[k];
    const unsigned int sign[3] = {direction[0] < 0.0, direction[1] < 0.0, direction[2] < 0.0};
    btVector3 rayLo = raySource;
    btVector3 rayHi = raySource;
    rayLo.setMin(rayTarget);
    rayHi.setMax(rayTarget);
    unsigned short queryMin[3];
    unsigned short queryMax[3];
    bvh.quantizeWithClamp(queryMin, rayLo, 0);
    bvh.quantizeWithClamp(queryMax, rayHi, 1);

    btVector3 corners[3];
    auto test = [&](const MeshLeaf& leaf) {
        // The cheap integer test goes first, then the exact slab test. Its `param` output is not
        // used, only whether the box is met.
        if (!testQuantizedAabbAgainstQuantizedAabb(queryMin, queryMax, leaf.quantizedMin, leaf.quantizedMax)) return;
        btScalar param = 1;
        if (!btRayAabb2(raySource, direction, sign, leaf.bounds, param, 0, lambdaMax)) return;
        corners[0] = leaf.triangle[0];
        corners[1] = leaf.triangle[1];
        corners[2] = leaf.triangle[2];
        triangles.processTriangle(corners, leaf.part, leaf.triangleIndex);
    };
    if (inCells) {
        for (int i = 0; i < count; ++i) test(column.leaves[gathered[i]]);
        return;
    }
    // Gathering gave up, so each kept leaf is tried.
    for (const MeshLeaf& leaf : column.leaves) test(leaf);
}

}  // namespace engine::detail
