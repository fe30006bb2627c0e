// Progress along a path: look-ahead points, wrapping, the open path's end, the advance, resets
// and laps.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "AiFixture.h"
#include "ai/PathProgressTracker.h"
#include "platform/core/Debug.h"

namespace aitest {
namespace {

using OrvaneVehicleAi::PathProgressTracker;

// Steps a progress tracker by hand along short paths whose distances are easy to work out, and
// checks where its points, its progress and its lap events end up. The fixture puts the tracker on
// a vehicle, gives it a path, resets it and switches it off. A test then moves the vehicle or
// overwrites progressDistance and calls Step. The reset has already run by then, so a test that
// needs another starting progress must set it before its first Step.
class PathProgressTrackerTest : public AiFixture {
protected:
    // A tracker beside a driver at `at`, on a path through `points`, stepped by hand.
    PathProgressTracker& Tracker(const std::vector<glm::vec3>& points, bool closed, glm::vec3 at = glm::vec3(0.0f)) {
        AIVehicleController& d = Vehicle(at);
        auto* t = d.gameObject().AddComponent<PathProgressTracker>();
        t->aiVehicleController = &d;
        // The tracker's wrapping and the spline's closing segment are set from the same flag, so
        // the two agree.
        t->loopCircuit = closed;
        t->splineContainer = std::make_shared<engine::SplineContainer>();
        t->splineContainer->SetSpline(engine::Spline(points, closed));
        // The reset comes after the path and the vehicle are in place, because it places progress
        // from the sample nearest the vehicle.
        t->ResetProgress();
        // Switched off last, so that nothing above can leave it running and the steps a test calls
        // are the ones it counts on.
        t->SetEnabled(false);
        return *t;
    }
    // A square circuit of 200 m (50 m sides), corners cut by the auto-smooth tangents.
    static std::vector<glm::vec3> Square() {
        std::vector<glm::vec3> points;
        const float s = 50.0f;
        // Ten points a side, at 0, 5, ... 45 m. The corner at 50 m is left to the next side as its
        // k = 0, so no knot is doubled; the last point is (5, 0, 0), 5 m short of the first.
        for (int i = 0; i < 4; ++i) {
            for (int k = 0; k < 10; ++k) {
                const float f = static_cast<float>(k) / 10.0f * s;
                const glm::vec3 corner[4] = {{0, 0, 0}, {0, 0, s}, {s, 0, s}, {s, 0, 0}};
                const glm::vec3 next[4] = {{0, 0, s}, {s, 0, s}, {s, 0, 0}, {0, 0, 0}};
                points.push_back(corner[i] + glm::normalize(next[i] - corner[i]) * f);
            }
        }
        return points;
    }
    static std::vector<glm::vec3> Straight(float length) { return {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, length}}; }
};

TEST_F(PathProgressTrackerTest, ResetPutsProgressAheadOfTheNearestSample) {
    PathProgressTracker& t = Tracker(Straight(100.0f), false, {1.0f, 0.0f, 30.0f});
    // The nearest sample is at 30 m whatever the 1 m sideways offset, and the reset adds 15 m of
    // lead.
    EXPECT_NEAR(t.progressDistance, 30.0f + 15.0f, 0.01f);
    EXPECT_EQ(t.currentLap, 1);
    t.Step();
    EXPECT_LT(glm::distance(t.progressPoint, {0.0f, 0.0f, 45.0f}), 0.05f);
    // From progress 45, A lies 15 m further on and C 35 m further on.
    EXPECT_LT(glm::distance(t.A, {0.0f, 0.0f, 60.0f}), 0.05f);
    EXPECT_LT(glm::distance(t.C, {0.0f, 0.0f, 80.0f}), 0.05f);
}

TEST_F(PathProgressTrackerTest, LookAheadWrapsOnACircuit) {
    PathProgressTracker& t = Tracker(Square(), true);
    const float length = t.splineLength();
    t.progressDistance = length - 10.0f;
    t.Step();
    // Look-aheads of 15, 25 and 35 m from length - 10 pass the end by 5, 15 and 25 m, so these are
    // the distances where A, B and C must come back in.
    for (auto [point, distance] : std::vector<std::pair<glm::vec3, float>>{{t.A, 5.0f}, {t.B, 15.0f}, {t.C, 25.0f}}) {
        EXPECT_LT(glm::distance(point, t.GetSplinePoint(distance)), 1e-3f) << distance;
    }
    EXPECT_LT(t.B.z, 20.0f);  // back on the first side
}

TEST_F(PathProgressTrackerTest, OpenPathEndsOnItsLastPointAndRaisesItsLapOnce) {
    PathProgressTracker& t = Tracker(Straight(100.0f), false, {0.0f, 0.0f, 99.0f});
    int laps = 0, all = 0;
    t.OnLapCompleted.AddListener([&] { ++laps; });
    t.OnAllLapsCompleted.AddListener([&] { ++all; });
    // With a single lap to drive, completing the open path must raise both events.
    t.totalLaps = 1;
    // The later steps find the tracker already at the end; they are there to show that neither
    // event is raised a second time.
    for (int i = 0; i < 5; ++i) t.Step();
    for (glm::vec3 p : {t.A, t.B, t.C, t.D, t.progressPoint}) EXPECT_LT(glm::distance(p, {0.0f, 0.0f, 100.0f}), 0.01f);
    // Compared exactly: progress is held at the length itself, not merely close to it.
    EXPECT_EQ(t.progressDistance, t.splineLength());
    EXPECT_EQ(laps, 1);
    EXPECT_EQ(all, 1);
}

TEST_F(PathProgressTrackerTest, ProgressNeverGoesBackAndClosesHalfTheGap) {
    PathProgressTracker& t = Tracker(Straight(200.0f), false);
    // Replaces the 15 m left by the reset; the vehicle at the origin is now 40 m behind its
    // progress point.
    t.progressDistance = 40.0f;
    // Standing still or reversing behind the progress point changes nothing.
    t.Step();
    EXPECT_EQ(t.progressDistance, 40.0f);
    t.transform().SetPosition({0.0f, 0.0f, -5.0f});
    t.Step();
    EXPECT_EQ(t.progressDistance, 40.0f);
    // 10 m ahead: +5 m, then +2.5 m.
    t.transform().SetPosition({0.0f, 0.0f, 50.0f});
    t.Step();
    EXPECT_NEAR(t.progressDistance, 45.0f, 1e-3f);
    // The first step left a gap of 5 m, so half of it is 2.5 m: progress nears the vehicle without
    // overshooting it.
    t.Step();
    EXPECT_NEAR(t.progressDistance, 47.5f, 1e-3f);
}

TEST_F(PathProgressTrackerTest, LapEventsCountThreeLapsThenStartAgain) {
    PathProgressTracker& t = Tracker(Square(), true);
    std::vector<std::pair<char, int>> events;
    t.OnLapCompleted.AddListener([&] { events.push_back({'L', t.currentLap}); });
    t.OnAllLapsCompleted.AddListener([&] { events.push_back({'A', t.currentLap}); });
    for (int lap = 0; lap < 4; ++lap) {
        // Placing progress 1 m past the end makes the next step complete a lap without driving
        // one.
        t.progressDistance = t.splineLength() + 1.0f;
        t.Step();
    }
    // The lap number is already raised when the lap event fires, and the all-laps event follows
    // the third one, still seeing 4. The final {'L', 2} shows that the count went back to 1 in
    // between, while lapsCompleted runs on to 4.
    const std::vector<std::pair<char, int>> expected = {{'L', 2}, {'L', 3}, {'L', 4}, {'A', 4}, {'L', 2}};
    EXPECT_EQ(events, expected);
    EXPECT_EQ(t.lapsCompleted, 4);
    EXPECT_NEAR(t.progressDistance, 1.0f, 0.5f);  // the remainder carries into the next lap
}

TEST_F(PathProgressTrackerTest, ListenersMayChangeTheLapCount) {
    PathProgressTracker& t = Tracker(Square(), true);
    int all = 0;
    // A race stretched to four laps while the third is completed.
    t.OnLapCompleted.AddListener([&] {
        // Runs inside the third lap event, so the tracker has to compare against totalLaps after
        // its listeners have run; otherwise the race would end at three laps.
        if (t.currentLap == 4) t.totalLaps = 4;
    });
    t.OnAllLapsCompleted.AddListener([&] { ++all; });
    for (int lap = 0; lap < 4; ++lap) {
        t.progressDistance = t.splineLength();
        t.Step();
        EXPECT_EQ(all, lap == 3 ? 1 : 0) << lap;
    }
    EXPECT_EQ(t.currentLap, 1);
}

TEST_F(PathProgressTrackerTest, ResetJustBeforeTheLineCompletesALapAtOnce) {
    PathProgressTracker& t = Tracker(Square(), true, {0.0f, 0.0f, -5.0f});
    int laps = 0;
    t.OnLapCompleted.AddListener([&] { ++laps; });
    // The nearest sample is at the end of the loop, so the 15 m lead goes past the length. The
    // reset leaves that excess in place and the next step turns it into a lap.
    EXPECT_GT(t.progressDistance, t.splineLength());
    t.Step();
    EXPECT_EQ(laps, 1);
    EXPECT_EQ(t.currentLap, 2);
}

TEST_F(PathProgressTrackerTest, TwoKnotPathIsOneSpanAndProgressRightPointsLeft) {
    PathProgressTracker& t = Tracker(Straight(10.0f), false, {0.0f, 0.0f, 4.1f});
    // 11 samples a metre apart: the nearest to 4.1 is at 4.
    EXPECT_NEAR(t.progressDistance, 4.0f + 15.0f, 1e-3f);
    t.progressDistance = 3.0f;
    t.Step();
    // For a path along +z, progressRight is -x, so a positive offset along it goes left.
    EXPECT_LT(glm::distance(t.progressRight, {-1.0f, 0.0f, 0.0f}), 1e-5f);
    PathProgressTracker& up = Tracker({{0.0f, 0.0f, 0.0f}, {0.0f, 50.0f, 0.0f}}, false);
    up.progressDistance = 10.0f;
    up.Step();
    // A vertical path has no sideways direction, and the answer must be a plain zero vector rather
    // than NaN.
    EXPECT_EQ(up.progressRight, glm::vec3(0.0f));
}

TEST_F(PathProgressTrackerTest, WithoutAContainerTheFallbacksAnswer) {
    engine::LogCapture log;
    AIVehicleController& d = Vehicle();
    auto* t = d.gameObject().AddComponent<PathProgressTracker>();
    t->aiVehicleController = &d;
    EXPECT_EQ(t->GetSplinePoint(5.0f), glm::vec3(0.0f));
    EXPECT_EQ(t->GetSplineTangent(5.0f), glm::vec3(0.0f, 0.0f, 1.0f));
    // Two calls but one such error: only one of the point and tangent queries reports it, while
    // the two calls below report theirs each time.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "SplineContainer is not assigned."), 1u);
    EXPECT_EQ(t->GetClosestPointOnCircuit({1.0f, 2.0f, 3.0f}), glm::vec3(0.0f));
    EXPECT_EQ(t->GetSplineDistanceToPoint({1.0f, 2.0f, 3.0f}), 0.0f);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Spline is not initialized."), 2u);
    // At start it switches itself off; a path given later switches it back on.
    Tick();
    EXPECT_FALSE(t->enabled());
    d.SetPath(std::make_shared<engine::SplineContainer>());
    t->splineContainer->SetSpline(engine::Spline(Straight(80.0f)));
    t->ResetProgress();
    EXPECT_TRUE(t->enabled());
    EXPECT_NEAR(t->splineLength(), 80.0f, 1e-3f);
}

TEST_F(PathProgressTrackerTest, RewrittenPathIsMeasuredAfresh) {
    PathProgressTracker& t = Tracker(Straight(100.0f), false);
    EXPECT_NEAR(t.splineLength(), 100.0f, 1e-3f);
    // The container stays the same and only its spline changes, so the new length can't be noticed
    // by comparing containers.
    t.splineContainer->SetSpline(engine::Spline(Straight(40.0f)));
    t.ResetProgress();
    EXPECT_NEAR(t.splineLength(), 40.0f, 1e-3f);
    // Degenerate paths are not measured: nothing moves, nothing becomes NaN.
    t.splineContainer->SetSpline(engine::Spline(std::vector<glm::vec3>{{3.0f, 0.0f, 3.0f}}));
    t.ResetProgress();
    t.Step();
    EXPECT_FALSE(std::isnan(t.A.x));
}

}  // namespace
}  // namespace aitest
