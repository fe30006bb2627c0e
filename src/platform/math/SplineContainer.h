#pragma once
// A list of splines placed in the world by a local-to-world matrix. Splines are authored in the
// container's space; the container's evaluations return world space. Holding no spline is valid:
// it then evaluates like an empty spline (at the container's origin, facing its forward).
#include <functional>
#include <span>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/math/Spline.h"

namespace engine {

class SplineContainer {
public:
    SplineContainer() = default;

    // Fixed placement.
    void SetLocalToWorld(const glm::mat4& m);
    void SetPose(glm::vec3 position, glm::quat rotation, glm::vec3 scale = glm::vec3(1.0f));
    // Live placement, read on every evaluation (for a container that follows a moving object).
    // An empty function goes back to the fixed matrix.
    void SetTransformSource(std::function<glm::mat4()> source);
    glm::mat4 localToWorld() const;
    glm::vec3 position() const;  // world position of the container's origin

    int SplineCount() const { return static_cast<int>(splines_.size()); }
    const std::vector<Spline>& splines() const { return splines_; }
    // nullptr when there is no such spline.
    Spline* GetSpline(int index = 0);
    const Spline* GetSpline(int index = 0) const;
    Spline& AddSpline(Spline spline = {});
    // Makes spline the first one, replacing the current first (or adding it to an empty container).
    Spline& SetSpline(Spline spline);
    void RemoveSpline(int index);
    void ClearSplines() { splines_.clear(); }

    // World-space evaluation of spline splineIndex (the first by default) at normalised t.
    glm::vec3 EvaluatePosition(float t, int splineIndex = 0) const;
    // EvaluatePosition at every t of ts into out (sized alike), the placement read once.
    void EvaluatePositions(std::span<const float> ts, std::span<glm::vec3> out, int splineIndex = 0) const;
    glm::vec3 EvaluateTangent(float t, int splineIndex = 0) const;  // unit
    glm::vec3 EvaluateUpVector(float t, int splineIndex = 0) const;  // unit
    void Evaluate(float t, glm::vec3& position, glm::vec3& tangent, glm::vec3& up, int splineIndex = 0) const;
    // World point of the spline nearest to a world point; t (if given) receives its parameter.
    glm::vec3 GetNearestPoint(glm::vec3 worldPoint, float* t = nullptr, int splineIndex = 0) const;

private:
    const Spline& SplineOrEmpty(int index) const;
    static glm::vec3 WorldDirection(const glm::mat4& m, glm::vec3 local);

    std::vector<Spline> splines_;
    glm::mat4 localToWorld_{1.0f};
    std::function<glm::mat4()> source_;
};

}  // namespace engine
