// The racing line: offsets toward the inside of bends, smoothing, cleanup and simplifying.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "ai/RacingLineGenerator.h"
#include "platform/core/Debug.h"

namespace aitest {
namespace {

using OrvaneVehicleAi::RacingLineGenerator;

// Checks the racing line step by step: points offset from the track's centre, then smoothed,
// cleaned of near duplicates, written to a container and simplified. The helpers build a track and
// a generator with separate input and output containers. Most tests call a single stage on points
// small enough to work out by hand, and the last two run GenerateRacingLine and SimplifySpline on
// whole containers, where SimplifySpline needs a line that is already there.
std::shared_ptr<engine::SplineContainer> Container(const std::vector<glm::vec3>& points, bool closed = false) {
    auto c = std::make_shared<engine::SplineContainer>();
    if (!points.empty()) c->SetSpline(engine::Spline(points, closed));
    return c;
}

// A quarter circle of radius r turning right (from +z toward +x), with straights before and after.
std::vector<glm::vec3> RightBend(float r) {
    std::vector<glm::vec3> pts;
    // Ends at the origin, where the arc begins; the arc's loop starts at i = 1 so that this joint
    // is not added twice.
    for (int i = 0; i <= 10; ++i) pts.push_back({0.0f, 0.0f, -50.0f + 5.0f * static_cast<float>(i)});
    for (int i = 1; i <= 18; ++i) {
        const float a = glm::radians(5.0f * static_cast<float>(i));
        // The arc's centre is (r, 0, 0). At 0 degrees this gives the origin and at 90 degrees (r,
        // 0, r), where the last straight takes over, its first point 5 m further along +x.
        pts.push_back({r - r * std::cos(a), 0.0f, r * std::sin(a)});
    }
    for (int i = 1; i <= 10; ++i) pts.push_back({r + 5.0f * static_cast<float>(i), 0.0f, r});
    return pts;
}

RacingLineGenerator Generator(std::shared_ptr<engine::SplineContainer> track) {
    RacingLineGenerator g;
    g.trackSplineContainer = std::move(track);
    // A container of its own, so that writing the line cannot change the track it is computed
    // from.
    g.racingLineContainer = std::make_shared<engine::SplineContainer>();
    return g;
}

TEST(RacingLineGeneratorTest, NoWidthOrAStraightTrackKeepsTheCentreLine) {
    const auto bend = Container(RightBend(20.0f));
    for (float width : {0.0f, -4.0f}) {
        RacingLineGenerator g = Generator(bend);
        g.roadWidth = width;
        const std::vector<glm::vec3> points = g.OffsetPoints(*bend->GetSpline(0));
        ASSERT_EQ(points.size(), 500u);  // 501 samples, the last not carried over
        // Point i belongs to parameter i * 0.002, so without an offset it must equal the track
        // there. A stride of 37 checks points from all three parts of the track.
        for (int i = 0; i < 500; i += 37) EXPECT_LT(glm::distance(points[i], bend->GetSpline(0)->EvaluatePosition(i * 0.002f)), 1e-4f);
    }
    const auto straight = Container({{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 300.0f}});
    // The road width keeps its default here, so it is the missing bend alone that gives no offset.
    RacingLineGenerator g = Generator(straight);
    for (const glm::vec3& p : g.OffsetPoints(*straight->GetSpline(0))) EXPECT_NEAR(p.x, 0.0f, 1e-4f);
}

TEST(RacingLineGeneratorTest, OffsetGrowsWithTheBendTowardItsInside) {
    const auto bend = Container(RightBend(20.0f));
    const engine::Spline& track = *bend->GetSpline(0);
    struct Row {
        float threshold;  // of the bend angle between neighbouring tangents
        float expectedShare;  // of the half width
    };
    // In the arc, tangents 0.004 of the length apart differ by about this angle.
    const float length = track.GetLength();
    // Angle is arc length over radius. The track is about 50 + 31.4 + 50 = 131.4 m long, so 0.004
    // of it is 0.53 m, and over a 20 m radius that turns by about 0.026 rad.
    const float bendAngle = 0.004f * length / 20.0f;
    // Sample index at the middle of the arc: 50 m of straight plus half of the 31.4 m arc is half
    // the track, so about sample 250.
    const int middle = static_cast<int>((50.0f + 0.5f * 20.0f * glm::half_pi<float>()) / length / 0.002f);
    // The share is the bend angle over the threshold, held at 1. Twice the angle gives 0.5, half
    // the angle would give 2 and is cut to 1, and a threshold of zero must give the full share
    // instead of a division by zero.
    for (const Row& r : std::vector<Row>{{2.0f * bendAngle, 0.5f}, {0.5f * bendAngle, 1.0f}, {0.0f, 1.0f}}) {
        RacingLineGenerator g = Generator(bend);
        g.curvatureThreshold = r.threshold;
        const std::vector<glm::vec3> points = g.OffsetPoints(track);
        const glm::vec3 centre = track.EvaluatePosition(static_cast<float>(middle) * 0.002f);
        const glm::vec3 inside = glm::normalize(glm::vec3(20.0f, 0.0f, 0.0f) - centre);  // toward the bend's centre
        const glm::vec3 shift = points[middle] - centre;
        // Only the part toward the bend's centre is measured, with its sign, so a shift to the
        // outside would fail. The half width is 5 m, which makes the first row 2.5 m.
        EXPECT_NEAR(glm::dot(shift, inside), r.expectedShare * 5.0f, 0.1f) << r.threshold;
    }
    // With no threshold even the first sample, on a straight, gets the full half width.
    RacingLineGenerator g = Generator(bend);
    g.curvatureThreshold = 0.0f;
    EXPECT_NEAR(glm::distance(g.OffsetPoints(track)[0], track.EvaluatePosition(0.0f)), 5.0f, 1e-3f);
}

TEST(RacingLineGeneratorTest, VerticalBendMovesTheLineRight) {
    // A crest: up, then down; no turn to either side, so the sign counts as +1 (right).
    const auto crest = Container({{0.0f, 0.0f, 0.0f}, {0.0f, 5.0f, 20.0f}, {0.0f, 0.0f, 40.0f}});
    RacingLineGenerator g = Generator(crest);
    const std::vector<glm::vec3> points = g.OffsetPoints(*crest->GetSpline(0));
    // The track is symmetrical, so sample 250 of 500 is at the top of the crest, where the bend
    // is.
    EXPECT_GT(points[250].x, 0.1f);
}

TEST(RacingLineGeneratorTest, SmoothingAndCleanupTables) {
    const std::vector<glm::vec3> line = {{0, 0, 0}, {3, 0, 0}, {6, 0, 0}, {9, 0, 0}};
    EXPECT_EQ(RacingLineGenerator::SmoothList(line, 0), line);
    const std::vector<glm::vec3> smooth = RacingLineGenerator::SmoothList(line, 1);
    // Each point becomes the mean of itself and its neighbours within the radius: (0 + 3) / 2 =
    // 1.5 at the start, (0 + 3 + 6) / 3 = 3 inside.
    const std::vector<glm::vec3> expected = {{1.5f, 0, 0}, {3, 0, 0}, {6, 0, 0}, {7.5f, 0, 0}};  // cut at the ends
    EXPECT_EQ(smooth, expected);

    const std::vector<glm::vec3> close = {{0, 0, 0}, {0.01f, 0, 0}, {0.02f, 0, 0}, {0.025f, 0, 0}, {1, 0, 0}};
    EXPECT_EQ(RacingLineGenerator::RemoveOverlappingPoints(close, 0.0f), close);
    // Distances are taken from the last point kept, not from the previous input point. So 0.02
    // stays, being 0.02 from 0, although it is only 0.01 from the dropped point; 0.025 is 0.005
    // from 0.02 and goes.
    const std::vector<glm::vec3> kept = {{0, 0, 0}, {0.02f, 0, 0}, {1, 0, 0}};
    EXPECT_EQ(RacingLineGenerator::RemoveOverlappingPoints(close, 0.01f), kept);  // exactly 0.01 away: dropped
    // A lone point has nothing to overlap with and stays, however large the distance.
    EXPECT_EQ(RacingLineGenerator::RemoveOverlappingPoints({{1, 2, 3}}, 5.0f).size(), 1u);
}

TEST(RacingLineGeneratorTest, GenerateWritesAClosedLineAndSimplifyThinsIt) {
    engine::LogCapture log;
    std::vector<glm::vec3> loop;
    // An ellipse of 100 by 60 m, a knot every 10 degrees. The knot at 360 degrees is left out
    // because the closed spline joins the last to the first.
    for (int i = 0; i < 36; ++i) {
        const float a = glm::radians(10.0f * static_cast<float>(i));
        loop.push_back({100.0f * std::sin(a), 0.0f, 60.0f * std::cos(a)});
    }
    RacingLineGenerator g = Generator(Container(loop, true));
    g.GenerateRacingLine();
    const engine::Spline* line = g.racingLineContainer->GetSpline(0);
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->closed());
    // At most the 500 offset points can arrive; the cleanup may only take some away.
    EXPECT_LE(line->Count(), 500);
    EXPECT_GT(line->Count(), 400);
    EXPECT_TRUE(log.Contains("total points: " + std::to_string(line->Count()) + "."));
    // Kept as a number, because simplifying changes the line in the container. The count
    // afterwards is read through a fresh GetSpline for the same reason.
    const int before = line->Count();
    g.simplicationTolerance = 0.5f;
    g.SimplifySpline();
    const int after = g.racingLineContainer->GetSpline(0)->Count();
    EXPECT_LT(after, before);
    EXPECT_TRUE(g.racingLineContainer->GetSpline(0)->closed());
    EXPECT_TRUE(log.Contains("Simplified from " + std::to_string(before) + " to " + std::to_string(after) + " points."));
}

TEST(RacingLineGeneratorTest, MissingOrEmptyInputs) {
    engine::LogCapture log;
    RacingLineGenerator g;
    g.racingLineContainer = std::make_shared<engine::SplineContainer>();
    g.GenerateRacingLine();
    EXPECT_TRUE(log.Contains("Please assign trackSplineContainer and racingLineContainer"));
    // Without a track the output container must stay without any spline, unlike the empty track
    // below, which writes one spline with no knots.
    EXPECT_EQ(g.racingLineContainer->SplineCount(), 0);
    g.SimplifySpline();
    EXPECT_TRUE(log.Contains("No racing line to simplify."));
    // An empty track gives an empty line.
    g.trackSplineContainer = std::make_shared<engine::SplineContainer>();
    g.GenerateRacingLine();
    EXPECT_TRUE(log.Contains("Racing line generated. After smoothing & cleanup, total points: 0."));
    ASSERT_EQ(g.racingLineContainer->SplineCount(), 1);
    EXPECT_EQ(g.racingLineContainer->GetSpline(0)->Count(), 0);
}

}  // namespace
}  // namespace aitest
