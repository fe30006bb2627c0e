#pragma once
// Makes an object follow the weighted blend of several parents' poses, as if it were their
// child (keeping the offset it had from each in its default pose).
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/anim/RigConstraint.h"
#include "platform/anim/WeightedTransform.h"

namespace engine {

class MultiParentConstraint : public RigConstraint {
public:
    Ref<Transform> constrainedObject;
    std::vector<WeightedTransform> sourceObjects;
    bool maintainPositionOffset = true;  // keep the default pose's offset from each source
    bool maintainRotationOffset = true;
    bool constrainPosition = true;
    bool constrainRotation = true;

    void GetDrivenTransforms(std::vector<Transform*>& out) const override;
    void GetSourceTransforms(std::vector<Transform*>& out) const override;
    void Bind(PoseTable& poses) override;
    void Solve(PoseTable& poses, float weight) override;

private:
    struct Offset {
        glm::vec3 position{0.0f};                     // in the source's axes (m)
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};   // relative to the source
    };
    std::vector<Offset> offsets_;
};

}  // namespace engine
