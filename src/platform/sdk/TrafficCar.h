#pragma once
// One car of the traffic stand-in: where it is on which lane and how fast it goes.
#include "platform/core/Component.h"

namespace engine {

class TrafficCar : public Component {
public:
    int lane = 0;               // index into the traffic system's lanes
    float distance = 0.0f;      // along the lane (m)
    float speed = 0.0f;         // now (m/s)
    float cruiseSpeed = 10.0f;  // when the road ahead is clear (m/s)
};

}  // namespace engine
