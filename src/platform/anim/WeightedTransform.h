#pragma once
// A source object of a constraint and how much it counts among the others.
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace engine {

struct WeightedTransform {
    Ref<Transform> transform;
    float weight = 1.0f;  // relative share, 0 or more
};

}  // namespace engine
