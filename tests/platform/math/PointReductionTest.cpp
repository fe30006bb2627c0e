/*
 * Thins polylines to a tolerance and measures, independently of the reduction, how far each
 * dropped point lies from the line that remains. ReducePoints supplies the points and
 * ReducePointIndices their positions in the input. DistanceToPolyline is the yardstick, and Wiggle
 * and a closed loop are the larger inputs. Small inputs then fix what happens for empty, straight
 * and zero or NaN tolerance cases.
 */
#include "platform/math/PointReduction.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include <glm/gtc/constants.hpp>

namespace engine {
namespace {

// Tries each segment in turn and keeps the smallest distance. An empty line gives the largest
// float, so it fails a tolerance check.
float DistanceToPolyline(glm::vec3 p, const std::vector<glm::vec3>& line) {
    float best = std::numeric_limits<float>::max();
    for (size_t i = 0; i + 1 < line.size(); ++i) {
        const glm::vec3 ab = line[i + 1] - line[i];
        const float len = glm::dot(ab, ab);
        // Clamping keeps the nearest point on the segment: for a segment from x = 0 to 4 and a
        // point at 6, s is 24 / 16 = 1.5, cut to 1, and the distance is 2. A segment of no length
        // uses its start.
        const float s = len > 0 ? std::clamp(glm::dot(p - line[i], ab) / len, 0.0f, 1.0f) : 0.0f;
        best = std::min(best, glm::length(p - (line[i] + ab * s)));
    }
    if (line.size() == 1) best = glm::length(p - line[0]);
    return best;
}

// The small ripple of 0.05 is below both tolerances used with this line.
std::vector<glm::vec3> Wiggle(int n) {
    std::vector<glm::vec3> pts;
    for (int i = 0; i < n; ++i) {
        const float x = static_cast<float>(i);
        pts.push_back({x, 3.0f * std::sin(x * 0.2f) + 0.05f * std::sin(x * 3.1f), 0.5f * std::cos(x * 0.07f)});
    }
    return pts;
}

TEST(PointReduction, KeepsEndsAndEveryPointWithinTolerance) {
    struct Case {
        const char* name;
        std::vector<glm::vec3> points;
        float tolerance;
    };
    std::vector<glm::vec3> loop;  // a closed outline: starts and ends at the same point
    // With first and last point together, the chord between them has almost no direction, yet the
    // far side, 20 away, must survive.
    for (int i = 0; i <= 40; ++i) {
        const float a = glm::two_pi<float>() * i / 40.0f;
        loop.push_back({10 * std::cos(a), 0, 10 * std::sin(a)});
    }
    const Case cases[] = {
        {"wiggle coarse", Wiggle(500), 1.0f},
        {"wiggle fine", Wiggle(500), 0.1f},
        {"loop", loop, 0.5f},
    };
    for (const auto& c : cases) {
        const auto reduced = ReducePoints(c.points, c.tolerance);
        ASSERT_GE(reduced.size(), 2u) << c.name;
        EXPECT_LT(reduced.size(), c.points.size()) << c.name;
        EXPECT_EQ(reduced.front(), c.points.front()) << c.name;
        EXPECT_EQ(reduced.back(), c.points.back()) << c.name;
        for (const auto& p : c.points) EXPECT_LE(DistanceToPolyline(p, reduced), c.tolerance + 1e-5f) << c.name;
        // Kept points are original points in their original order.
        const auto idx = ReducePointIndices(c.points, c.tolerance);
        EXPECT_TRUE(std::is_sorted(idx.begin(), idx.end()));
    }
}

TEST(PointReduction, SmallInputsAndStraightLines) {
    EXPECT_TRUE(ReducePoints({}, 1.0f).empty());
    const std::vector<glm::vec3> two = {{0, 0, 0}, {1, 0, 0}};
    EXPECT_EQ(ReducePoints(two, 1.0f), two);
    std::vector<glm::vec3> straight;
    for (int i = 0; i < 20; ++i) straight.push_back({0, 0, static_cast<float>(i)});
    // The inner points lie exactly on the line, so even a zero tolerance drops them.
    EXPECT_EQ(ReducePoints(straight, 0.0f).size(), 2u);
    // A zero tolerance keeps every corner.
    const std::vector<glm::vec3> zigzag = {{0, 0, 0}, {1, 0, 1}, {2, 0, 0}, {3, 0, 1}};
    EXPECT_EQ(ReducePoints(zigzag, 0.0f).size(), 4u);
    // A NaN tolerance acts like zero and keeps the corners.
    EXPECT_EQ(ReducePoints(zigzag, std::nanf("")).size(), 4u);
    // Both inner corners are about 0.63 from the line between the ends, well within 5.
    EXPECT_EQ(ReducePoints(zigzag, 5.0f).size(), 2u);
}

}  // namespace
}  // namespace engine
