/*
 * Turns one transform towards the weighted mean position of its sources, with world poses read and
 * written through the PoseTable. Bind measures the rotation between the aimed pose and the one it
 * finds, and Solve multiplies it onto each new aim, so Bind has to run while the default pose
 * stands. Both rely on Aimed and leave the transform alone when it finds no target.
 */
#include "platform/anim/MultiAimConstraint.h"

#include "platform/anim/PoseTable.h"
#include "platform/math/Rotation.h"

namespace engine {

void MultiAimConstraint::GetDrivenTransforms(std::vector<Transform*>& out) const {
    if (Transform* t = constrainedObject.get()) out.push_back(t);
}

void MultiAimConstraint::GetSourceTransforms(std::vector<Transform*>& out) const {
    for (const WeightedTransform& s : sourceObjects) {
        if (Transform* t = s.transform.get()) out.push_back(t);
    }
}

bool MultiAimConstraint::Aimed(PoseTable& poses, glm::quat& out) const {
    Transform* c = constrainedObject.get();
    if (!c) return false;
    const PoseTable::Bone cb = poses.Find(*c);
    glm::vec3 point(0.0f);
    float total = 0.0f;
    for (const auto& s : sourceObjects) {
        if (!s.transform || !(s.weight > 0.0f)) continue;
        point += s.weight * poses.Position(*s.transform);
        total += s.weight;
    }
    if (total <= 0.0f) return false;
    glm::vec3 toTarget = point / total - poses.Position(cb);
    // Squared length: a target within 1e-6 of the object gives no direction to turn to.
    if (glm::dot(toTarget, toTarget) < 1e-12f) return false;
    const glm::quat rotation = poses.Rotation(cb);
    glm::quat turn = FromToRotation(rotation * aimAxis, toTarget);
    float angle = Angle(glm::quat(1, 0, 0, 0), turn);
    // Keeps the turn's axis and shortens its angle: with maxAngle 60, a 90 degree turn goes 60/90
    // of the way.
    if (angle > maxAngle && angle > 0.0f) turn = Slerp(glm::quat(1, 0, 0, 0), turn, std::max(maxAngle, 0.0f) / angle);
    out = turn * rotation;
    return true;
}

void MultiAimConstraint::Bind(PoseTable& poses) {
    offset_ = glm::quat(1, 0, 0, 0);
    glm::quat aimed;
    if (maintainOffset && Aimed(poses, aimed)) offset_ = glm::inverse(aimed) * poses.Rotation(*constrainedObject);
}

void MultiAimConstraint::Solve(PoseTable& poses, float weight) {
    glm::quat aimed;
    if (!Aimed(poses, aimed)) return;
    const PoseTable::Bone cb = poses.Find(*constrainedObject);
    poses.SetRotation(cb, Nlerp(poses.Rotation(cb), aimed * offset_, weight));
}

}  // namespace engine
