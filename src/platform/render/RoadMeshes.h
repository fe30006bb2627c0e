#pragma once
// Flat meshes laid along a path on the ground: road surfaces and lane markings.
// Paths are polylines in world or object space; the strips lie in the horizontal plane
// through each point, lifted by `lift` so they draw over the surface beneath.
#include <vector>

#include <glm/vec3.hpp>

#include "platform/render/Mesh.h"

namespace engine::RoadMeshes {

struct DashPattern {
    float width = 0.15f;      // marking width (m)
    float dashLength = 3.0f;  // painted length (m); 0 or less gives no marking
    float gapLength = 6.0f;   // unpainted length between dashes (m); 0 or less is a solid line
    float lift = 0.01f;       // height above the path (m)
    float offset = 0.0f;      // sideways shift, + to the right of the direction of travel (m)
};

// A continuous strip of `width` centred on the path (a road surface).
Mesh Strip(const std::vector<glm::vec3>& path, float width, float lift = 0.0f);
// Dashes along the path; the pattern restarts at the path's start, not at each point.
Mesh DashedLine(const std::vector<glm::vec3>& path, const DashPattern& pattern);

}  // namespace engine::RoadMeshes
