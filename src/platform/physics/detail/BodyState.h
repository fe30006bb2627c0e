#pragma once
// Bullet side of one Rigidbody. The body is always a compound of its colliders so that the
// centre of mass can sit anywhere: the Bullet body's origin is the centre of mass and the
// children are placed relative to it.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <btBulletDynamicsCommon.h>

#include "platform/physics/detail/BulletMath.h"
#include "platform/physics/detail/Link.h"

namespace engine {
class Transform;
}

namespace engine::detail {

struct BodyState {
    BodyState();

    // Cold: read when the body is rebuilt, moved by MovePosition/MoveRotation or its colliders
    // move within it. Declared first so the shapes outlive the body.
    btEmptyShape empty;  // the shape while the body has no collider
    bool customCom = false;
    glm::vec3 inertiaPerKg{1.0f / 6.0f};  // principal moments for 1 kg (m²)
    std::unique_ptr<btCompoundShape> compound;
    std::vector<Collider*> children;  // compound child i belongs to children[i]
    std::optional<glm::vec3> movePosition;  // moveQueued tells whether either is set
    std::optional<glm::quat> moveRotation;

    // Read by Bullet's pair filter and by the contacts.
    alignas(64) Link link;

    // Every step reads this line of every body in the world, and nothing else of a body that
    // nothing moved; the step's passes go over these states, not over the Rigidbody components.
    alignas(64) std::unique_ptr<btRigidBody> body;
    Transform* transform = nullptr;  // the body's own, bound when it joins a world
    std::uint64_t stamp = 0;  // transform chain stamp after the last write
    glm::vec3 com{0.0f};      // centre of mass in the object's local axes (m)
    unsigned comRevision = 0;  // bumped when com moves; joints re-place their frames
    glm::vec3 lastScale{1.0f};
    bool shapeDirty = true;
    bool inWorld = false;
    bool writeBack = false;  // kinematic body moved by MovePosition this step
    bool boxStale = false;   // the proxy's copy of the box waits for the step (PlaceBodyBox)
    bool childrenBelow = false;  // some collider hangs below the body's object, not on it
    bool moveQueued = false;     // movePosition or moveRotation is set
    bool kinematic = false;      // Rigidbody::isKinematic(), as ConfigureBody last set the body up
    bool capped = false;         // Rigidbody::maxAngularVelocity() is finite

    // Every step writes and reads this line of every body in the world too.
    alignas(64) Pose lastPose;           // object pose after the last write
    glm::vec3 velocityBeforeStep{0.0f};  // for contacts' relative velocity
    // Bullet's damping for the drags and step length it was last worked out for.
    struct Damping {
        bool valid = false;
        bool dragsSeen = false;  // the drags are still those in inputs (SetDrag and SetAngularDrag clear it)
        float inputs[3] = {};    // drag, angular drag, step
        float linear = 0.0f;
        float angular = 0.0f;
    } damping;
};

inline BodyState::BodyState() : compound(std::make_unique<btCompoundShape>(true, 0)) {
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &empty, ToBt(inertiaPerKg));
    body = std::make_unique<btRigidBody>(info);
    body->setUserPointer(&link);
    // Bodies never sleep: the game drives most of them, and a sleeping body misses contacts.
    body->setActivationState(DISABLE_DEACTIVATION);
    body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    link.kind = LinkKind::Body;
    link.mobile = true;
    link.dynamic = true;
}

}  // namespace engine::detail
