#pragma once
// A ray against a Bullet triangle mesh that tests only the leaves of the mesh's tree kept for a
// region the ray stays in, answering exactly as Bullet's own test of the object (it visits the
// same leaves in the same order and runs Bullet's own triangle test), without walking the tree.
#include <array>
#include <cstdint>
#include <vector>

#include <btBulletDynamicsCommon.h>

namespace engine::detail {

struct MeshLeaf {
    unsigned short quantizedMin[3];
    unsigned short quantizedMax[3];
    int part;
    int triangleIndex;
    btVector3 bounds[2];    // the leaf's box as the tree reads it back
    btVector3 triangle[3];  // its corners as the tree's walk reads them
};

// The leaves kept for a world box, and for each square cell of its x-z extent those whose
// boxes reach over the cell: a ray within one cell tests only the cell's.
struct MeshColumn {
    // First what every ray reads: where the cells lie, and which hold any leaf (most are empty),
    // so a ray over empty cells reads nothing more.
    btScalar originX = 0;
    btScalar originZ = 0;
    int columns = 0;
    int rows = 0;
    static constexpr int kMarkedCells = 704;  // a column's cells, up to 26 by 26
    std::array<std::uint64_t, kMarkedCells / 64> holding{};  // bit i: cell i holds a leaf
    std::vector<MeshLeaf> leaves;                // in the tree's order
    // Per cell, row by row in z, the indices into leaves of its own, rising: cell i's are
    // cellLeaves[cellStart[i] .. cellStart[i + 1]).
    std::vector<unsigned> cellStart;
    std::vector<unsigned> cellLeaves;
    static constexpr btScalar kCell = 1.0f;

    // Whether cell i may hold a leaf.
    bool MayHold(std::size_t cell) const {
        if (cell >= static_cast<std::size_t>(kMarkedCells)) return true;
        return (holding[cell / 64] >> (cell % 64)) & 1u;
    }
};

// Whether the object is a mesh these rays serve: a quantized tree over float vertices.
bool ServesMesh(const btCollisionObject& object);

// The leaves whose boxes any ray may meet where it passes through the mesh's box while lying
// within the world box [lo, hi] there.
void CollectMeshLeaves(const btCollisionObject& object, const btVector3& lo, const btVector3& hi, MeshColumn& out);

// btCollisionWorld::rayTestSingle of the mesh object for a ray lying within the box the column
// was kept for (where it passes through the mesh's box).
void RayTestMeshLeaves(const btTransform& rayFrom, const btTransform& rayTo, const btCollisionObject& object,
                       const MeshColumn& column, btCollisionWorld::RayResultCallback& callback);

}  // namespace engine::detail
