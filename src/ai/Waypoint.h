#pragma once
// One node of a scene's drivable network: a scene object listing the nodes that can be reached
// from it. Edges are directed; an empty (destroyed) entry is ignored.
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace OrvaneVehicleAi {

class waypoint : public engine::Component {
public:
    std::vector<engine::Ref<waypoint>> connections;  // Reachable from here

    // The object's world position.
    glm::vec3 Position() const;
};

}  // namespace OrvaneVehicleAi
