#pragma once
// Bullet's broadphase, counting what may change the answers of a query that keeps what it
// found near still objects: objects coming and going, and still objects moved.
#include <btBulletDynamicsCommon.h>

#include "platform/physics/detail/Link.h"

namespace engine::detail {

struct TrackedBroadphase : btDbvtBroadphase {
    unsigned long long objectsVersion = 0;  // an object added to or removed from the world
    unsigned long long stillVersion = 0;    // a still object's box set (moved by game code)
    // Passes over the pairs: only they move objects left alone for a while into the tree of
    // objects at rest.
    unsigned long long pairPasses = 0;

    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType, void* userPtr,
                                   int group, int mask, btDispatcher* dispatcher) override {
        ++objectsVersion;
        return btDbvtBroadphase::createProxy(aabbMin, aabbMax, shapeType, userPtr, group, mask, dispatcher);
    }
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override {
        ++objectsVersion;
        btDbvtBroadphase::destroyProxy(proxy, dispatcher);
    }
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override {
        if (!IsMobile(proxy)) ++stillVersion;
        btDbvtBroadphase::setAabb(proxy, aabbMin, aabbMax, dispatcher);
    }

    void calculateOverlappingPairs(btDispatcher* dispatcher) override {
        ++pairPasses;
        btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
    }

    // Bodies, characters and triggers riding on bodies; everything else stays where game code
    // puts it.
    static bool IsMobile(const btBroadphaseProxy* proxy) {
        const Link* link = LinkOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return link && link->mobile;
    }
};

}  // namespace engine::detail
