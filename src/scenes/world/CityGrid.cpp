/*
 * Turns the block count and the two widths into coordinates, with the city centred on the origin
 * and the same numbers used for x and z. Everything derives from HalfExtent through Street, so a
 * changed size moves streets, blocks and lanes together.
 */
#include "scenes/world/CityGrid.h"

#include <algorithm>
#include <cmath>

#include "platform/math/Mathf.h"

namespace scenes {

float CityGrid::HalfExtent() const {
    // There is one more street than blocks: 5 * 64 + 6 * 18 = 428, so the half extent is 214 m by
    // default.
    return 0.5f * (static_cast<float>(blocks) * blockSize + static_cast<float>(blocks + 1) * streetWidth);
}

float CityGrid::Street(int i) const {
    // Default streets lie 82 m apart, from -205 for street 0 to 205 for street 5.
    return -HalfExtent() + streetWidth * 0.5f + static_cast<float>(i) * (blockSize + streetWidth);
}

float CityGrid::BlockStart(int i) const { return Street(i) + streetWidth * 0.5f; }

float CityGrid::BlockMiddle(int i) const { return BlockStart(i) + blockSize * 0.5f; }

bool CityGrid::OnStreet(glm::vec3 p) const {
    const float half = HalfExtent();
    // The strips tested below have no ends, so points outside the city must be ruled out first.
    // Height is ignored.
    if (std::abs(p.x) > half || std::abs(p.z) > half) return false;
    for (int i = 0; i <= blocks; ++i) {
        const float s = Street(i);
        if (std::abs(p.x - s) <= streetWidth * 0.5f || std::abs(p.z - s) <= streetWidth * 0.5f) return true;
    }
    return false;
}

std::vector<glm::vec3> CityGrid::RingLane(int ring, bool counterClockwise, float offset, float cornerRadius) const {
    // The ring must leave this positive, which with five blocks means 0 to 2.
    const float a = Street(blocks - ring) + (counterClockwise ? offset : -offset);
    // Two corners share a side of length 2a, so this limit keeps their arcs from meeting.
    const float r = std::min(cornerRadius, a * 0.5f);
    // Corners in counter-clockwise order, each with the quarter turn that rounds it.
    const glm::vec2 corners[4] = {{a, -a}, {a, a}, {-a, a}, {-a, -a}};
    std::vector<glm::vec3> points;
    constexpr int kArcSteps = 4;
    for (int c = 0; c < 4; ++c) {
        const glm::vec2 corner = corners[c];
        const glm::vec2 in = glm::normalize(corner - corners[(c + 3) % 4]);   // arriving direction
        const glm::vec2 out = glm::normalize(corners[(c + 1) % 4] - corner);  // leaving direction
        const glm::vec2 centre = corner - in * r + out * r;
        for (int k = 0; k <= kArcSteps; ++k) {
            const float t = static_cast<float>(k) / kArcSteps * engine::Mathf::PI * 0.5f;
            // Runs from the tangent point on the arriving side (t = 0) to the one on the leaving
            // side. The first point is not repeated at the end of the list.
            const glm::vec2 p = centre - out * (r * std::cos(t)) + in * (r * std::sin(t));
            points.emplace_back(p.x, 0.0f, p.y);
        }
    }
    if (!counterClockwise) std::reverse(points.begin(), points.end());
    return points;
}

}  // namespace scenes
