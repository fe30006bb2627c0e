/*
 * Samples a centre line at even parameter steps, shifts the samples sideways in bends, and
 * rebuilds a spline from the result. GenerateRacingLine runs the chain in a fixed order: offset,
 * smooth, drop close points, write. SimplifySpline is a separate later pass that reads the written
 * line back and thins its knots in place, so it needs a generated line first. The list helpers are
 * static and hold no state.
 */
#include "ai/RacingLineGenerator.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "ai/AiMath.h"
#include "platform/core/Debug.h"
#include "platform/math/PointReduction.h"

namespace OrvaneVehicleAi {

namespace {

// Tied to kSamples: 500 steps of 0.002 run from t = 0 to exactly one full pass, so changing one
// means changing the other.
constexpr float kStepT = 0.002f;        // Between samples (normalised)
constexpr float kMinHalfWidth = 1e-6f;  // Below this the centre line is kept (m)

engine::Spline AutoSmoothSpline(const std::vector<glm::vec3>& points, bool closed) {
    engine::Spline spline;
    for (const glm::vec3& p : points) spline.Add(p, engine::TangentMode::AutoSmooth);
    spline.SetClosed(closed);
    return spline;
}

}  // namespace

std::vector<glm::vec3> RacingLineGenerator::OffsetPoints(const engine::Spline& track) const {
    std::vector<glm::vec3> positions, tangents, ups;
    if (!track.empty()) {
        for (int i = 0; i < kSamples; ++i) {
            glm::vec3 p, t, u;
            track.Evaluate(static_cast<float>(i) * kStepT, p, t, u);
            positions.push_back(p);
            tangents.push_back(AiMath::Unit(t));
            ups.push_back(AiMath::Unit(u));
        }
    }
    const int n = static_cast<int>(positions.size());
    std::vector<float> curvature(static_cast<std::size_t>(n), 0.0f);
    // The bend at a sample is the angle between the tangents on either side of it, so it spans two
    // steps. The first and last samples lack a neighbour and keep zero.
    for (int i = 1; i + 1 < n; ++i) {
        // Rounding can push the dot product of two unit vectors just past 1, where acos returns
        // NaN.
        const float dot = std::clamp(glm::dot(tangents[i - 1], tangents[i + 1]), -1.0f, 1.0f);
        curvature[static_cast<std::size_t>(i)] = std::acos(dot);
    }
    const float halfWidth = std::max(roadWidth * 0.5f, 0.0f);

    // The last sample (t = 1) is not carried over: on a closed track it is the first again.
    std::vector<glm::vec3> points;
    for (int i = 0; i + 1 < n; ++i) {
        const glm::vec3 p = positions[i];
        if (halfWidth < kMinHalfWidth) {
            points.push_back(p);
            continue;
        }
        const glm::vec3 t = tangents[i];
        const glm::vec3 u = ups[i];
        const glm::vec3 next = tangents[static_cast<std::size_t>(std::min(i + 1, n - 1))];
        // A tangent along the up vector has no side: the point stays on the centre line.
        const glm::vec3 side = AiMath::Unit(glm::cross(u, t));
        // Gives the bend's direction along side. With up +Y and travel +Z, side is +X; a next
        // tangent leaning to +X gives plus, one leaning to -X gives minus, so the shift goes to
        // the inside either way.
        const float turn = AiMath::SignOrPlus(glm::dot(u, glm::cross(t, next)));
        // A bend of 0.05 rad against a threshold of 0.1 gives weight 0.5, which on a 10 m road is
        // a shift of 2.5 m.
        float weight = curvature[static_cast<std::size_t>(i)] / curvatureThreshold;
        // A zero threshold on a straight divides 0 by 0; the NaN is caught here because clamp
        // would pass it through.
        weight = std::isnan(weight) ? 1.0f : std::clamp(weight, 0.0f, 1.0f);
        points.push_back(p + side * (turn * halfWidth * weight));
    }
    return points;
}

void RacingLineGenerator::GenerateRacingLine() {
    const engine::Spline* track = trackSplineContainer ? trackSplineContainer->GetSpline(0) : nullptr;
    if (!trackSplineContainer || !racingLineContainer) {
        engine::Debug::LogError("Please assign trackSplineContainer and racingLineContainer");
        return;
    }
    const engine::Spline empty;
    // A container without a spline counts as an empty track: no points come out and the racing
    // line is replaced by an empty one.
    const engine::Spline& centre = track ? *track : empty;
    std::vector<glm::vec3> points = OffsetPoints(centre);
    points = RemoveOverlappingPoints(SmoothList(points, smoothingWindow), overlapThreshold);
    // Points stay in the track spline's own coordinates, with no conversion between the
    // containers, so both need the same placement for the line to lie on the road.
    racingLineContainer->SetSpline(AutoSmoothSpline(points, centre.closed()));
    engine::Debug::Log(fmt::format("Racing line generated. After smoothing & cleanup, total points: {}.", points.size()));
}

void RacingLineGenerator::SimplifySpline() {
    if (!racingLineContainer) return;
    const engine::Spline* line = racingLineContainer->GetSpline(0);
    if (!line || line->empty()) {
        engine::Debug::LogWarning("No racing line to simplify.");
        return;
    }
    std::vector<glm::vec3> knots;
    for (const engine::BezierKnot& k : line->knots()) knots.push_back(k.position);
    const std::vector<glm::vec3> kept = engine::ReducePoints(knots, simplicationTolerance);
    // Read before SetSpline, since line points into the container whose spline is about to be
    // replaced.
    const bool closed = line->closed();
    racingLineContainer->SetSpline(AutoSmoothSpline(kept, closed));
    engine::Debug::Log(fmt::format("Simplified from {} to {} points.", knots.size(), kept.size()));
}

std::vector<glm::vec3> RacingLineGenerator::SmoothList(const std::vector<glm::vec3>& points, int window) {
    if (window <= 0) return points;
    const int count = static_cast<int>(points.size());
    std::vector<glm::vec3> out;
    out.reserve(points.size());
    for (int j = 0; j < count; ++j) {
        // The window is cut at the list's ends and does not wrap: with a window of 5, the first
        // point averages 6 points and the sixth averages 11. The divisor follows the real count.
        const int from = std::max(0, j - window);
        const int to = std::min(j + window, count - 1);
        glm::vec3 sum(0.0f);
        for (int k = from; k <= to; ++k) sum += points[static_cast<std::size_t>(k)];
        out.push_back(sum / static_cast<float>(to - from + 1));
    }
    return out;
}

std::vector<glm::vec3> RacingLineGenerator::RemoveOverlappingPoints(const std::vector<glm::vec3>& points, float minDistance) {
    if (minDistance <= 0.0f || points.size() < 2) return points;
    std::vector<glm::vec3> kept{points.front()};
    for (std::size_t i = 1; i < points.size(); ++i) {
        // Measured from the last kept point, not the previous one, so slow drift still adds up: at
        // 0, 0.006 and 0.012 m with a threshold of 0.01, the second is dropped and the third
        // stays.
        if (glm::distance(points[i], kept.back()) > minDistance) kept.push_back(points[i]);
    }
    return kept;
}

}  // namespace OrvaneVehicleAi
