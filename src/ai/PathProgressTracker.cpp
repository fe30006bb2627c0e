/*
 * Turns a vehicle's motion into a distance along a spline and reads points, direction and laps off
 * that distance. Start or ResetProgress measures the path and caches its length; Step then runs
 * once per frame, samples the path at the current distance, and moves the distance on afterwards.
 * The cached length converts distances to spline parameters, so a spline that is refilled needs a
 * ResetProgress before the numbers fit it again. Lap counting hangs on the distance reaching that
 * length.
 */
#include "ai/PathProgressTracker.h"

#include <cmath>
#include <iterator>
#include <limits>

#include "ai/AIVehicleController.h"
#include "platform/core/Debug.h"
#include "platform/core/Transform.h"

namespace OrvaneVehicleAi {

namespace {

constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
constexpr int kSamplesPerSpan = 10;  // 11 samples, both ends included
constexpr int kArcChords = 100;
constexpr float kAdvanceShare = 0.5f;  // Share of the gap the progress point closes per frame

}  // namespace

// The flag keeps the path null until Start or ResetProgress has measured it, even if a container
// is already assigned.
const engine::Spline* PathProgressTracker::spline() const {
    return hasSpline_ && splineContainer ? splineContainer->GetSpline(0) : nullptr;
}

bool PathProgressTracker::Usable() const {
    const engine::Spline* path = spline();
    return path && path->Count() >= 2 && splineLength_ > 0.0f;
}

// The flag is cleared only by ResetProgress, so repeated calls from the point and tangent getters
// log a single error between resets.
void PathProgressTracker::LogOnce(const char* message) const {
    if (!logged_) engine::Debug::LogError(message);
    logged_ = true;
}

void PathProgressTracker::Start() {
    if (!splineContainer || splineContainer->SplineCount() == 0) {
        SetEnabled(false);
        return;
    }
    // Set even without a driver, so the distance queries work on a measured path; progress itself
    // needs the vehicle's position and waits for ResetProgress.
    hasSpline_ = true;
    splineLength_ = splineContainer->GetSpline(0)->GetLength();
    if (aiVehicleController) ResetProgress();
}

void PathProgressTracker::ResetProgress() {
    if (!splineContainer || splineContainer->SplineCount() == 0) return;
    const AIVehicleController* driver = aiVehicleController.get();
    if (!driver) return;
    // Must come before GetSplineDistanceToPoint below, which goes through spline() and would find
    // no path while the flag is false.
    hasSpline_ = true;
    logged_ = false;
    splineLength_ = splineContainer->GetSpline(0)->GetLength();
    const glm::vec3 at = driver->vehicleTransform ? driver->vehicleTransform->position() : transform().position();
    // With the nearest sample 40 m along and an offset of 15 m, progress starts at 55 m; Step adds
    // the offset again for A, which then lies at 70 m.
    progressDistance = GetSplineDistanceToPoint(at) + offset_A;
    currentLap = 1;
    lapsCompleted = 0;
    reachedEnd_ = false;
    // A tracker that found no path at start comes back to work once it is given one.
    if (Usable() && !enabled()) SetEnabled(true);
}

// The distance is used as given, neither wrapped nor clamped; Step passes its distances through
// OnPath first. While no length has been measured, each distance maps to the path's start.
glm::vec3 PathProgressTracker::GetSplinePoint(float distance) const {
    if (!splineContainer) {
        LogOnce("SplineContainer is not assigned.");
        return glm::vec3(0.0f);
    }
    return splineContainer->EvaluatePosition(ParamAt(distance));
}

glm::vec3 PathProgressTracker::GetSplineTangent(float distance) const {
    if (!splineContainer) {
        LogOnce("SplineContainer is not assigned.");
        return {0.0f, 0.0f, 1.0f};
    }
    const glm::vec3 tangent = splineContainer->EvaluateTangent(ParamAt(distance));
    const float length = glm::length(tangent);
    // A degenerate tangent gives zero rather than a division by almost nothing. In Step a zero
    // tangent also gives a zero side vector and leaves the progress where it is.
    return length > 1e-5f ? tangent / length : glm::vec3(0.0f);
}

float PathProgressTracker::NearestSampleT(glm::vec3 point, glm::vec3* position) const {
    const engine::Spline* path = spline();
    const int spans = path ? path->Count() - 1 : 0;
    float bestDistance = std::numeric_limits<float>::max();
    glm::vec3 bestPosition(0.0f);
    float bestT = 0.0f;
    for (int i = 0; i < spans; ++i) {
        for (int j = 0; j <= kSamplesPerSpan; ++j) {
            // With 5 knots there are 4 spans, so i = 1 and j = 5 give t = (1 + 0.5) / 4 = 0.375.
            const float t = (static_cast<float>(i) + static_cast<float>(j) / kSamplesPerSpan) / static_cast<float>(spans);
            const glm::vec3 sample = splineContainer->EvaluatePosition(t);
            const float d = glm::distance(sample, point);
            // Strictly less, so the earlier sample wins a tie: span borders are sampled twice, and
            // a closed path's start and end can coincide.
            if (d < bestDistance) {
                bestDistance = d;
                bestPosition = sample;
                bestT = t;
            }
        }
    }
    if (position) *position = bestPosition;
    return bestT;
}

glm::vec3 PathProgressTracker::GetClosestPointOnCircuit(glm::vec3 point) const {
    if (!spline()) {
        engine::Debug::LogError("Spline is not initialized.");
        return glm::vec3(0.0f);
    }
    glm::vec3 nearest(0.0f);
    NearestSampleT(point, &nearest);
    return nearest;
}

// Sums 100 straight chords between the path's start and the nearest sample. Chords cut corners, so
// the result is slightly short on bends, and its resolution is that of the samples in
// NearestSampleT.
float PathProgressTracker::GetSplineDistanceToPoint(glm::vec3 point) const {
    if (!spline()) {
        engine::Debug::LogError("Spline is not initialized.");
        return 0.0f;
    }
    const float tStar = NearestSampleT(point, nullptr);
    if (tStar == 0.0f) return 0.0f;
    float arc = 0.0f;
    glm::vec3 previous = splineContainer->EvaluatePosition(0.0f);
    for (int k = 1; k <= kArcChords; ++k) {
        const glm::vec3 next = splineContainer->EvaluatePosition(tStar * static_cast<float>(k) / kArcChords);
        arc += glm::distance(previous, next);
        previous = next;
    }
    return arc;
}

float PathProgressTracker::OnPath(float distance) const {
    // On a 200 m path, 215 m becomes 15 m on a circuit and 200 m on an open path. The wrap needs a
    // positive length, which Step checks through Usable.
    return loopCircuit ? std::fmod(distance, splineLength_) : std::min(distance, splineLength_);
}

void PathProgressTracker::CompleteLap() {
    // Subtracting the length keeps the overshoot: 201.5 m on a 200 m circuit continues at 1.5 m.
    if (loopCircuit) progressDistance -= splineLength_;
    ++lapsCompleted;
    if (currentLap <= totalLaps) currentLap += 1;
    OnLapCompleted.Invoke();
    // Listeners may have changed the counts.
    if (currentLap > totalLaps) OnAllLapsCompleted.Invoke();
    // With three laps, the third completion raises the count to 4, fires the final event and
    // starts again at 1. An open path keeps its count.
    if (loopCircuit && currentLap > totalLaps) currentLap = 1;
}

void PathProgressTracker::Step() {
    const AIVehicleController* driver = aiVehicleController.get();
    // A path of one knot or no length has no distances to measure.
    if (!driver || !Usable()) return;
    speed = glm::length(driver->LocalVehiclevelocity);
    const float dA = progressDistance + offset_A;
    const float dB = dA + offset_AB;
    const float dC = dB + offset_BC;
    // Speed is added as metres, one second of travel. Progress 100 m with the default offsets and
    // 20 m/s gives A 115, B 125, C 135 and D 155.
    const float dD = dC + speed;
    // An open path's progress stops at its end instead of wrapping back to its start.
    const float here = loopCircuit ? std::fmod(progressDistance, splineLength_) : std::min(progressDistance, splineLength_);
    // The five points in one go: the path's placement is read once.
    const float ts[] = {ParamAt(OnPath(dA)), ParamAt(OnPath(dB)), ParamAt(OnPath(dC)), ParamAt(OnPath(dD)), ParamAt(here)};
    glm::vec3 points[std::size(ts)];
    splineContainer->EvaluatePositions(ts, points);
    A = points[0];
    B = points[1];
    C = points[2];
    D = points[3];
    progressPoint = points[4];
    progressTangent = GetSplineTangent(here);
    const glm::vec3 side = glm::cross(progressTangent, kUp);
    const float sideLength = glm::length(side);
    progressRight = sideLength > 1e-5f ? side / sideLength : glm::vec3(0.0f);

    const glm::vec3 gap = progressPoint - transform().position();
    // A negative dot product means the progress point lies behind this component's own transform.
    // A point 4 m behind moves on by 2 m; one ahead waits, so progress never runs backward here.
    // The points stored above still show the distance before this move.
    if (glm::dot(gap, progressTangent) < 0.0f) progressDistance += kAdvanceShare * glm::length(gap);

    if (progressDistance < splineLength_) return;
    if (loopCircuit) {
        CompleteLap();
    } else {
        // The end of an open path is reached once: one lap step, then the progress rests there.
        progressDistance = splineLength_;
        // Without the flag, a vehicle resting at the end would complete a lap every frame.
        // ResetProgress clears it.
        if (!reachedEnd_) {
            reachedEnd_ = true;
            CompleteLap();
        }
    }
}

}  // namespace OrvaneVehicleAi
