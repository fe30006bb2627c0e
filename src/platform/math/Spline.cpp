/*
 * Turns a list of knots into a chain of cubic curves and evaluates it by share of arc length.
 * Edits that change knots, modes or closure end in KnotsChanged, which recomputes the automatic
 * handles at once and marks the length table stale. A query first asks Degenerate, which also
 * brings the table up to date, then Locate turns t into a segment and its own parameter, from
 * which position, tangent and up are derived. knots_ and modes_ run in parallel, as do cumulative_
 * and samples_, so one index serves both of a pair.
 */
#include "platform/math/Spline.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "platform/math/Rotation.h"
#include "platform/math/VectorMath.h"

namespace engine {

namespace {

// Chords per segment in the arc-length table; keeps the length well within 0.01 % on smooth paths.
constexpr int kSamples = 64;
// Share of the neighbour distance used as handle length; 1/3 makes evenly spaced straight knots
// move at constant speed, as a Catmull-Rom spline would.
constexpr float kTension = 1.0f / 3.0f;

// The second modulo brings negative indices back into range: for n = 4, -1 % 4 is -1, plus 4 is 3.
// n must be above 0.
int Wrap(int i, int n) { return ((i % n) + n) % n; }

}  // namespace

Spline::Spline(std::span<const glm::vec3> points, bool closed, TangentMode mode) : closed_(closed) {
    knots_.reserve(points.size());
    for (const glm::vec3& p : points) {
        // Handles start at zero; KnotsChanged fills them below unless the mode is Broken, in which
        // case they stay zero and the segments are straight.
        knots_.push_back(BezierKnot{p, {}, {}, {}});
        modes_.push_back(mode);
    }
    KnotsChanged();
}

const BezierKnot& Spline::GetKnot(int index) const { return knots_.at(static_cast<size_t>(index)); }
TangentMode Spline::GetTangentMode(int index) const { return modes_.at(static_cast<size_t>(index)); }

void Spline::SetClosed(bool closed) {
    if (closed_ == closed) return;
    closed_ = closed;
    // Closing or opening gives the end knots different neighbours, so their automatic handles
    // change as well as the length.
    KnotsChanged();
}

void Spline::Add(const BezierKnot& knot, TangentMode mode) { Insert(Count(), knot, mode); }

void Spline::Add(glm::vec3 position, TangentMode mode) { Insert(Count(), BezierKnot{position, {}, {}, {}}, mode); }

void Spline::Insert(int index, const BezierKnot& knot, TangentMode mode) {
    // A negative index inserts at the front and one past the end appends, where SetKnot would
    // throw.
    index = std::clamp(index, 0, Count());
    knots_.insert(knots_.begin() + index, knot);
    modes_.insert(modes_.begin() + index, mode);
    KnotsChanged();
}

void Spline::SetKnot(int index, const BezierKnot& knot) {
    // Unless the knot's mode is Broken, the handles passed in are overwritten by the recomputation
    // that follows.
    knots_.at(static_cast<size_t>(index)) = knot;
    KnotsChanged();
}

void Spline::RemoveAt(int index) {
    if (index < 0 || index >= Count()) return;
    knots_.erase(knots_.begin() + index);
    modes_.erase(modes_.begin() + index);
    KnotsChanged();
}

void Spline::Clear() {
    knots_.clear();
    modes_.clear();
    KnotsChanged();
}

void Spline::SetTangentMode(int index, TangentMode mode) {
    modes_.at(static_cast<size_t>(index)) = mode;
    KnotsChanged();
}

void Spline::SetTangentMode(TangentMode mode) {
    std::fill(modes_.begin(), modes_.end(), mode);
    KnotsChanged();
}

// Handles are computed eagerly because GetKnot and knots() expose them without going through the
// table; the costlier table waits for the next query.
void Spline::KnotsChanged() {
    UpdateAutoTangents();
    tableValid_ = false;
}

void Spline::UpdateAutoTangents() {
    const int n = Count();
    for (int i = 0; i < n; ++i) {
        if (modes_[i] == TangentMode::Broken) continue;
        const bool hasPrev = closed_ || i > 0;
        const bool hasNext = closed_ || i + 1 < n;
        const glm::vec3 p = knots_[i].position;
        // A missing neighbour is replaced by the knot itself, so the handle towards it comes out
        // as zero in Linear mode.
        const glm::vec3 prev = hasPrev && n > 1 ? knots_[Wrap(i - 1, n)].position : p;
        const glm::vec3 next = hasNext && n > 1 ? knots_[Wrap(i + 1, n)].position : p;
        BezierKnot& k = knots_[i];
        if (modes_[i] == TangentMode::Linear) {
            // Handles a third of the way to each neighbour keep a segment between two Linear knots
            // straight and evenly paced: knots at 0 and 3 get control points at 1 and 2.
            k.tangentIn = (prev - p) * kTension;
            k.tangentOut = (next - p) * kTension;
            continue;
        }
        if (!hasPrev || !hasNext) {
            // Open end: aim at the only neighbour.
            const glm::vec3 dir = hasNext ? next - p : p - prev;
            k.tangentOut = dir * kTension;
            k.tangentIn = -dir * kTension;
            continue;
        }
        const float dPrev = glm::length(p - prev);
        const float dNext = glm::length(next - p);
        const float sum = dPrev + dNext;
        // The knot and both neighbours coincide, as for a single closed knot; dividing by the sum
        // would give NaN.
        if (!(sum > 0.0f)) {
            k.tangentIn = k.tangentOut = glm::vec3(0.0f);
            continue;
        }
        // Direction across the neighbours, each handle as long as its own side allows, so uneven
        // spacing does not make loops.
        const glm::vec3 dir = (next - prev) / sum;
        k.tangentOut = dir * (dNext * kTension);
        k.tangentIn = -dir * (dPrev * kTension);
    }
}

int Spline::CurveCount() const {
    const int n = Count();
    if (n < 2) return 0;
    return closed_ ? n : n - 1;
}

BezierCurve Spline::GetCurve(int index) const {
    const int n = Count();
    const BezierKnot& a = knots_.at(static_cast<size_t>(index));
    // Wrapping joins the last knot back to the first for the closing segment. An empty spline has
    // already thrown at the line above, so n is not 0 here.
    const BezierKnot& b = knots_[Wrap(index + 1, n)];
    return {a.position, a.position + a.tangentOut, b.position + b.tangentIn, b.position};
}

// Entry 0 is the start; entry c * kSamples + j is the end of chord j of segment c. Neighbouring
// segments share their boundary entry, hence one entry more than there are chords.
void Spline::EnsureTable() const {
    if (tableValid_) return;
    const int curves = CurveCount();
    // The single zero stays even without segments, so GetLength can read back() on an empty
    // spline.
    cumulative_.assign(1, 0.0f);
    samples_.clear();
    curves_.clear();
    if (curves > 0) {
        cumulative_.reserve(static_cast<size_t>(curves) * kSamples + 1);
        samples_.reserve(static_cast<size_t>(curves) * kSamples + 1);
        curves_.reserve(static_cast<size_t>(curves));
        samples_.push_back(knots_[0].position);
        // Summed in double so that short chords are not rounded away against a long running total.
        double total = 0.0;
        for (int c = 0; c < curves; ++c) {
            const BezierCurve curve = GetCurve(c);
            curves_.push_back({curve});
            glm::vec3 prev = curve.p0;
            for (int j = 1; j <= kSamples; ++j) {
                const glm::vec3 p = curve.Position(static_cast<float>(j) / kSamples);
                total += glm::length(p - prev);
                cumulative_.push_back(static_cast<float>(total));
                samples_.push_back(p);
                prev = p;
            }
        }
    }
    // The index is built from the finished lengths and must be rebuilt whenever they change, or
    // Locate would search with stale data.
    lengthIndex_.Build(cumulative_);
    tableValid_ = true;
}

float Spline::GetLength() const {
    EnsureTable();
    return cumulative_.back();
}

// Once this returns false there is at least one segment, the length is positive and the table is
// current, which is what Locate and CurveAt need. The negated comparison also treats a NaN length
// as degenerate.
bool Spline::Degenerate() const { return CurveCount() == 0 || !(GetLength() > 0.0f); }

float Spline::NormalizeT(float t) const {
    if (std::isnan(t)) return 0.0f;
    // Values in range pass untouched, so t = 1 on a closed spline stays at the end of the last
    // segment instead of wrapping to 0.
    if (t >= 0.0f && t <= 1.0f) return t;
    if (!closed_) return std::clamp(t, 0.0f, 1.0f);
    // Infinity minus its floor would be NaN.
    if (std::isinf(t)) return 0.0f;
    const float w = t - std::floor(t);
    // For -0.25 the wrap gives 0.75. A tiny negative such as -1e-9 rounds up to 1 in float, and is
    // returned as 0.
    return w >= 1.0f ? 0.0f : w;
}

Spline::CurvePoint Spline::Locate(float t) const {
    EnsureTable();
    const float length = cumulative_.back();
    const float s = NormalizeT(t) * length;
    // First table entry at or past s; the chord before it holds s.
    const int k = lengthIndex_.Find(cumulative_, s);  // 1..entries-1
    const float s0 = cumulative_[k - 1];
    const float s1 = cumulative_[k];
    // Length is taken as linear within a chord. A chord of no length, as between coinciding knots,
    // would divide by zero, so its start is used.
    const float frac = s1 > s0 ? std::clamp((s - s0) / (s1 - s0), 0.0f, 1.0f) : 0.0f;
    // Entry k closes chord k - 1. For k = 97, chord 96 lies in segment 1 at j = 32; half way along
    // it, u is 32.5 / 64, about 0.508.
    const int curve = (k - 1) / kSamples;
    const int j = (k - 1) % kSamples;
    return {curve, (static_cast<float>(j) + frac) / kSamples};
}

glm::vec3 Spline::TangentAt(CurvePoint cp) const {
    const BezierCurve& curve = CurveAt(cp.curve);
    glm::vec3 d = curve.Derivative(cp.u);
    // The segment's own size sets the thresholds below, so small and large splines are judged
    // alike.
    const float scale = glm::length(curve.p3 - curve.p0) + glm::length(curve.p1 - curve.p0) +
                        glm::length(curve.p2 - curve.p3);
    if (glm::length(d) <= 1e-6f * scale) {
        // Zero handle at a segment end: the derivative vanishes, but a step along the curve still
        // shows the way.
        const float lo = std::max(0.0f, cp.u - 1e-3f);
        const float hi = std::min(1.0f, cp.u + 1e-3f);
        d = curve.Position(hi) - curve.Position(lo);
        // If even the small step shows no movement, the direction from start to end of the segment
        // is used, and Forward if that is zero too.
        if (glm::length(d) <= 1e-9f * scale) d = curve.p3 - curve.p0;
    }
    const glm::vec3 unit = SafeNormalize(d);
    return unit == glm::vec3(0.0f) ? Forward : unit;
}

glm::vec3 Spline::UpAt(CurvePoint cp, glm::vec3 tangent) const {
    const int n = Count();
    // Blends the two knots' rotations by the segment parameter; projecting their up axis off the
    // tangent then makes it perpendicular to the path.
    const glm::quat r = Nlerp(knots_[cp.curve].rotation, knots_[Wrap(cp.curve + 1, n)].rotation, cp.u);
    glm::vec3 up = SafeNormalize(ProjectOnPlane(r * Up, tangent));
    if (up != glm::vec3(0.0f)) return up;
    // The path runs along the knots' up axis: turn their frame so its forward meets the path.
    up = SafeNormalize(ProjectOnPlane(FromToRotation(r * Forward, tangent) * (r * Up), tangent));
    if (up != glm::vec3(0.0f)) return up;
    // Last resort, independent of the knots: the tangent cannot be parallel to both Right and
    // Forward, so one of the two cross products gives a direction.
    up = SafeNormalize(glm::cross(tangent, Right));
    return up != glm::vec3(0.0f) ? up : SafeNormalize(glm::cross(tangent, Forward));
}

glm::vec3 Spline::EvaluatePosition(float t) const {
    if (knots_.empty()) return glm::vec3(0.0f);
    if (Degenerate()) return knots_[0].position;
    const CurvePoint cp = Locate(t);
    return CurveAt(cp.curve).Position(cp.u);
}

glm::vec3 Spline::EvaluateTangent(float t) const {
    if (Degenerate()) return Forward;
    return TangentAt(Locate(t));
}

glm::vec3 Spline::EvaluateUpVector(float t) const {
    if (Degenerate()) return Up;
    const CurvePoint cp = Locate(t);
    return UpAt(cp, TangentAt(cp));
}

void Spline::Evaluate(float t, glm::vec3& position, glm::vec3& tangent, glm::vec3& up) const {
    if (Degenerate()) {
        position = knots_.empty() ? glm::vec3(0.0f) : knots_[0].position;
        tangent = Forward;
        up = Up;
        return;
    }
    // One lookup serves all three results, and the tangent is handed on to UpAt so that up is
    // perpendicular to exactly the tangent returned.
    const CurvePoint cp = Locate(t);
    position = CurveAt(cp.curve).Position(cp.u);
    tangent = TangentAt(cp);
    up = UpAt(cp, tangent);
}

// A scan of the table's samples picks the closest one, then a search between its neighbours
// refines it. Only that stretch is refined, so the sample spacing decides which of several near
// approaches wins.
glm::vec3 Spline::GetNearestPoint(glm::vec3 point, float* t) const {
    if (Degenerate()) {
        if (t) *t = 0.0f;
        return knots_.empty() ? glm::vec3(0.0f) : knots_[0].position;
    }
    EnsureTable();
    size_t best = 0;
    float bestSq = std::numeric_limits<float>::max();
    for (size_t i = 0; i < samples_.size(); ++i) {
        const glm::vec3 d = samples_[i] - point;
        const float sq = glm::dot(d, d);
        if (sq < bestSq) {
            bestSq = sq;
            best = i;
        }
    }
    // Refine around the best sample by golden-section search on the distance. On a closed spline the
    // first and last samples are the same point, so the stretch across the seam is searched as well.
    const float length = cumulative_.back();
    const size_t last = cumulative_.size() - 1;
    auto tAt = [&](size_t i) { return cumulative_[i] / length; };
    auto distSq = [&](float tt) {
        const glm::vec3 d = EvaluatePosition(tt) - point;
        return glm::dot(d, d);
    };
    // Assumes the distance has one minimum between lo and hi. Each step keeps about 0.618 of the
    // interval and reuses one inner point, so it costs one new evaluation: from 0..1 the probes
    // are 0.382 and 0.618, and if the first is nearer the next interval is 0..0.618 with a new
    // probe at 0.236.
    auto refine = [&](float lo, float hi) {
        constexpr float kInvPhi = 0.6180339887f;
        float a = hi - kInvPhi * (hi - lo);
        float b = lo + kInvPhi * (hi - lo);
        float fa = distSq(a);
        float fb = distSq(b);
        for (int i = 0; i < 40 && hi - lo > 1e-7f; ++i) {
            if (fa < fb) {
                hi = b;
                b = a;
                fb = fa;
                a = hi - kInvPhi * (hi - lo);
                fa = distSq(a);
            } else {
                lo = a;
                a = b;
                fa = fb;
                b = lo + kInvPhi * (hi - lo);
                fb = distSq(b);
            }
        }
        return 0.5f * (lo + hi);
    };
    // Starting from the sample itself means a refinement is taken only when it is strictly nearer.
    float bestT = tAt(best);
    float bestD = distSq(bestT);
    auto consider = [&](float tt) {
        const float d = distSq(tt);
        if (d < bestD) {
            bestD = d;
            bestT = tt;
        }
    };
    consider(refine(tAt(best > 0 ? best - 1 : 0), tAt(std::min(best + 1, last))));
    // The scan keeps the first of equal distances, so a hit on the seam usually reports sample 0;
    // the last chord must then be tried too.
    if (closed_ && best == 0) consider(refine(tAt(last - 1), 1.0f));
    if (closed_ && best == last) consider(refine(0.0f, tAt(1)));
    if (t) *t = bestT;
    return EvaluatePosition(bestT);
}

}  // namespace engine
