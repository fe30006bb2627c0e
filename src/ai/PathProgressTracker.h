#pragma once
// Follows one AI vehicle along a path spline: how far along it has come, the path point there
// with its direction and side, four look-ahead points for the driving rules, and on a closed
// circuit its laps with lap events. It measures only; the driver steers.
#include <memory>

#include <glm/glm.hpp>

#include "ai/AiOrder.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/math/SplineContainer.h"

namespace OrvaneVehicleAi {

class AIVehicleController;

class PathProgressTracker : public engine::Component {
public:
    engine::Ref<AIVehicleController> aiVehicleController;
    std::shared_ptr<engine::SplineContainer> splineContainer;  // Its first spline is the path
    float offset_A = 15.0f;    // Progress point to A (m)
    float offset_AB = 10.0f;   // A to B (m)
    float offset_BC = 10.0f;   // B to C (m)
    int totalLaps = 3;
    int currentLap = 1;        // The lap being driven, from 1
    bool loopCircuit = true;   // Distances wrap and laps repeat
    engine::Event<> OnLapCompleted;
    engine::Event<> OnAllLapsCompleted;

    float progressDistance = 0.0f;         // Along the path from its start (m)
    glm::vec3 progressPoint{0.0f};         // Path position at progressDistance (world)
    glm::vec3 progressTangent{0.0f};       // Unit path direction there, or zero
    glm::vec3 progressRight{0.0f};         // cross(tangent, up), unit or zero: points to the LEFT of travel
    glm::vec3 A{0.0f}, B{0.0f}, C{0.0f}, D{0.0f};  // Look-ahead points (world)
    float speed = 0.0f;                    // Vehicle speed used for D (m/s)
    int lapsCompleted = 0;                 // Every completed lap since the last reset, never wrapped

    // The path taken at the last reset: the container's first spline (null before a reset).
    const engine::Spline* spline() const;
    float splineLength() const { return splineLength_; }

    // Takes the container's first spline, measures it and puts the progress offset_A ahead of
    // the vehicle's nearest path sample.
    void ResetProgress();
    glm::vec3 GetSplinePoint(float distance) const;
    glm::vec3 GetSplineTangent(float distance) const;
    glm::vec3 GetClosestPointOnCircuit(glm::vec3 point) const;
    float GetSplineDistanceToPoint(glm::vec3 point) const;
    void CompleteLap();
    // One frame's measurement.
    void Step();

    int ExecutionOrder() const override { return AiOrder::kPathProgressTracker; }
    void Start() override;
    void Update() override { Step(); }

private:
    // Normalised parameter of the nearest of 11 samples per knot span (0 without a path).
    float NearestSampleT(glm::vec3 point, glm::vec3* position) const;
    // Whether the path can be measured: two knots or more and a positive length.
    bool Usable() const;
    // Normalised parameter of a distance along the path.
    float ParamAt(float distance) const { return splineLength_ > 0.0f ? distance / splineLength_ : 0.0f; }
    // Distance along the path where a look-ahead or progress distance lands (wrapped or clamped).
    float OnPath(float distance) const;
    void LogOnce(const char* message) const;

    bool hasSpline_ = false;
    float splineLength_ = 0.0f;
    bool reachedEnd_ = false;  // An open path's end has raised its lap step
    mutable bool logged_ = false;
};

}  // namespace OrvaneVehicleAi
