/*
 * Turns a shared triangle mesh into a static Bullet shape with the scale baked into its vertices.
 * Replacing the mesh only reports the change through ShapeChanged; BuildShape reads whichever mesh
 * is set when it runs.
 */
#include "platform/physics/MeshCollider.h"

#include <BulletCollision/CollisionShapes/btEmptyShape.h>

#include "platform/physics/detail/ColliderState.h"

namespace engine {

namespace {
// A thin skin keeps convex shapes resting on the surface stable without visible floating.
constexpr float kMeshMargin = 0.01f;
}  // namespace

void MeshCollider::SetMesh(std::shared_ptr<const CollisionMesh> mesh) {
    mesh_ = std::move(mesh);
    ShapeChanged();
}

void MeshCollider::BuildShape(detail::ShapeHolder& out, glm::vec3 scale) const {
    auto triangles = std::make_unique<btTriangleMesh>();
    if (mesh_) {
        const auto& v = mesh_->vertices;
        const auto& t = mesh_->triangles;
        // Leftover indices that don't fill a triple are dropped: 7 indices give the triangles at 0
        // and 3.
        for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
            if (t[i] >= v.size() || t[i + 1] >= v.size() || t[i + 2] >= v.size()) continue;
            triangles->addTriangle(detail::ToBt(v[t[i]] * scale), detail::ToBt(v[t[i + 1]] * scale),
                                   detail::ToBt(v[t[i + 2]] * scale));
        }
    }
    // The tree built below needs at least one triangle.
    if (triangles->getNumTriangles() == 0) {
        out.shape = std::make_unique<btEmptyShape>();
        return;
    }
    auto shape = std::make_unique<btBvhTriangleMeshShape>(triangles.get(), true);
    shape->setMargin(kMeshMargin);
    // Bullet's shape only points at the triangle data, so the holder has to keep both alive
    // together.
    out.mesh = std::move(triangles);
    out.shape = std::move(shape);
}

}  // namespace engine
