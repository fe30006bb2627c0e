/*
 * Finds a triangle's three corners by following its indices into the vertex array, converting the
 * stored number types and applying the mesh's scaling. The part stays locked until the function
 * returns.
 */
#include "platform/physics/detail/MeshTriangles.h"

#include <cstddef>
#include <cstring>

namespace engine::detail {

void ReadTriangle(const btStridingMeshInterface& mesh, int part, int index, btVector3 (&corner)[3]) {
    const LockedPart locked(mesh, part);
    // Strides are in bytes. The product is widened first, since a large index times its stride
    // could overflow an int.
    const unsigned char* face = locked.indexBase + static_cast<std::ptrdiff_t>(index) * locked.indexStride;
    const btVector3& scale = mesh.getScaling();
    for (int j = 0; j < 3; ++j) {
        unsigned int v = 0;
        if (locked.indexType == PHY_SHORT) {
            unsigned short s = 0;
            // Copied bytewise because a strided array need not be aligned for its type.
            std::memcpy(&s, face + j * sizeof(s), sizeof(s));
            v = s;
        } else if (locked.indexType == PHY_UCHAR) {
            v = face[j];
        } else {
            std::memcpy(&v, face + j * sizeof(v), sizeof(v));
        }
        const unsigned char* at = locked.vertexBase + static_cast<std::ptrdiff_t>(v) * locked.stride;
        if (locked.type == PHY_DOUBLE) {
            double xyz[3];
            std::memcpy(xyz, at, sizeof(xyz));
            corner[j].setValue(btScalar(xyz[0]), btScalar(xyz[1]), btScalar(xyz[2]));
        } else {
            float xyz[3];
            std::memcpy(xyz, at, sizeof(xyz));
            corner[j].setValue(xyz[0], xyz[1], xyz[2]);
        }
        corner[j] *= scale;
    }
}

}  // namespace engine::detail
