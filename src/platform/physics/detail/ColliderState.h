#pragma once
// Bullet side of one collider: its shape, and its own collision object when it stands alone
// (static, trigger or character). Owned by the collider, so it lives exactly as long.
#include <cmath>
#include <cstdint>
#include <memory>

#include <btBulletDynamicsCommon.h>

#include "platform/physics/detail/BulletMath.h"
#include "platform/physics/detail/Link.h"

namespace engine::detail {

struct ShapeHolder {
    std::unique_ptr<btStridingMeshInterface> mesh;  // triangles of a mesh shape; outlives the shape
    std::unique_ptr<btCollisionShape> shape;
};

enum class Placement { None, Static, Trigger, Character, BodyChild };

struct ColliderState {
    Link link;
    ShapeHolder holder;
    glm::vec3 builtScale{NAN};  // world scale the shape was built for
    bool shapeDirty = true;
    std::unique_ptr<btCollisionObject> object;  // for the standalone placements
    Placement placement = Placement::None;
    Rigidbody* body = nullptr;  // BodyChild: the body it belongs to; Trigger: the body it rides on
    std::uint64_t stamp = 0;    // transform chain stamp when the pose was last applied
    Pose relative;              // BodyChild: pose in the body object's frame
    int layer = 0;              // layer the filter data was built for
};

}  // namespace engine::detail
