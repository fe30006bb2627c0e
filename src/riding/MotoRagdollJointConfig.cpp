#include "riding/MotoRagdollJointConfig.h"

#include "platform/core/SceneQuery.h"
#include "platform/physics/ConfigurableJoint.h"
#include "riding/MotoRagdollJointImitation.h"

namespace TarvelScripts {

namespace {

bool Limited(engine::ConfigurableJointMotion m) { return m == engine::ConfigurableJointMotion::Limited; }

}  // namespace

void MotoRagdollJointConfig::Start() {
    ragdollJointImitation = GetComponentInParent<MotoRagdollJointImitation>();
    if (!ragdollJointImitation) ragdollJointImitation = engine::FirstInScene<MotoRagdollJointImitation>(gameObject().scene());
    maxForce = kMaxDriveTorque;
    springForce = 0.0f;
    springDamping = 0.0f;
    targetVel = glm::vec3(0.0f);
    joint = GetComponent<engine::ConfigurableJoint>();
    if (joint) {
        drive.positionSpring = torqueForce;
        drive.positionDamper = angularDamping;
        drive.maximumForce = maxForce;
        joint->slerpDrive = drive;
        spring = {springForce, springDamping};
        joint->linearLimitSpring = spring;
        joint->rotationDriveMode = engine::RotationDriveMode::Slerp;
        joint->targetAngularVelocity = targetVel;
        joint->configuredInWorldSpace = false;
        joint->swapBodies = true;
        if (!(Limited(joint->angularXMotion) && Limited(joint->angularYMotion) && Limited(joint->angularZMotion))) {
            joint->SetAngularMotions(engine::ConfigurableJointMotion::Free);
        }
        joint->SetLinearMotions(engine::ConfigurableJointMotion::Locked);
    }
    if (target) startingRotation = glm::inverse(target->localRotation());
    // The imitation copied the rider's pose before adding this drive.
    onAnimatorIK = true;
}

void MotoRagdollJointConfig::LateUpdate() {
    if (!joint || !target) return;
    // The joint turns its limb by the inverse of its target from the rest it was made in (the
    // swapped-bodies reading), so the bone's change since the start goes in inverted.
    joint->targetRotation = glm::inverse(startingRotation * target->localRotation());
}

}  // namespace TarvelScripts
