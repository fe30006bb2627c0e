#pragma once
// Triangle mesh for the static world (ground, walls). It never joins a body's shape: a mesh
// under a Rigidbody stays a static collider that follows its transform. Back faces are not hit
// by rays.
#include <memory>

#include "platform/physics/Collider.h"
#include "platform/physics/CollisionMesh.h"

namespace engine {

class MeshCollider : public Collider {
public:
    const std::shared_ptr<const CollisionMesh>& mesh() const { return mesh_; }
    void SetMesh(std::shared_ptr<const CollisionMesh> mesh);

    void BuildShape(detail::ShapeHolder& out, glm::vec3 scale) const override;
    float Volume(glm::vec3) const override { return 0.0f; }
    bool IsStaticOnly() const override { return true; }

private:
    std::shared_ptr<const CollisionMesh> mesh_;
};

}  // namespace engine
