#pragma once
#include "platform/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
public:
    glm::vec3 center() const { return center_; }
    void SetCenter(glm::vec3 center);
    float radius() const { return radius_; }
    void SetRadius(float radius);
    float height() const { return height_; }
    void SetHeight(float height);
    int direction() const { return direction_; }
    void SetDirection(int axis);

    void BuildShape(detail::ShapeHolder& out, glm::vec3 scale) const override;
    glm::vec3 LocalCenter() const override { return center_; }
    float Volume(glm::vec3 scale) const override;

private:
    // Radius and distance between the cap centres at a world scale (m).
    void Scaled(glm::vec3 scale, float& radius, float& cylinder) const;

    glm::vec3 center_{0.0f};  // Capsule centre in the object's local space (m)
    float radius_ = 0.5f;     // Cap radius before scale (m)
    float height_ = 2.0f;     // Total length, caps included, before scale (m)
    int direction_ = 1;       // Local axis the capsule lies along: 0 x, 1 y, 2 z
};

}  // namespace engine
