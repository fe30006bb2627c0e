#include "platform/math/PointReduction.h"

#include <algorithm>
#include <utility>

namespace engine {

namespace {

float DistanceSqToSegment(glm::vec3 p, glm::vec3 a, glm::vec3 b) {
    const glm::vec3 ab = b - a;
    const float lenSq = glm::dot(ab, ab);
    // A closed outline starts and ends at one point: measure to that point then.
    const float s = lenSq > 0.0f ? std::clamp(glm::dot(p - a, ab) / lenSq, 0.0f, 1.0f) : 0.0f;
    const glm::vec3 d = p - (a + ab * s);
    return glm::dot(d, d);
}

}  // namespace

std::vector<int> ReducePointIndices(std::span<const glm::vec3> points, float tolerance) {
    const int n = static_cast<int>(points.size());
    std::vector<int> kept;
    if (n == 0) return kept;
    if (n <= 2) {
        for (int i = 0; i < n; ++i) kept.push_back(i);
        return kept;
    }
    const float tolSq = tolerance > 0.0f ? tolerance * tolerance : 0.0f;
    std::vector<bool> keep(static_cast<size_t>(n), false);
    keep.front() = keep.back() = true;
    // Explicit stack: long recorded paths would otherwise recurse thousands deep.
    std::vector<std::pair<int, int>> stack{{0, n - 1}};
    while (!stack.empty()) {
        const auto [first, last] = stack.back();
        stack.pop_back();
        float worst = -1.0f;
        int worstIndex = -1;
        // Rounding alone must not keep a point that lies on the line, even at zero tolerance.
        const glm::vec3 span = points[last] - points[first];
        const float limitSq = std::max(tolSq, 1e-12f * glm::dot(span, span));
        for (int i = first + 1; i < last; ++i) {
            const float d = DistanceSqToSegment(points[i], points[first], points[last]);
            if (d > worst) {
                worst = d;
                worstIndex = i;
            }
        }
        if (worstIndex >= 0 && worst > limitSq) {
            keep[static_cast<size_t>(worstIndex)] = true;
            stack.push_back({first, worstIndex});
            stack.push_back({worstIndex, last});
        }
    }
    for (int i = 0; i < n; ++i) {
        if (keep[static_cast<size_t>(i)]) kept.push_back(i);
    }
    return kept;
}

std::vector<glm::vec3> ReducePoints(std::span<const glm::vec3> points, float tolerance) {
    std::vector<glm::vec3> out;
    for (int i : ReducePointIndices(points, tolerance)) out.push_back(points[static_cast<size_t>(i)]);
    return out;
}

}  // namespace engine
