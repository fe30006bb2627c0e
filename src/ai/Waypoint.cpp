/*
 * Reads the transform on each call, so moved nodes count at once.
 */
#include "ai/Waypoint.h"

#include "platform/core/Transform.h"

namespace OrvaneVehicleAi {

glm::vec3 waypoint::Position() const { return transform().position(); }

}  // namespace OrvaneVehicleAi
