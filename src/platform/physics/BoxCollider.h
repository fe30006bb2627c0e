#pragma once
#include "platform/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    glm::vec3 center() const { return center_; }
    void SetCenter(glm::vec3 center);
    glm::vec3 size() const { return size_; }
    void SetSize(glm::vec3 size);

    void BuildShape(detail::ShapeHolder& out, glm::vec3 scale) const override;
    glm::vec3 LocalCenter() const override { return center_; }
    float Volume(glm::vec3 scale) const override;

private:
    glm::vec3 center_{0.0f};  // Box centre in the object's local space (m)
    glm::vec3 size_{1.0f};    // Edge lengths before the object's scale (m)
};

}  // namespace engine
