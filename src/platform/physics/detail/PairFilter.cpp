/*
 * Settles what Bullet may collide and how contacts behave, in stages: PairFilter drops object
 * pairs by their Links, ShapesMayCollide drops child shapes by layer, and OnContactAdded sets
 * friction and bounce per contact from the colliders' materials. The callbacks are global to the
 * process, so installing them affects each Bullet world in it.
 */
#include "platform/physics/detail/PairFilter.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

#include "platform/physics/Collider.h"
#include "platform/physics/detail/ColliderState.h"
#include "platform/physics/detail/GlobalSettings.h"
#include "platform/physics/detail/Link.h"

namespace engine::detail {

namespace {

const Link* ProxyLink(const btBroadphaseProxy* proxy) {
    return LinkOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
}

// Layer test between two shapes of our own colliders; shapes of queries carry no collider.
bool ShapesMayCollide(const btCollisionShape* a, const btCollisionShape* b) {
    const auto* ca = a ? static_cast<const Collider*>(a->getUserPointer()) : nullptr;
    const auto* cb = b ? static_cast<const Collider*>(b->getUserPointer()) : nullptr;
    if (!ca || !cb) return true;
    // Only the first shape's row is read: for layers 2 and 5, bit 5 of row 2. The table must be
    // symmetric for the order of shapes not to matter.
    const std::uint32_t rowA = Settings().collides[static_cast<std::size_t>(ca->state().layer)];
    return (rowA & (1u << cb->state().layer)) != 0;
}

float MaterialFriction(const Collider* c) {
    const PhysicMaterial* m = c ? c->materialOrNull() : nullptr;
    // No collider or no material means the values of a default PhysicMaterial.
    return m ? m->dynamicFriction : PhysicMaterial{}.dynamicFriction;
}

float MaterialBounce(const Collider* c) {
    const PhysicMaterial* m = c ? c->materialOrNull() : nullptr;
    return m ? m->bounciness : PhysicMaterial{}.bounciness;
}

// Bullet calls this for every contact point it (re)computes, with the child shape of a
// compound in the wrapper, so each collider pair gets its own friction.
bool OnContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int, const btCollisionObjectWrapper* w1,
                    int, int) {
    const Collider* c0 = ColliderOfShape(w0->getCollisionShape(), w0->getCollisionObject());
    const Collider* c1 = ColliderOfShape(w1->getCollisionShape(), w1->getCollisionObject());
    // With neither collider known, the values Bullet combined beforehand stay.
    if (!c0 && !c1) return false;
    cp.m_combinedFriction = 0.5f * (MaterialFriction(c0) + MaterialFriction(c1));
    cp.m_combinedRestitution = 0.5f * (MaterialBounce(c0) + MaterialBounce(c1));
    return true;
}

btScalar AverageFriction(const btCollisionObject* a, const btCollisionObject* b) {
    return 0.5f * (a->getFriction() + b->getFriction());
}

btScalar AverageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    return 0.5f * (a->getRestitution() + b->getRestitution());
}

}  // namespace

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
    const Link* a = ProxyLink(proxy0);
    const Link* b = ProxyLink(proxy1);
    if (!a || !b) return true;
    // Both sides must agree. The masks cover all colliders of an object, so a pair passing here
    // can still lose child pairs later.
    if ((a->collidesWith & b->layers) == 0 || (b->collidesWith & a->layers) == 0) return false;
    // Without the null check, two objects that both have no body would count as one body.
    if (a->body && a->body == b->body) return false;
    const bool trigger = a->kind == LinkKind::Trigger || b->kind == LinkKind::Trigger;
    if (trigger) return a->mobile || b->mobile;
    // Two kinematic bodies are not paired, as neither is dynamic.
    return a->dynamic || b->dynamic;
}

void InstallGlobalCallbacks() {
    // Bullet calls this one only when either object carries its custom material flag; other
    // contacts keep the averages below.
    gContactAddedCallback = &OnContactAdded;
    gCalculateCombinedFrictionCallback = &AverageFriction;
    gCalculateCombinedRestitutionCallback = &AverageRestitution;
    gCompoundChildShapePairCallback = &ShapesMayCollide;
    gCompoundCompoundChildShapePairCallback = &ShapesMayCollide;
}

}  // namespace engine::detail
