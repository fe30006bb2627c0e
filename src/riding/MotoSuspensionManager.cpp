/*
 * Configures the two suspension joints once at start, then moves only the visible parts each
 * frame. The fork slides along its y axis within a limit, while the swing arm turns freely about x
 * against its drive. With enable off both joints are locked and the meshes stay still. Spring and
 * damper settings are read only in Start, so later changes to them do not reach the joints from
 * here.
 */
#include "riding/MotoSuspensionManager.h"

#include <algorithm>

#include "platform/math/Rotation.h"
#include "platform/physics/ConfigurableJoint.h"
#include "riding/MotoController.h"

namespace TarvelScripts {
namespace {

// Null for an unset object as well as for one without a joint, so callers check just the result.
engine::ConfigurableJoint* JointOf(const engine::Ref<engine::GameObject>& object) {
    return object ? object->GetComponent<engine::ConfigurableJoint>() : nullptr;
}

}  // namespace

bool MotoSuspensionManager::SpringScaleY(float swingArmAngle, float initialY, float& scaleY) {
    if (!(swingArmAngle > 0.0f && swingArmAngle < kFullSpringAngle)) return false;
    // The squeeze is subtracted, not multiplied: 5 degrees takes off 0.25, so a starting scale of
    // 1 gives 0.75 and one of 2 gives 1.75.
    scaleY = initialY - std::clamp(swingArmAngle / kFullSpringAngle, 0.0f, 1.0f);
    return true;
}

void MotoSuspensionManager::Start() {
    motoController = GetComponent<MotoController>();
    engine::ConfigurableJoint* fork = JointOf(fSuspension);
    engine::ConfigurableJoint* arm = JointOf(rSuspension);
    if (enable) {
        if (fork) {
            fork->yMotion = engine::ConfigurableJointMotion::Limited;
            fLimit.limit = kForkTravel;
            fork->linearLimit = fLimit;
            fSpring.spring = kForkLimitSpring;
            fSpring.damper = kForkLimitDamper;
            fork->linearLimitSpring = fSpring;
            fDrive.positionSpring = frontSpring;
            fDrive.positionDamper = frontDamper;
            fork->yDrive = fDrive;
        }
        if (arm) {
            arm->angularXMotion = engine::ConfigurableJointMotion::Free;
            rDrive.positionSpring = rearSpring;
            rDrive.positionDamper = rearDamper;
            arm->angularXDrive = rDrive;
        }
    } else {
        if (fork) fork->yMotion = engine::ConfigurableJointMotion::Locked;
        if (arm) arm->angularXMotion = engine::ConfigurableJointMotion::Locked;
    }
    // Each later squeeze starts from this stored scale, so frames do not add up.
    if (spring) initialSpringScale = spring->transform().localScale();
}

void MotoSuspensionManager::Update() {
    if (!enable) return;
    if (frontSuspensionMesh && motoController && motoController->motoGeometry.handles)
        frontSuspensionMesh->transform().SetRotation(motoController->motoGeometry.handles->transform().rotation());
    if (spring && rSuspension) {
        // When the angle is out of range, such as 350, the mesh keeps its last scale.
        float scaleY = 0.0f;
        // The arm's pitch alone (eulerAngles().x to the bit): one arctangent instead of three.
        if (SpringScaleY(engine::EulerPitch(rSuspension->transform().rotation()), initialSpringScale.y, scaleY))
            spring->transform().SetLocalScale({initialSpringScale.x, scaleY, initialSpringScale.z});
    }
}

}  // namespace TarvelScripts
