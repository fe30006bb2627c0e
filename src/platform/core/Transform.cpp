#include "platform/core/Transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"
#include "platform/math/Rotation.h"

namespace engine {

void Transform::SetLocalPosition(glm::vec3 p) {
    localPosition_ = p;
    ++version_;
}

void Transform::SetLocalRotation(glm::quat r) {
    localRotation_ = glm::normalize(r);
    ++version_;
}

void Transform::SetLocalScale(glm::vec3 s) {
    localScale_ = s;
    ++version_;
}

void Transform::SetLocalPositionAndRotation(glm::vec3 p, glm::quat r) {
    localPosition_ = p;
    localRotation_ = glm::normalize(r);
    ++version_;
}

glm::vec3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

glm::quat Transform::rotation() const {
    return parent_ ? glm::normalize(parent_->rotation() * localRotation_) : localRotation_;
}

glm::vec3 Transform::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }

void Transform::SetPosition(glm::vec3 p) { SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p); }

void Transform::SetRotation(glm::quat r) {
    SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * r : r);
}

void Transform::SetPositionAndRotation(glm::vec3 p, glm::quat r) {
    if (parent_) {
        SetLocalPositionAndRotation(parent_->InverseTransformPoint(p), glm::inverse(parent_->rotation()) * r);
    } else {
        SetLocalPositionAndRotation(p, r);
    }
}

glm::vec3 Transform::eulerAngles() const { return EulerAngles(rotation()); }
glm::vec3 Transform::localEulerAngles() const { return EulerAngles(localRotation_); }
void Transform::SetEulerAngles(glm::vec3 degrees) { SetRotation(Euler(degrees)); }
void Transform::SetLocalEulerAngles(glm::vec3 degrees) { SetLocalRotation(Euler(degrees)); }

glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::right() const { return rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0, 1, 0); }

void Transform::SetForward(glm::vec3 direction) {
    if (glm::dot(direction, direction) < 1e-12f) return;
    SetRotation(LookRotation(glm::normalize(direction), glm::vec3(0, 1, 0)));
}

glm::mat4 Transform::localToWorldMatrix() const {
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                      glm::scale(glm::mat4(1.0f), localScale_);
    return parent_ ? parent_->localToWorldMatrix() * local : local;
}

glm::mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

glm::vec3 Transform::TransformPoint(glm::vec3 p) const {
    glm::vec3 local = localPosition_ + localRotation_ * (localScale_ * p);
    return parent_ ? parent_->TransformPoint(local) : local;
}

glm::vec3 Transform::InverseTransformPoint(glm::vec3 p) const {
    glm::vec3 inParent = parent_ ? parent_->InverseTransformPoint(p) : p;
    glm::vec3 unrotated = glm::inverse(localRotation_) * (inParent - localPosition_);
    auto safeDiv = [](float v, float s) { return s == 0.0f ? 0.0f : v / s; };
    return {safeDiv(unrotated.x, localScale_.x), safeDiv(unrotated.y, localScale_.y),
            safeDiv(unrotated.z, localScale_.z)};
}

glm::vec3 Transform::TransformDirection(glm::vec3 d) const { return rotation() * d; }
glm::vec3 Transform::InverseTransformDirection(glm::vec3 d) const { return glm::inverse(rotation()) * d; }

glm::vec3 Transform::TransformVector(glm::vec3 v) const {
    glm::vec3 local = localRotation_ * (localScale_ * v);
    return parent_ ? parent_->TransformVector(local) : local;
}

glm::vec3 Transform::InverseTransformVector(glm::vec3 v) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(v, 0.0f));
}

void Transform::Translate(glm::vec3 delta, Space space) {
    SetPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

void Transform::Rotate(glm::vec3 eulerDegrees, Space space) {
    glm::quat r = Euler(eulerDegrees);
    if (space == Space::Self) SetLocalRotation(localRotation_ * r);
    else SetRotation(r * rotation());
}

void Transform::RotateAround(glm::vec3 point, glm::vec3 axis, float degrees) {
    glm::quat r = AngleAxis(degrees, axis);
    SetPositionAndRotation(point + r * (position() - point), r * rotation());
}

void Transform::LookAt(glm::vec3 target, glm::vec3 worldUp) {
    glm::vec3 dir = target - position();
    if (glm::dot(dir, dir) < 1e-12f) return;
    SetRotation(LookRotation(glm::normalize(dir), worldUp));
}

void Transform::DetachFromParent() {
    if (!parent_) return;
    std::erase(parent_->children_, this);
    parent_ = nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent && (newParent == this || newParent->IsChildOf(this))) return;  // no cycles
    glm::vec3 worldPos = position();
    glm::quat worldRot = rotation();
    DetachFromParent();
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) SetPositionAndRotation(worldPos, worldRot);
    else ++version_;
    gameObject_->OnParentChanged();
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty() && current) {
        size_t slash = path.find('/');
        std::string_view head = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const Transform* next = nullptr;
        for (Transform* c : current->children_) {
            if (c->gameObject().name == head) {
                next = c;
                break;
            }
        }
        current = next;
    }
    return const_cast<Transform*>(current == this ? nullptr : current);
}

Transform* Transform::FindDeep(std::string_view name) const {
    for (Transform* c : children_) {
        if (c->gameObject().name == name) return c;
        if (Transform* found = c->FindDeep(name)) return found;
    }
    return nullptr;
}

std::string Transform::Path() const {
    return parent_ ? parent_->Path() + "/" + gameObject_->name : gameObject_->name;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    std::erase(siblings, this);
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == other) return true;
    }
    return false;
}

}  // namespace engine
