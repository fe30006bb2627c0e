/*
 * Holds splines in local space together with one placement, and answers queries in world space.
 * Each query fetches the matrix through localToWorld(), lets the chosen spline work in its own
 * space, and transforms the result; GetNearestPoint also takes its input back through the inverse.
 * The parameter t is a share of the local length, so uneven scale can make equal steps of t
 * unequal in the world.
 */
#include "platform/math/SplineContainer.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/math/VectorMath.h"

namespace engine {

void SplineContainer::SetLocalToWorld(const glm::mat4& m) { localToWorld_ = m; }

void SplineContainer::SetPose(glm::vec3 position, glm::quat rotation, glm::vec3 scale) {
    // Scale applies first, then rotation, then translation. The rotation is normalised because a
    // quaternion of another length would not convert to a pure rotation.
    localToWorld_ = glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(glm::normalize(rotation)) *
                    glm::scale(glm::mat4(1.0f), scale);
}

// While a source is set it overrides the stored matrix; an empty function brings the stored one
// back.
void SplineContainer::SetTransformSource(std::function<glm::mat4()> source) { source_ = std::move(source); }

glm::mat4 SplineContainer::localToWorld() const { return source_ ? source_() : localToWorld_; }

glm::vec3 SplineContainer::position() const { return glm::vec3(localToWorld()[3]); }

Spline* SplineContainer::GetSpline(int index) {
    if (index < 0 || index >= SplineCount()) return nullptr;
    return &splines_[static_cast<size_t>(index)];
}

const Spline* SplineContainer::GetSpline(int index) const {
    if (index < 0 || index >= SplineCount()) return nullptr;
    return &splines_[static_cast<size_t>(index)];
}

Spline& SplineContainer::AddSpline(Spline spline) { return splines_.emplace_back(std::move(spline)); }

Spline& SplineContainer::SetSpline(Spline spline) {
    // Replaces only the first spline; the others keep their places.
    if (splines_.empty()) return AddSpline(std::move(spline));
    splines_.front() = std::move(spline);
    return splines_.front();
}

void SplineContainer::RemoveSpline(int index) {
    if (index < 0 || index >= SplineCount()) return;
    // Later splines move down by one index.
    splines_.erase(splines_.begin() + index);
}

// A bad index yields an empty spline, which evaluates at the local origin, so position queries
// return the container's own position instead of failing.
const Spline& SplineContainer::SplineOrEmpty(int index) const {
    static const Spline kEmpty;
    const Spline* s = GetSpline(index);
    return s ? *s : kEmpty;
}

glm::vec3 SplineContainer::WorldDirection(const glm::mat4& m, glm::vec3 local) {
    // The 3x3 part leaves out translation, and normalising removes the scale. A direction
    // flattened to zero by the matrix is returned in its local form.
    const glm::vec3 d = SafeNormalize(glm::mat3(m) * local);
    return d == glm::vec3(0.0f) ? local : d;
}

glm::vec3 SplineContainer::EvaluatePosition(float t, int splineIndex) const {
    return glm::vec3(localToWorld() * glm::vec4(SplineOrEmpty(splineIndex).EvaluatePosition(t), 1.0f));
}

void SplineContainer::EvaluatePositions(std::span<const float> ts, std::span<glm::vec3> out, int splineIndex) const {
    // The matrix is fetched once for the whole batch, so a transform source runs once and all
    // points share one placement. Entries of out beyond the shorter span are left untouched.
    const glm::mat4 m = localToWorld();
    const Spline& spline = SplineOrEmpty(splineIndex);
    for (std::size_t i = 0; i < ts.size() && i < out.size(); ++i) {
        out[i] = glm::vec3(m * glm::vec4(spline.EvaluatePosition(ts[i]), 1.0f));
    }
}

glm::vec3 SplineContainer::EvaluateTangent(float t, int splineIndex) const {
    return WorldDirection(localToWorld(), SplineOrEmpty(splineIndex).EvaluateTangent(t));
}

glm::vec3 SplineContainer::EvaluateUpVector(float t, int splineIndex) const {
    glm::vec3 p, tangent, up;
    // Goes through Evaluate because up has to be squared against the world tangent.
    Evaluate(t, p, tangent, up, splineIndex);
    return up;
}

void SplineContainer::Evaluate(float t, glm::vec3& position, glm::vec3& tangent, glm::vec3& up,
                               int splineIndex) const {
    const glm::mat4 m = localToWorld();
    glm::vec3 lp, lt, lu;
    SplineOrEmpty(splineIndex).Evaluate(t, lp, lt, lu);
    position = glm::vec3(m * glm::vec4(lp, 1.0f));
    tangent = WorldDirection(m, lt);
    // Uneven scale can skew up off the tangent; square it up again.
    const glm::vec3 worldUp = SafeNormalize(ProjectOnPlane(glm::mat3(m) * lu, tangent));
    // Nothing is left after the projection when the matrix lays up along the tangent or flattens
    // it; the plainly transformed direction stands in, and may then not be perpendicular.
    up = worldUp == glm::vec3(0.0f) ? WorldDirection(m, lu) : worldUp;
}

glm::vec3 SplineContainer::GetNearestPoint(glm::vec3 worldPoint, float* t, int splineIndex) const {
    const glm::mat4 m = localToWorld();
    const Spline& s = SplineOrEmpty(splineIndex);
    if (glm::determinant(glm::mat3(m)) == 0.0f) {
        // A flattened placement cannot be undone; report the start rather than NaN.
        if (t) *t = 0.0f;
        return EvaluatePosition(0.0f, splineIndex);
    }
    // Searched in the spline's own space: exact for rigid placements, close for scaled ones.
    const glm::vec3 local = glm::vec3(glm::inverse(m) * glm::vec4(worldPoint, 1.0f));
    // t comes from the local search and needs no conversion, since the evaluation methods take the
    // same local parameter.
    return glm::vec3(m * glm::vec4(s.GetNearestPoint(local, t), 1.0f));
}

}  // namespace engine
