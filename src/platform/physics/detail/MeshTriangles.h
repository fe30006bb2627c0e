#pragma once
// Reading a Bullet triangle mesh's own arrays, as its tree walks read them.
#include <btBulletDynamicsCommon.h>

namespace engine::detail {

// One part of a mesh's vertex and index arrays, locked for reading while in scope.
struct LockedPart {
    LockedPart(const btStridingMeshInterface& m, int p) : mesh(m), part(p) {
        mesh.getLockedReadOnlyVertexIndexBase(&vertexBase, vertexCount, type, stride, &indexBase, indexStride,
                                              faceCount, indexType, part);
    }
    ~LockedPart() { mesh.unLockReadOnlyVertexBase(part); }
    LockedPart(const LockedPart&) = delete;
    LockedPart& operator=(const LockedPart&) = delete;

    const btStridingMeshInterface& mesh;
    int part;
    const unsigned char* vertexBase = nullptr;
    int vertexCount = 0;
    PHY_ScalarType type = PHY_FLOAT;
    int stride = 0;
    const unsigned char* indexBase = nullptr;
    int indexStride = 0;
    int faceCount = 0;
    PHY_ScalarType indexType = PHY_INTEGER;
};

// A triangle's corners, scaled as the mesh is.
void ReadTriangle(const btStridingMeshInterface& mesh, int part, int index, btVector3 (&corner)[3]);

}  // namespace engine::detail
