#pragma once
#include <span>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

// Ramer-Douglas-Peucker reduction of a polyline: keeps the first and last points and as few others as
// needed for every original point to lie within tolerance (m) of the reduced polyline. Points keep
// their order. A tolerance of 0 or less (or NaN) drops only points lying on the line (to within rounding).
std::vector<glm::vec3> ReducePoints(std::span<const glm::vec3> points, float tolerance);
// Same reduction, returning the indices of the kept points in ascending order.
std::vector<int> ReducePointIndices(std::span<const glm::vec3> points, float tolerance);

}  // namespace engine
