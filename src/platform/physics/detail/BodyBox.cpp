#include "platform/physics/detail/BodyBox.h"

#include <cstring>

#include <btBulletDynamicsCommon.h>

#include "platform/physics/detail/GlobalSettings.h"
#include "platform/physics/detail/WorldState.h"

namespace engine::detail {

namespace {

// The box updateSingleAabb sets: the shape at the pose, grown by the contact threshold, and for a
// dynamic body with continuous collision also at the interpolation pose (after a teleport the
// same pose, whose box is the same: not worked out again).
bool BoxAsBulletSetsIt(const btCollisionWorld& world, const btCollisionObject& o, bool teleported, btVector3& lo,
                       btVector3& hi) {
    const btCollisionShape& shape = *o.getCollisionShape();
    shape.getAabb(o.getWorldTransform(), lo, hi);
    const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    lo -= threshold;
    hi += threshold;
    if (!teleported && world.getDispatchInfo().m_useContinuous && o.getInternalType() == btCollisionObject::CO_RIGID_BODY &&
        !o.isStaticOrKinematicObject() &&
        std::memcmp(&o.getWorldTransform(), &o.getInterpolationWorldTransform(), sizeof(btTransform)) != 0) {
        btVector3 lo2;
        btVector3 hi2;
        shape.getAabb(o.getInterpolationWorldTransform(), lo2, hi2);
        lo.setMin(lo2 - threshold);
        hi.setMax(hi2 + threshold);
    }
    // Bullet takes a mobile object with a huge box out of the simulation: its own path decides.
    return o.isStaticObject() || (hi - lo).length2() < btScalar(1e12);
}

}  // namespace

bool PlaceBodyBox(WorldState& world, btRigidBody& body, bool teleported) {
    // Within the leaf, btDbvtBroadphase::setAabb changes the tree not at all and pairs nothing:
    // it copies the box into the proxy and moves the proxy to the current stage's list, which the
    // step's own update of every active body does again before anything reads either. The leaf
    // grows by a velocity prediction read from the proxy's box, so only without one does the
    // stale copy never reach the tree.
    const auto* proxy = static_cast<const btDbvtProxy*>(body.getBroadphaseHandle());
    btVector3 lo;
    btVector3 hi;
    if (Settings().skipUnchanged && proxy && proxy->stage != btDbvtBroadphase::STAGECOUNT && body.isActive() &&
        world.broadphase.getVelocityPrediction() == btScalar(0) && BoxAsBulletSetsIt(world.world, body, teleported, lo, hi)) {
        const btDbvtVolume box = btDbvtVolume::FromMM(lo, hi);
        if (Intersect(proxy->leaf->volume, box) && proxy->leaf->volume.Contain(box)) return true;
    }
    world.world.updateSingleAabb(&body);
    return false;
}

}  // namespace engine::detail
