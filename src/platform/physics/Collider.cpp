/*
 * Common behaviour of colliders: joining and leaving the physics world, material, owning body and
 * bounds. OnEnable registers with the world, and OnDisable or the destructor withdraws; changes in
 * between are only flagged, for the world to handle later.
 */
#include "platform/physics/Collider.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/detail/ColliderState.h"
#include "platform/physics/detail/Poses.h"

namespace engine {

Collider::Collider() : state_(std::make_unique<detail::ColliderState>()) {}

Collider::~Collider() {
    if (world_) world_->RemoveCollider(*this);
}

void Collider::SetIsTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    if (world_) world_->MarkDirty();
}

const std::shared_ptr<PhysicMaterial>& Collider::material() {
    // Until this runs, materialOrNull() returns null and the defaults apply.
    if (!material_) material_ = std::make_shared<PhysicMaterial>();
    return material_;
}

void Collider::SetMaterial(std::shared_ptr<PhysicMaterial> material) { material_ = std::move(material); }

Rigidbody* Collider::attachedRigidbody() const {
    for (const Transform* t = &transform(); t; t = t->parent()) {
        // The first Rigidbody found decides: if it is disabled the result is null, and parents
        // further up are not tried.
        if (auto* body = t->gameObject().GetComponent<Rigidbody>()) return body->isActiveAndEnabled() ? body : nullptr;
    }
    return nullptr;
}

Bounds Collider::bounds() const {
    const glm::vec3 scale = detail::ShapeScale(transform());
    detail::ShapeHolder temporary;
    const btCollisionShape* shape = state_->holder.shape.get();
    // A missing, stale or differently scaled shape is replaced by a temporary one, so the answer
    // is current while the stored shape stays untouched.
    if (!shape || state_->shapeDirty || state_->builtScale != scale) {
        BuildShape(temporary, scale);
        shape = temporary.shape.get();
    }
    btVector3 lo;
    btVector3 hi;
    shape->getAabb(detail::ColliderPose(*this).ToBt(), lo, hi);
    const glm::vec3 min = detail::ToGlm(lo);
    const glm::vec3 max = detail::ToGlm(hi);
    return {(min + max) * 0.5f, (max - min) * 0.5f};
}

void Collider::OnEnable() {
    PhysicsWorld::For(*this).AddCollider(*this);
}

void Collider::OnDisable() {
    if (world_) world_->RemoveCollider(*this);
}

void Collider::ShapeChanged() {
    // Set even without a world, so a change made while disabled is not lost.
    state_->shapeDirty = true;
    if (world_) world_->MarkDirty();
}

}  // namespace engine
