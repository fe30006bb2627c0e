#pragma once
// Builds a racing line from a track's centre-line spline: each point moves toward the inside of
// its bend by up to half the road width, in proportion to how sharp the bend is; the points are
// then smoothed and near-duplicates dropped. The track builder runs it once per track.
#include <memory>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "platform/math/SplineContainer.h"

namespace OrvaneVehicleAi {

class RacingLineGenerator {
public:
    std::shared_ptr<const engine::SplineContainer> trackSplineContainer;  // Its first spline is the centre line
    std::shared_ptr<engine::SplineContainer> racingLineContainer;         // Receives the line as its first spline
    float roadWidth = 10.0f;              // The line moves at most half of it sideways (m)
    float simplicationTolerance = 1.0f;   // Tolerance of SimplifySpline (m)
    float curvatureThreshold = 0.1f;      // Bend angle from which the full half width is used (rad)
    int smoothingWindow = 5;              // Half-width of the moving average (samples)
    float overlapThreshold = 0.01f;       // Points this close to the last kept one are dropped (m)

    static constexpr int kSamples = 501;

    void GenerateRacingLine();
    void SimplifySpline();

    // The offset points before smoothing, from a centre line in its own coordinates.
    std::vector<glm::vec3> OffsetPoints(const engine::Spline& track) const;
    static std::vector<glm::vec3> SmoothList(const std::vector<glm::vec3>& points, int window);
    static std::vector<glm::vec3> RemoveOverlappingPoints(const std::vector<glm::vec3>& points, float minDistance);
};

}  // namespace OrvaneVehicleAi
