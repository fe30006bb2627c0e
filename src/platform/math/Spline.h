#pragma once
// Cubic Bezier spline through a list of knots, open or closed, evaluated by a normalised parameter t
// that runs along the arc length: t = 0.5 is half way along the spline's length.
//
// Out-of-range t: a closed spline wraps (t - floor(t)), an open one clamps; NaN counts as 0.
// Degenerate splines stay defined: no knot evaluates at the origin, one knot (or knots that all
// coincide) at the first knot's position; their tangent is forward (0, 0, 1) and up is (0, 1, 0).
//
// The arc-length table is rebuilt lazily on the first evaluation after a change, so a spline must not
// be changed or first evaluated after a change from two threads at once.
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "platform/math/ArcLengthIndex.h"
#include "platform/math/BezierCurve.h"
#include "platform/math/BezierKnot.h"

namespace engine {

class Spline {
public:
    Spline() = default;
    explicit Spline(std::span<const glm::vec3> points, bool closed = false,
                    TangentMode mode = TangentMode::AutoSmooth);

    int Count() const { return static_cast<int>(knots_.size()); }
    bool empty() const { return knots_.empty(); }
    const std::vector<BezierKnot>& knots() const { return knots_; }
    // Out-of-range indices throw std::out_of_range.
    const BezierKnot& GetKnot(int index) const;
    TangentMode GetTangentMode(int index) const;

    bool closed() const { return closed_; }
    void SetClosed(bool closed);

    // A knot given with its tangents keeps them (Broken) unless another mode is asked for.
    void Add(const BezierKnot& knot, TangentMode mode = TangentMode::Broken);
    void Add(glm::vec3 position, TangentMode mode = TangentMode::AutoSmooth);
    void Insert(int index, const BezierKnot& knot, TangentMode mode = TangentMode::Broken);
    void SetKnot(int index, const BezierKnot& knot);  // keeps the knot's mode
    void RemoveAt(int index);
    void Clear();
    void SetTangentMode(int index, TangentMode mode);
    void SetTangentMode(TangentMode mode);  // every knot

    // Number of cubic segments: knots - 1 when open, knots when closed (0 below two knots).
    int CurveCount() const;
    BezierCurve GetCurve(int index) const;

    // Total arc length (m).
    float GetLength() const;

    glm::vec3 EvaluatePosition(float t) const;
    // Unit direction of travel at t.
    glm::vec3 EvaluateTangent(float t) const;
    // Unit up vector at t, perpendicular to the tangent, following the knots' rotations.
    glm::vec3 EvaluateUpVector(float t) const;
    void Evaluate(float t, glm::vec3& position, glm::vec3& tangent, glm::vec3& up) const;

    // Point of the spline nearest to point; t (if given) receives its normalised parameter.
    glm::vec3 GetNearestPoint(glm::vec3 point, float* t = nullptr) const;

    // Maps any t to the range evaluation uses (wrap or clamp, see above).
    float NormalizeT(float t) const;

private:
    struct CurvePoint {
        int curve;  // segment index
        float u;    // the segment's own parameter
    };

    void KnotsChanged();
    void UpdateAutoTangents();
    void EnsureTable() const;
    CurvePoint Locate(float t) const;
    // GetCurve(index) as the table keeps it: valid after EnsureTable.
    const BezierCurve& CurveAt(int index) const { return curves_[static_cast<size_t>(index)].curve; }
    glm::vec3 TangentAt(CurvePoint cp) const;
    glm::vec3 UpAt(CurvePoint cp, glm::vec3 tangent) const;
    bool Degenerate() const;

    std::vector<BezierKnot> knots_;
    std::vector<TangentMode> modes_;
    bool closed_ = false;

    // Arc-length table: cumulative length at kSamples + 1 evenly spaced u of every segment.
    mutable bool tableValid_ = false;
    mutable std::vector<float> cumulative_;
    mutable std::vector<glm::vec3> samples_;
    mutable ArcLengthIndex lengthIndex_;  // Locate's way into cumulative_
    // Every segment's control points, one cache line each, so an evaluation reads one line in
    // place of two knots.
    struct alignas(64) LineCurve {
        BezierCurve curve;
    };
    mutable std::vector<LineCurve> curves_;
};

}  // namespace engine
