#pragma once
// What a Bullet collision object stands for. Every object the world creates points at one
// through its user pointer; the broadphase filter and the contact code read it.
#include <cstdint>

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

namespace engine {
class Collider;
class Rigidbody;
}  // namespace engine

namespace engine::detail {

enum class LinkKind { Body, Static, Trigger, Character };

struct Link {
    LinkKind kind = LinkKind::Static;
    Collider* collider = nullptr;  // the collider, except for bodies (their colliders are compound children)
    Rigidbody* body = nullptr;     // the body itself, or the body a trigger rides on
    std::uint32_t layers = 0;      // layer bits of the colliders in this object
    std::uint32_t collidesWith = 0;  // layers that collide with any of them
    bool dynamic = false;          // a non-kinematic body
    bool mobile = false;           // a body, a character, or a trigger riding on a body
};

inline Link* LinkOf(const btCollisionObject* object) {
    return object ? static_cast<Link*>(object->getUserPointer()) : nullptr;
}

// The collider a shape belongs to: compound children and primitive shapes carry it in their
// user pointer; temporary triangle shapes of a mesh do not, so fall back to the object.
inline Collider* ColliderOfShape(const btCollisionShape* shape, const btCollisionObject* object) {
    if (shape && shape->getUserPointer()) return static_cast<Collider*>(shape->getUserPointer());
    const Link* link = LinkOf(object);
    return link ? link->collider : nullptr;
}

}  // namespace engine::detail
