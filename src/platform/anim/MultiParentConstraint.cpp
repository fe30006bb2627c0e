#include "platform/anim/MultiParentConstraint.h"

#include "platform/math/Rotation.h"

namespace engine {

void MultiParentConstraint::GetDrivenTransforms(std::vector<Transform*>& out) const {
    if (Transform* t = constrainedObject.get()) out.push_back(t);
}

void MultiParentConstraint::Bind() {
    offsets_.assign(sourceObjects.size(), Offset{});
    Transform* c = constrainedObject.get();
    if (!c) return;
    for (std::size_t i = 0; i < sourceObjects.size(); ++i) {
        Transform* s = sourceObjects[i].transform.get();
        if (!s) continue;
        glm::quat inv = glm::inverse(s->rotation());
        if (maintainPositionOffset) offsets_[i].position = inv * (c->position() - s->position());
        if (maintainRotationOffset) offsets_[i].rotation = inv * c->rotation();
    }
}

void MultiParentConstraint::Solve(float weight) {
    Transform* c = constrainedObject.get();
    if (!c) return;
    if (offsets_.size() != sourceObjects.size()) Bind();

    glm::vec3 position(0.0f);
    glm::quat rotation(0.0f, 0.0f, 0.0f, 0.0f);
    float total = 0.0f;
    bool first = true;
    glm::quat reference;
    for (std::size_t i = 0; i < sourceObjects.size(); ++i) {
        Transform* s = sourceObjects[i].transform.get();
        float w = sourceObjects[i].weight;
        if (!s || !(w > 0.0f)) continue;
        position += w * (s->position() + s->rotation() * offsets_[i].position);
        glm::quat q = s->rotation() * offsets_[i].rotation;
        if (first) reference = q;
        first = false;
        // Sum on one hemisphere so opposite signs of the same rotation do not cancel.
        if (glm::dot(q, reference) < 0.0f) q = -q;
        rotation = rotation + q * w;
        total += w;
    }
    if (total <= 0.0f) return;
    if (constrainPosition) c->SetPosition(glm::mix(c->position(), position / total, weight));
    if (constrainRotation) c->SetRotation(Nlerp(c->rotation(), glm::normalize(rotation), weight));
}

}  // namespace engine
