#pragma once
// Turns an object (a head) so one of its axes points at the weighted centre of its sources.
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/anim/RigConstraint.h"
#include "platform/anim/WeightedTransform.h"

namespace engine {

class MultiAimConstraint : public RigConstraint {
public:
    Ref<Transform> constrainedObject;
    std::vector<WeightedTransform> sourceObjects;
    glm::vec3 aimAxis{0.0f, 0.0f, 1.0f};  // the object's own axis that is aimed
    bool maintainOffset = false;          // keep the default pose's turn away from the aim
    float maxAngle = 180.0f;              // furthest it turns from its default pose (degrees)

    void GetDrivenTransforms(std::vector<Transform*>& out) const override;
    void GetSourceTransforms(std::vector<Transform*>& out) const override;
    void Bind(PoseTable& poses) override;
    void Solve(PoseTable& poses, float weight) override;

private:
    // Rotation that aims the object from its current pose; false without a usable target.
    bool Aimed(PoseTable& poses, glm::quat& out) const;
    glm::quat offset_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace engine
