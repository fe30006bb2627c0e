#pragma once
#include "platform/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    glm::vec3 center() const { return center_; }
    void SetCenter(glm::vec3 center);
    float radius() const { return radius_; }
    void SetRadius(float radius);

    void BuildShape(detail::ShapeHolder& out, glm::vec3 scale) const override;
    glm::vec3 LocalCenter() const override { return center_; }
    float Volume(glm::vec3 scale) const override;

private:
    float ScaledRadius(glm::vec3 scale) const;

    glm::vec3 center_{0.0f};  // Sphere centre in the object's local space (m)
    float radius_ = 0.5f;     // Before the object's scale; the largest scale axis applies (m)
};

}  // namespace engine
