/*
 * Checks the flat road geometry, dashed markings and continuous strips, by measuring the triangles
 * they are made of. PaintedLength turns area back into metres of paint, and ExpectFacesUp makes
 * sure the surface can be seen from above. The dash table compares piece counts and painted
 * length; the other tests look at exact vertex positions and therefore rely on the order in which
 * vertices are added.
 */
#include <gtest/gtest.h>

#include <vector>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "platform/render/RoadMeshes.h"

using namespace engine;

namespace {

// Painted area over the marking's width.
float PaintedLength(const Mesh& mesh, float width) {
    float area = 0.0f;
    for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
        glm::vec3 a = mesh.positions[mesh.indices[i]], b = mesh.positions[mesh.indices[i + 1]],
                  c = mesh.positions[mesh.indices[i + 2]];
        // Half the length of the cross product is the triangle's area. A dash of 3 m and width w
        // adds 3w, which gives 3 again after the division.
        area += glm::length(glm::cross(b - a, c - a)) * 0.5f;
    }
    return area / width;
}

void ExpectFacesUp(const Mesh& mesh) {
    ASSERT_TRUE(mesh.IsValid());
    for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
        glm::vec3 a = mesh.positions[mesh.indices[i]], b = mesh.positions[mesh.indices[i + 1]],
                  c = mesh.positions[mesh.indices[i + 2]];
        // On the ground plane a positive y means counter-clockwise seen from above, which is the
        // visible side.
        EXPECT_GT(glm::cross(b - a, c - a).y, 0.0f);
    }
}

struct DashCase {
    const char* name;
    std::vector<glm::vec3> path;
    float dash, gap;
    // Separate quads, not dashes: a dash that crosses a corner counts once for each segment it
    // touches.
    std::size_t pieces;
    float painted;  // m
};

TEST(RoadMeshes, DashesFollowThePatternAlongThePath) {
    const DashCase cases[] = {
        {"straight", {{0, 0, 0}, {0, 0, 20}}, 3, 2, 4, 12},
        {"ends inside a dash", {{0, 0, 0}, {0, 0, 11}}, 3, 2, 3, 7},
        // The dash over the corner at 10 m is split in two pieces: 0-5, 8-10 | 10-13, 16-20.
        {"corner", {{0, 0, 0}, {0, 0, 10}, {10, 0, 10}}, 5, 3, 4, 14},
        {"solid", {{0, 0, 0}, {0, 0, 5}, {5, 0, 5}}, 1, 0, 2, 10},
        {"repeated points are skipped", {{0, 0, 0}, {0, 0, 0}, {0, 0, 10}}, 5, 5, 1, 5},
        {"single point", {{0, 0, 0}}, 3, 2, 0, 0},
        {"no dash length", {{0, 0, 0}, {0, 0, 20}}, 0, 2, 0, 0},
    };
    for (const auto& c : cases) {
        RoadMeshes::DashPattern pattern;
        pattern.dashLength = c.dash;
        pattern.gapLength = c.gap;
        Mesh mesh = RoadMeshes::DashedLine(c.path, pattern);
        // Each piece has four vertices of its own. The 11 m path gives 0-3, 5-8 and 10-11: three
        // pieces, 12 vertices and 7 m of paint.
        EXPECT_EQ(mesh.positions.size() / 4, c.pieces) << c.name;
        EXPECT_NEAR(PaintedLength(mesh, pattern.width), c.painted, 1e-3f) << c.name;
        ExpectFacesUp(mesh);
    }
}

TEST(RoadMeshes, DashesAreLiftedAndShiftedToTheRight) {
    RoadMeshes::DashPattern pattern;
    // Width 0.2 around an offset of 1.5 puts the edges at x = 1.4 and x = 1.6, both 0.1 from the
    // middle.
    pattern.width = 0.2f;
    pattern.offset = 1.5f;
    pattern.lift = 0.05f;
    Mesh mesh = RoadMeshes::DashedLine({{0, 0, 0}, {0, 0, 10}}, pattern);
    ASSERT_FALSE(mesh.empty());
    for (const auto& p : mesh.positions) {
        EXPECT_NEAR(p.y, 0.05f, 1e-6f);
        // Travelling along +z, right is +x.
        EXPECT_NEAR(std::abs(p.x - 1.5f), 0.1f, 1e-5f);
    }
}

TEST(RoadMeshes, StripKeepsItsWidthThroughBends) {
    Mesh strip = RoadMeshes::Strip({{0, 0, 0}, {0, 0, 10}, {10, 0, 20}}, 4.0f);
    ExpectFacesUp(strip);
    ASSERT_EQ(strip.positions.size(), 6u);  // shared vertices: no gaps at the joint
    // The ends are square to their segments and exactly as wide as asked.
    EXPECT_NEAR(glm::length(strip.positions[1] - strip.positions[0]), 4.0f, 1e-4f);
    EXPECT_NEAR(glm::length(strip.positions[5] - strip.positions[4]), 4.0f, 1e-4f);
    // At the 45-degree bend the mitre is longer, by 1 / cos(22.5°).
    EXPECT_NEAR(glm::length(strip.positions[3] - strip.positions[2]), 4.0f / std::cos(glm::radians(22.5f)), 1e-3f);
    // A single point has no direction and a zero width no area, so both give an empty mesh instead
    // of degenerate triangles.
    EXPECT_TRUE(RoadMeshes::Strip({{0, 0, 0}}, 4.0f).empty());
    EXPECT_TRUE(RoadMeshes::Strip({{0, 0, 0}, {0, 0, 5}}, 0.0f).empty());
}

}  // namespace
