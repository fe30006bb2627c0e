#pragma once
// Which pairs of collision objects Bullet may test, by layer and by kind: something must move,
// a trigger needs something mobile, and a body never touches its own triggers.
#include <btBulletDynamicsCommon.h>

namespace engine::detail {

class PairFilter : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;
};

// Installs Bullet's global callbacks this platform relies on: per-collider friction and
// bounce, and layer filtering between children of compound bodies. Idempotent.
void InstallGlobalCallbacks();

}  // namespace engine::detail
