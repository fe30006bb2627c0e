#pragma once
// A group of constraints (the RigConstraint components on this object and below it) with one
// overall weight that scales each constraint's own.
#include <vector>

#include "platform/core/Component.h"

namespace engine {

class RigConstraint;

class Rig : public Component {
public:
    float weight() const { return weight_; }
    void SetWeight(float weight);  // clamped to 0..1

    // Active and enabled constraints under this rig, in hierarchy order.
    std::vector<RigConstraint*> Constraints() const;

private:
    float weight_ = 1.0f;
};

}  // namespace engine
