#pragma once
// The Arena's scenery beside the circuit: grandstand, pit building, start gantry, trees and the
// hills on the horizon. Only the solid pieces near the track collide.
#include <vector>

#include "scenes/world/CourseLine.h"

namespace engine {
class Scene;
class Transform;
}  // namespace engine

namespace scenes::arena {

// Stands along the outside of the main straight, which runs along +z at x = 0.
void BuildGrandstand(engine::Scene& scene, engine::Transform* parent, float outsideX, float fromZ, float toZ);
// A long garage block along the inside of the main straight.
void BuildPitBuilding(engine::Scene& scene, engine::Transform* parent, float insideX, float fromZ, float toZ);
// Two towers and a chequered banner over the track at the start line.
void BuildStartGantry(engine::Scene& scene, engine::Transform* parent, const CourseFrame& startLine, float halfSpan);
// Trees scattered over the grass, kept `clearance` metres from the centre line and out of `keepOut` boxes
// (min x, min z, max x, max z), and hills on a ring around the whole area.
struct KeepOut {
    float minX, minZ, maxX, maxZ;  // (m)
};
void BuildGreenery(engine::Scene& scene, engine::Transform* parent, const std::vector<CourseFrame>& frames,
                   float clearance, const std::vector<KeepOut>& keepOut);

}  // namespace scenes::arena
