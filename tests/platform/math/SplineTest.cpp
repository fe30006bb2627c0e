#include "platform/math/Spline.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/math/MathTestUtil.h"
#include "platform/math/SplineContainer.h"

namespace engine {
namespace {

using test::VecNear;

// An S-bend with a climb and uneven knot spacing: enough curvature to show table errors.
const std::vector<glm::vec3> kBend = {{0, 0, 0}, {0, 0, 10}, {8, 1, 18}, {20, 2, 18}, {24, 0, 4}, {40, 0, 0}};
// Eight points round a circle of radius 20.
std::vector<glm::vec3> Circle() {
    std::vector<glm::vec3> pts;
    for (int i = 0; i < 8; ++i) {
        const float a = glm::two_pi<float>() * i / 8.0f;
        pts.push_back({20.0f * std::sin(a), 0.0f, 20.0f * std::cos(a)});
    }
    return pts;
}

// Length of the raw Bezier segments, sampled far more densely than the spline's own table.
float DensePolylineLength(const Spline& s) {
    double total = 0.0;
    for (int c = 0; c < s.CurveCount(); ++c) {
        const BezierCurve curve = s.GetCurve(c);
        glm::vec3 prev = curve.p0;
        for (int j = 1; j <= 4000; ++j) {
            const glm::vec3 p = curve.Position(j / 4000.0f);
            total += glm::length(p - prev);
            prev = p;
        }
    }
    return static_cast<float>(total);
}

struct Shape {
    const char* name;
    std::vector<glm::vec3> points;
    bool closed;
};

std::vector<Shape> Shapes() { return {{"bend", kBend, false}, {"bend closed", kBend, true}, {"circle", Circle(), true}}; }

TEST(Spline, LengthMatchesDensePolyline) {
    for (const auto& shape : Shapes()) {
        const Spline s(shape.points, shape.closed);
        const float dense = DensePolylineLength(s);
        EXPECT_NEAR(s.GetLength(), dense, dense * 0.001f) << shape.name;
    }
    // Straight line: exact.
    const glm::vec3 line[] = {{0, 0, 0}, {0, 0, 5}, {0, 0, 20}};
    EXPECT_NEAR(Spline(line).GetLength(), 20.0f, 1e-3f);
    // The auto-smooth circle stays close to the true circle.
    EXPECT_NEAR(Spline(Circle(), true).GetLength(), glm::two_pi<float>() * 20.0f, 0.02f * glm::two_pi<float>() * 20.0f);
}

TEST(Spline, ParameterRunsAlongArcLength) {
    for (const auto& shape : Shapes()) {
        const Spline s(shape.points, shape.closed);
        // Equal steps of t cover equal lengths of path (measured with sub-chords, as a hairpin's chord
        // is shorter than its arc).
        const int steps = 200;
        const int sub = 20;
        const float expectedStep = s.GetLength() / steps;
        for (int i = 0; i < steps; ++i) {
            float arc = 0.0f;
            for (int j = 0; j < sub; ++j) {
                const float t0 = (i + static_cast<float>(j) / sub) / steps;
                const float t1 = (i + static_cast<float>(j + 1) / sub) / steps;
                arc += glm::length(s.EvaluatePosition(t1) - s.EvaluatePosition(t0));
            }
            EXPECT_NEAR(arc, expectedStep, expectedStep * 0.01f) << shape.name << " step " << i;
        }
    }
}

TEST(Spline, PassesThroughKnotsAndIsContinuousThere) {
    for (const auto& shape : Shapes()) {
        const Spline s(shape.points, shape.closed);
        for (const auto& k : shape.points) {
            float t = -1.0f;
            EXPECT_TRUE(VecNear(s.GetNearestPoint(k, &t), k, 1e-3f)) << shape.name;
            // Step across the knot along the arc: position and direction barely change.
            const float eps = 1e-4f;
            if (!shape.closed && (t < eps || t > 1.0f - eps)) continue;
            const float before = t - eps;
            const float after = t + eps;
            const float gap = glm::length(s.EvaluatePosition(after) - s.EvaluatePosition(before));
            EXPECT_LT(gap, 2.0f * eps * s.GetLength() * 1.05f) << shape.name;
            EXPECT_GT(glm::dot(s.EvaluateTangent(before), s.EvaluateTangent(after)), 0.9999f) << shape.name;
        }
    }
}

TEST(Spline, TangentAndUpAreUnitAndPerpendicular) {
    const Spline s(kBend, false);
    for (int i = 0; i <= 100; ++i) {
        glm::vec3 p, tan, up;
        s.Evaluate(i / 100.0f, p, tan, up);
        EXPECT_NEAR(glm::length(tan), 1.0f, 1e-4f);
        EXPECT_NEAR(glm::length(up), 1.0f, 1e-4f);
        EXPECT_NEAR(glm::dot(tan, up), 0.0f, 1e-4f);
        EXPECT_GT(up.y, 0.5f);  // knots without rotation keep the path's up near world up
        // Tangent points the way the position moves.
        const glm::vec3 ahead = s.EvaluatePosition(std::min(1.0f, i / 100.0f + 1e-3f)) - s.EvaluatePosition(std::max(0.0f, i / 100.0f - 1e-3f));
        EXPECT_GT(glm::dot(glm::normalize(ahead), tan), 0.999f);
    }
    // A vertical climb still has an up vector at right angles to it.
    const glm::vec3 climb[] = {{0, 0, 0}, {0, 10, 0}};
    const Spline vertical(climb);
    EXPECT_TRUE(VecNear(vertical.EvaluateTangent(0.5f), {0, 1, 0}));
    EXPECT_NEAR(glm::dot(vertical.EvaluateUpVector(0.5f), {0, 1, 0}), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::length(vertical.EvaluateUpVector(0.5f)), 1.0f, 1e-5f);
}

TEST(Spline, OutOfRangeParameters) {
    const Spline open(kBend, false);
    const Spline closed(kBend, true);
    const float nan = std::nanf("");
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float t;
        float openT;    // where the open spline evaluates
        float closedT;  // where the closed one does
    };
    const Case cases[] = {{-0.25f, 0.0f, 0.75f}, {1.25f, 1.0f, 0.25f}, {2.5f, 1.0f, 0.5f}, {-3.0f, 0.0f, 0.0f},
                          {nan, 0.0f, 0.0f},     {inf, 1.0f, 0.0f},    {-inf, 0.0f, 0.0f}};
    for (const auto& c : cases) {
        EXPECT_TRUE(VecNear(open.EvaluatePosition(c.t), open.EvaluatePosition(c.openT))) << c.t;
        EXPECT_TRUE(VecNear(closed.EvaluatePosition(c.t), closed.EvaluatePosition(c.closedT), 1e-3f)) << c.t;
        EXPECT_NEAR(glm::length(open.EvaluateTangent(c.t)), 1.0f, 1e-4f);
    }
    EXPECT_TRUE(VecNear(open.EvaluatePosition(1.0f), kBend.back()));
    EXPECT_TRUE(VecNear(closed.EvaluatePosition(1.0f), kBend.front()));
}

TEST(Spline, DegenerateSplinesAreDefined) {
    struct Case {
        const char* name;
        std::vector<glm::vec3> points;
        bool closed;
        glm::vec3 position;
    };
    const Case cases[] = {
        {"no knot", {}, false, {0, 0, 0}},
        {"one knot", {{3, 4, 5}}, false, {3, 4, 5}},
        {"one knot closed", {{3, 4, 5}}, true, {3, 4, 5}},
        {"zero length", {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}}, false, {1, 1, 1}},
    };
    for (const auto& c : cases) {
        const Spline s(c.points, c.closed);
        EXPECT_EQ(s.GetLength(), 0.0f) << c.name;
        for (float t : {-1.0f, 0.0f, 0.5f, 1.0f, 2.0f, std::nanf("")}) {
            glm::vec3 p, tan, up;
            s.Evaluate(t, p, tan, up);
            EXPECT_TRUE(VecNear(p, c.position)) << c.name;
            EXPECT_TRUE(VecNear(s.EvaluatePosition(t), c.position)) << c.name;
            EXPECT_TRUE(VecNear(tan, {0, 0, 1})) << c.name;
            EXPECT_TRUE(VecNear(s.EvaluateTangent(t), {0, 0, 1})) << c.name;
            EXPECT_TRUE(VecNear(up, {0, 1, 0})) << c.name;
        }
        float t = -1.0f;
        EXPECT_TRUE(VecNear(s.GetNearestPoint({9, 9, 9}, &t), c.position)) << c.name;
        EXPECT_EQ(t, 0.0f);
    }
}

TEST(Spline, RepeatedKnotInsideAPathKeepsEvaluating) {
    const glm::vec3 pts[] = {{0, 0, 0}, {0, 0, 10}, {0, 0, 10}, {10, 0, 10}};
    const Spline s(pts);
    EXPECT_GT(s.GetLength(), 19.0f);
    for (int i = 0; i <= 50; ++i) {
        const glm::vec3 tan = s.EvaluateTangent(i / 50.0f);
        EXPECT_NEAR(glm::length(tan), 1.0f, 1e-4f);
    }
}

TEST(Spline, EditsRebuildTheTable) {
    Spline s;
    s.Add({0, 0, 0});
    s.Add({0, 0, 10});
    EXPECT_NEAR(s.GetLength(), 10.0f, 1e-3f);
    s.Add({0, 0, 30});
    EXPECT_NEAR(s.GetLength(), 30.0f, 1e-3f);
    s.SetClosed(true);
    EXPECT_NEAR(s.GetLength(), 60.0f, 1.0f);
    s.RemoveAt(2);
    s.SetClosed(false);
    EXPECT_NEAR(s.GetLength(), 10.0f, 1e-3f);
    // Auto tangents of a knot follow when its neighbour moves.
    s.Add({10, 0, 10});
    const glm::vec3 before = s.GetKnot(1).tangentOut;
    s.SetKnot(2, BezierKnot{{-10, 0, 10}});
    EXPECT_NE(before, s.GetKnot(1).tangentOut);
    s.Clear();
    EXPECT_EQ(s.GetLength(), 0.0f);
}

// A spline built afresh from the same knots, with nothing kept from earlier evaluations.
Spline Rebuilt(const Spline& s) {
    Spline fresh;
    for (const BezierKnot& k : s.knots()) fresh.Add(k, TangentMode::Broken);
    fresh.SetClosed(s.closed());
    return fresh;
}

// Evaluations read what the table keeps of each segment: after every kind of edit they match,
// bit for bit, a spline that never evaluated before.
TEST(Spline, EvaluationsAfterEditsMatchAFreshSpline) {
    Spline s(kBend);
    auto expectSame = [&](const char* step) {
        const Spline fresh = Rebuilt(s);
        for (int i = -3; i <= 403; ++i) {
            const float t = static_cast<float>(i) / 400.0f;
            ASSERT_EQ(s.EvaluatePosition(t), fresh.EvaluatePosition(t)) << step << " at t = " << t;
            ASSERT_EQ(s.EvaluateTangent(t), fresh.EvaluateTangent(t)) << step << " at t = " << t;
            glm::vec3 p, tangent, up;
            s.Evaluate(t, p, tangent, up);
            ASSERT_EQ(p, fresh.EvaluatePosition(t)) << step << " at t = " << t;
        }
    };
    expectSame("built");
    s.SetKnot(2, BezierKnot{{9, 3, 16}});
    expectSame("knot moved");
    s.Insert(1, BezierKnot{{-2, 0, 5}}, TangentMode::AutoSmooth);
    expectSame("knot inserted");
    s.SetClosed(true);
    expectSame("closed");
    s.RemoveAt(0);
    expectSame("knot removed");
    s.SetTangentMode(TangentMode::Linear);
    expectSame("linear");
    s.Add({50, 0, -5});
    expectSame("knot added");
}

TEST(Spline, BrokenKnotsKeepTheirTangents) {
    Spline s;
    s.Add(BezierKnot{{0, 0, 0}, {0, 0, 0}, {5, 0, 0}});
    s.Add(BezierKnot{{0, 0, 10}, {5, 0, 0}, {0, 0, 0}});
    EXPECT_EQ(s.GetKnot(0).tangentOut, glm::vec3(5, 0, 0));
    EXPECT_GT(s.GetLength(), 10.5f);  // bulges out to +x
    EXPECT_GT(s.EvaluatePosition(0.5f).x, 1.0f);
    s.SetTangentMode(TangentMode::AutoSmooth);
    EXPECT_NEAR(s.GetLength(), 10.0f, 1e-3f);
}

TEST(Spline, NearestPointTable) {
    const Spline open(kBend, false);
    const Spline closed(Circle(), true);
    for (float t : {0.0f, 0.1f, 0.37f, 0.5f, 0.83f, 1.0f}) {
        const glm::vec3 onPath = open.EvaluatePosition(t);
        float found = -1.0f;
        EXPECT_TRUE(VecNear(open.GetNearestPoint(onPath + open.EvaluateUpVector(t) * 0.5f, &found), onPath, 2e-3f));
        EXPECT_NEAR(found, t, 1e-4f);
    }
    // A point just before the seam of a circuit is found across it, not at the start.
    const glm::vec3 beforeSeam = closed.EvaluatePosition(0.999f) * 1.1f;
    float found = -1.0f;
    closed.GetNearestPoint(beforeSeam, &found);
    EXPECT_NEAR(found, 0.999f, 1e-3f);
    // The centre of the circle is equally far from all of it: any answer must lie on the path.
    const glm::vec3 p = closed.GetNearestPoint({0, 0, 0}, &found);
    EXPECT_TRUE(VecNear(p, closed.EvaluatePosition(found), 1e-3f));
}

TEST(SplineContainer, EvaluatesInWorldSpace) {
    SplineContainer c;
    // Holding no spline is fine: the container's own origin and forward.
    c.SetPose({5, 0, 0}, glm::angleAxis(glm::half_pi<float>(), glm::vec3(0, 1, 0)));
    EXPECT_TRUE(VecNear(c.EvaluatePosition(0.5f), {5, 0, 0}));
    EXPECT_TRUE(VecNear(c.EvaluateTangent(0.5f), {1, 0, 0}));
    EXPECT_EQ(c.GetSpline(), nullptr);

    const glm::vec3 line[] = {{0, 0, 0}, {0, 0, 10}};
    c.AddSpline(Spline(line));
    EXPECT_TRUE(VecNear(c.EvaluatePosition(1.0f), {15, 0, 0}));
    glm::vec3 p, tan, up;
    c.Evaluate(0.5f, p, tan, up);
    EXPECT_TRUE(VecNear(p, {10, 0, 0}));
    EXPECT_TRUE(VecNear(tan, {1, 0, 0}));
    EXPECT_TRUE(VecNear(up, {0, 1, 0}));
    float t = -1.0f;
    EXPECT_TRUE(VecNear(c.GetNearestPoint({12, 3, 1}, &t), {12, 0, 0}, 1e-3f));
    EXPECT_NEAR(t, 0.7f, 1e-3f);

    // A live source moves the path with its owner.
    glm::vec3 owner(0, 0, 0);
    c.SetTransformSource([&] { return glm::translate(glm::mat4(1.0f), owner); });
    owner = {0, 2, 0};
    EXPECT_TRUE(VecNear(c.EvaluatePosition(0.0f), {0, 2, 0}));
    EXPECT_TRUE(VecNear(c.position(), {0, 2, 0}));

    // Many points at once come out as one at a time, bit for bit, out-of-range ones too.
    c.SetSpline(Spline(kBend, true));
    const std::vector<float> ts = {-0.25f, 0.0f, 0.1f, 0.37f, 0.5f, 0.99f, 1.0f, 1.6f};
    std::vector<glm::vec3> points(ts.size());
    c.EvaluatePositions(ts, points);
    for (std::size_t i = 0; i < ts.size(); ++i) EXPECT_EQ(points[i], c.EvaluatePosition(ts[i])) << "t = " << ts[i];

    const glm::vec3 other[] = {{0, 0, 0}, {0, 0, 3}};
    c.SetSpline(Spline(other));
    EXPECT_EQ(c.SplineCount(), 1);
    EXPECT_NEAR(c.GetSpline()->GetLength(), 3.0f, 1e-4f);
}

}  // namespace
}  // namespace engine
