#include "platform/anim/TwoBoneIKConstraint.h"

#include <algorithm>
#include <cmath>

#include "platform/math/Mathf.h"
#include "platform/math/Rotation.h"

namespace engine {

namespace {

// A unit vector at right angles to `dir` (which is a unit vector).
glm::vec3 AnyPerpendicular(glm::vec3 dir) {
    glm::vec3 c = glm::cross(dir, glm::vec3(1, 0, 0));
    if (glm::dot(c, c) < 1e-6f) c = glm::cross(dir, glm::vec3(0, 0, 1));
    return glm::normalize(c);
}

// The part of v at right angles to dir, normalised; false when there is (almost) none.
bool Perpendicular(glm::vec3 v, glm::vec3 dir, glm::vec3& out) {
    glm::vec3 p = v - glm::dot(v, dir) * dir;
    float len = glm::length(p);
    if (len < 1e-6f) return false;
    out = p / len;
    return true;
}

}  // namespace

void TwoBoneIKConstraint::SetChain(Transform& rootBone, Transform& midBone, Transform& tipBone) {
    root = &rootBone;
    mid = &midBone;
    tip = &tipBone;
}

glm::quat TwoBoneIKConstraint::SolveChain(PoseTable& poses, PoseTable::Bone rootBone, PoseTable::Bone midBone,
                                          PoseTable::Bone tipBone, glm::vec3 goal, const glm::vec3* pole) {
    // Each bone's world pose is read once; what turning the root does to the bones below it
    // follows from the turn itself, without reading them back.
    const glm::vec3 a = poses.Position(rootBone);
    const glm::vec3 b = poses.Position(midBone);
    const glm::vec3 c = poses.Position(tipBone);
    const glm::quat tipRotation = poses.Rotation(tipBone);
    const float upper = glm::length(b - a);
    const float lower = glm::length(c - b);
    const glm::vec3 toGoal = goal - a;
    const float distance = glm::length(toGoal);
    if (upper < 1e-6f || lower < 1e-6f || distance < 1e-6f) return tipRotation;
    const glm::vec3 dir = toGoal / distance;

    // Out of reach: straight at the goal; too close: as folded as the bones allow.
    const float reach = std::clamp(distance, std::abs(upper - lower) + 1e-5f, upper + lower);
    const float cosRoot = std::clamp((upper * upper + reach * reach - lower * lower) / (2.0f * upper * reach), -1.0f, 1.0f);
    const float sinRoot = std::sqrt(std::max(0.0f, 1.0f - cosRoot * cosRoot));

    // The bend plane: towards the pole when given, else the way the limb bends now.
    glm::vec3 bend;
    if (!(pole && Perpendicular(*pole - a, dir, bend)) && !Perpendicular(b - a, dir, bend) &&
        !Perpendicular(c - b, dir, bend)) {
        bend = AnyPerpendicular(dir);
    }
    const glm::vec3 midGoal = a + dir * (upper * cosRoot) + bend * (upper * sinRoot);
    const glm::vec3 tipGoal = a + dir * reach;

    const glm::quat rootTurn = FromToRotation(b - a, midGoal - a);
    const glm::vec3 midNow = a + rootTurn * (b - a);
    const glm::vec3 tipNow = a + rootTurn * (c - a);
    const glm::quat midTurn = FromToRotation(tipNow - midNow, tipGoal - midNow) * rootTurn;
    const glm::quat midRotation = poses.Rotation(midBone);
    poses.SetRotation(rootBone, rootTurn * poses.Rotation(rootBone));
    poses.SetRotation(midBone, midTurn * midRotation);
    return glm::normalize(midTurn * tipRotation);
}

void TwoBoneIKConstraint::GetDrivenTransforms(std::vector<Transform*>& out) const {
    for (Transform* t : {root.get(), mid.get(), tip.get()}) {
        if (t) out.push_back(t);
    }
}

void TwoBoneIKConstraint::GetSourceTransforms(std::vector<Transform*>& out) const {
    for (Transform* t : {target.get(), hint.get()}) {
        if (t) out.push_back(t);
    }
}

void TwoBoneIKConstraint::Solve(PoseTable& poses, float weight) {
    Transform* r = root.get();
    Transform* m = mid.get();
    Transform* t = tip.get();
    Transform* goal = target.get();
    if (!r || !m || !t || !goal) return;
    const PoseTable::Bone rb = poses.Find(*r), mb = poses.Find(*m), tb = poses.Find(*t), gb = poses.Find(*goal);
    const glm::quat r0 = r->localRotation(), m0 = m->localRotation(), t0 = t->localRotation();

    glm::vec3 goalPosition = glm::mix(poses.Position(tb), poses.Position(gb), Mathf::Clamp01(targetPositionWeight));
    glm::vec3 pole;
    const glm::vec3* polePtr = nullptr;
    if (Transform* h = hint.get(); h && hintWeight > 0.0f) {
        pole = glm::mix(poses.Position(mb), poses.Position(*h), Mathf::Clamp01(hintWeight));
        polePtr = &pole;
    }
    const glm::quat tipRotation = SolveChain(poses, rb, mb, tb, goalPosition, polePtr);
    poses.SetRotation(tb, Slerp(tipRotation, poses.Rotation(gb), targetRotationWeight));

    if (weight >= 1.0f) return;
    poses.SetLocalRotation(rb, Slerp(r0, r->localRotation(), weight));
    poses.SetLocalRotation(mb, Slerp(m0, m->localRotation(), weight));
    poses.SetLocalRotation(tb, Slerp(t0, t->localRotation(), weight));
}

}  // namespace engine
