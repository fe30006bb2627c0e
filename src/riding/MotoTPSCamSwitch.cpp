#include "riding/MotoTPSCamSwitch.h"

#include "platform/core/SceneQuery.h"
#include "platform/core/Transform.h"
#include "riding/MotoCamera.h"
#include "riding/MotoStatus.h"

namespace TarvelScripts {

void MotoTPSCamSwitch::Start() {
    const engine::Scene& scene = gameObject().scene();
    if (!motoCamera) motoCamera = engine::FirstInScene<MotoCamera>(scene);
    // With several bikes in the scene, the one this switch follows is the one whose rider counts.
    if (!motoStatus && target) motoStatus = target->transform().root()->gameObject().GetComponent<MotoStatus>();
    if (!motoStatus) motoStatus = engine::FirstInScene<MotoStatus>(scene);
}

engine::Transform* MotoTPSCamSwitch::RiderOrBike() const {
    if (motoStatus && motoStatus->dislodged && motoStatus->instantiatedRagdoll) {
        engine::Transform& ragdoll = motoStatus->instantiatedRagdoll->transform();
        // The ragdoll's own hips come before those of the pose copy it carries.
        if (engine::Transform* hips = ragdoll.FindDeep(kHipsName)) return hips;
        return &ragdoll;
    }
    return target ? target->transform().root() : nullptr;
}

void MotoTPSCamSwitch::LateUpdate() {
    if (!motoCamera) return;
    if (externalCharacter && externalCharacter->activeInHierarchy()) {
        motoCamera->target = &externalCharacter->transform();
        return;
    }
    // An inactive walking character means the rider is back on the bike: follow it again.
    if (engine::Transform* next = RiderOrBike()) motoCamera->target = next;
}

}  // namespace TarvelScripts
