#pragma once
// Base of every collider. While enabled and active in the hierarchy it takes part in its
// scene's physics world: as part of the nearest Rigidbody at or above its object, or as a
// static collider when there is none. Triggers report overlaps and push nothing.
#include <memory>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/math/Bounds.h"
#include "platform/physics/PhysicMaterial.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;

namespace detail {
struct ColliderState;
struct ShapeHolder;
}  // namespace detail

class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);

    // The collider's material, shared with every collider given the same one; made on first use.
    const std::shared_ptr<PhysicMaterial>& material();
    void SetMaterial(std::shared_ptr<PhysicMaterial> material);
    // The material in use, or null for the default (friction 0.6, no bounce).
    const PhysicMaterial* materialOrNull() const { return material_.get(); }

    // The nearest enabled Rigidbody at or above this object, or null.
    Rigidbody* attachedRigidbody() const;
    // World-space box around the shape as it stands now.
    Bounds bounds() const;

    void OnEnable() override;
    void OnDisable() override;

    // --- used by the physics world ---
    detail::ColliderState& state() const { return *state_; }
    PhysicsWorld* world() const { return world_; }
    void BindWorld(PhysicsWorld* world) { world_ = world; }
    // Bullet shape for the object's world scale; the centre offset is applied by the world.
    virtual void BuildShape(detail::ShapeHolder& out, glm::vec3 scale) const = 0;
    // Centre of the shape in the object's local (scaled) space.
    virtual glm::vec3 LocalCenter() const { return glm::vec3(0.0f); }
    // Volume at a world scale (m³), for spreading a body's mass over its colliders.
    virtual float Volume(glm::vec3 scale) const = 0;
    // Triangle meshes never join a moving body.
    virtual bool IsStaticOnly() const { return false; }
    virtual bool IsCharacter() const { return false; }

protected:
    // Geometry setters call this so the shape is rebuilt before the next step or query.
    void ShapeChanged();

private:
    bool isTrigger_ = false;
    std::shared_ptr<PhysicMaterial> material_;
    std::unique_ptr<detail::ColliderState> state_;
    PhysicsWorld* world_ = nullptr;
};

}  // namespace engine
