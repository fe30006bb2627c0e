/*
 * Works out where each source would carry the object if it were that source's child, and moves the
 * object towards the weighted mean of those poses. Bind stores one offset per source index, and
 * Solve applies the offsets to the sources' present poses. Weights are relative, and with no
 * source above zero the object stays as it is.
 */
#include "platform/anim/MultiParentConstraint.h"

#include "platform/anim/PoseTable.h"
#include "platform/math/Rotation.h"

namespace engine {

void MultiParentConstraint::GetDrivenTransforms(std::vector<Transform*>& out) const {
    if (Transform* t = constrainedObject.get()) out.push_back(t);
}

void MultiParentConstraint::GetSourceTransforms(std::vector<Transform*>& out) const {
    for (const WeightedTransform& s : sourceObjects) {
        if (Transform* t = s.transform.get()) out.push_back(t);
    }
}

void MultiParentConstraint::Bind(PoseTable& poses) {
    // Null sources and switched-off offsets keep the identity, so the indices stay in step with
    // sourceObjects.
    offsets_.assign(sourceObjects.size(), Offset{});
    Transform* c = constrainedObject.get();
    if (!c) return;
    const PoseTable::Bone cb = poses.Find(*c);
    for (std::size_t i = 0; i < sourceObjects.size(); ++i) {
        Transform* s = sourceObjects[i].transform.get();
        if (!s) continue;
        const PoseTable::Bone sb = poses.Find(*s);
        glm::quat inv = glm::inverse(poses.Rotation(sb));
        // Only the source's rotation is undone, not its scale.
        if (maintainPositionOffset) offsets_[i].position = inv * (poses.Position(cb) - poses.Position(sb));
        if (maintainRotationOffset) offsets_[i].rotation = inv * poses.Rotation(cb);
    }
}

void MultiParentConstraint::Solve(PoseTable& poses, float weight) {
    Transform* c = constrainedObject.get();
    if (!c) return;
    // A changed source count would index past the offsets, so they are taken afresh from the poses
    // as they now stand.
    if (offsets_.size() != sourceObjects.size()) Bind(poses);
    const PoseTable::Bone cb = poses.Find(*c);

    glm::vec3 position(0.0f);
    glm::quat rotation(0.0f, 0.0f, 0.0f, 0.0f);
    float total = 0.0f;
    bool first = true;
    glm::quat reference;
    for (std::size_t i = 0; i < sourceObjects.size(); ++i) {
        Transform* s = sourceObjects[i].transform.get();
        float w = sourceObjects[i].weight;
        if (!s || !(w > 0.0f)) continue;
        const PoseTable::Bone sb = poses.Find(*s);
        position += w * (poses.Position(sb) + poses.Rotation(sb) * offsets_[i].position);
        glm::quat q = poses.Rotation(sb) * offsets_[i].rotation;
        if (first) reference = q;
        first = false;
        // Sum on one hemisphere so opposite signs of the same rotation do not cancel.
        if (glm::dot(q, reference) < 0.0f) q = -q;
        rotation = rotation + q * w;
        total += w;
    }
    if (total <= 0.0f) return;
    if (constrainPosition) poses.SetPosition(cb, glm::mix(poses.Position(cb), position / total, weight));
    // Normalizing removes the summed weights from the rotation, as dividing by total does for the
    // position: weights 1 and 3 put it three quarters of the way to the second source.
    if (constrainRotation) poses.SetRotation(cb, Nlerp(poses.Rotation(cb), glm::normalize(rotation), weight));
}

}  // namespace engine
