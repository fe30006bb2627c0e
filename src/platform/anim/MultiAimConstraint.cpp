#include "platform/anim/MultiAimConstraint.h"

#include "platform/math/Rotation.h"

namespace engine {

void MultiAimConstraint::GetDrivenTransforms(std::vector<Transform*>& out) const {
    if (Transform* t = constrainedObject.get()) out.push_back(t);
}

bool MultiAimConstraint::Aimed(glm::quat& out) const {
    Transform* c = constrainedObject.get();
    if (!c) return false;
    glm::vec3 point(0.0f);
    float total = 0.0f;
    for (const auto& s : sourceObjects) {
        if (!s.transform || !(s.weight > 0.0f)) continue;
        point += s.weight * s.transform->position();
        total += s.weight;
    }
    if (total <= 0.0f) return false;
    glm::vec3 toTarget = point / total - c->position();
    if (glm::dot(toTarget, toTarget) < 1e-12f) return false;
    glm::quat turn = FromToRotation(c->rotation() * aimAxis, toTarget);
    float angle = Angle(glm::quat(1, 0, 0, 0), turn);
    if (angle > maxAngle && angle > 0.0f) turn = Slerp(glm::quat(1, 0, 0, 0), turn, std::max(maxAngle, 0.0f) / angle);
    out = turn * c->rotation();
    return true;
}

void MultiAimConstraint::Bind() {
    offset_ = glm::quat(1, 0, 0, 0);
    glm::quat aimed;
    if (maintainOffset && Aimed(aimed)) offset_ = glm::inverse(aimed) * constrainedObject->rotation();
}

void MultiAimConstraint::Solve(float weight) {
    glm::quat aimed;
    if (!Aimed(aimed)) return;
    Transform* c = constrainedObject.get();
    c->SetRotation(Nlerp(c->rotation(), aimed * offset_, weight));
}

}  // namespace engine
