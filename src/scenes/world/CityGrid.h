#pragma once
// The street plan of the city: a square of blocks with streets between them and a ring road
// round the outside. Street i runs along x = Street(i) and along z = Street(i), i = 0..blocks.
#include <vector>

#include <glm/glm.hpp>

namespace scenes {

struct CityGrid {
    int blocks = 5;              // Blocks along each side
    float blockSize = 64.0f;     // Kerb to kerb across a block (m)
    float streetWidth = 18.0f;   // Kerb to kerb across a street (m)
    float laneOffset = 2.25f;    // Centre line to the middle of the inner lane (m)
    float outerLaneOffset = 6.75f;  // Centre line to the middle of the outer lane (m)

    // Centre of the city to the outer kerb of the ring road (m).
    float HalfExtent() const;
    // Centre-line coordinate of street i.
    float Street(int i) const;
    // Near kerb and middle of block i (between streets i and i + 1).
    float BlockStart(int i) const;
    float BlockMiddle(int i) const;
    // Whether a point lies on the asphalt of some street (inside the ring road's outer kerb).
    bool OnStreet(glm::vec3 p) const;

    // A closed lane round the square of streets `ring` and `blocks - ring`, `offset` metres to the
    // right of travel, with corners rounded by `cornerRadius`. Counter-clockwise seen from above
    // (+x, then +z) puts it outside the square, clockwise inside.
    std::vector<glm::vec3> RingLane(int ring, bool counterClockwise, float offset, float cornerRadius) const;
};

}  // namespace scenes
