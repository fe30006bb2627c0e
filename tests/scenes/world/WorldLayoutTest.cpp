/*
 * Checks the geometry helpers for courses, street grids and spline paths on small inputs whose
 * answers can be worked out by hand. The first test follows one rounded square through the whole
 * chain: segments are walked into points, the points become a closed spline, the spline is sampled
 * into frames, and frames are looked up by distance. The grid test checks ring lanes against
 * street positions in both directions of travel. The last test moves and destroys a path's object
 * to see what the path and a copy of its container report.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/math/Mathf.h"
#include "scenes/world/CityGrid.h"
#include "scenes/world/CourseLine.h"
#include "scenes/world/SplinePath.h"

namespace scenes::test {
namespace {

TEST(CourseLine, WalkTurnsTheRightWayAndClosesARoundedSquare) {
    // Four 30 m sides and four right-hand quarter turns of 10 m radius. The turns add up to 360
    // degrees, so the walk ends where it began.
    constexpr std::array<CourseSegment, 8> square{
        CourseSegment::Straight(30.0f), CourseSegment::Arc(10.0f, 90.0f), CourseSegment::Straight(30.0f),
        CourseSegment::Arc(10.0f, 90.0f), CourseSegment::Straight(30.0f), CourseSegment::Arc(10.0f, 90.0f),
        CourseSegment::Straight(30.0f), CourseSegment::Arc(10.0f, 90.0f)};
    const std::vector<glm::vec3> walk = WalkCourse(glm::vec3(0.0f), 0.0f, square, 4.0f);
    EXPECT_LT(glm::distance(walk.back(), walk.front()), 1e-3f);
    for (std::size_t i = 1; i < walk.size(); ++i) EXPECT_LE(glm::distance(walk[i - 1], walk[i]), 4.0f + 1e-3f);
    // Up +z first, then a right turn goes towards +x: the whole square lies at x >= 0.
    EXPECT_NEAR(walk[1].x, 0.0f, 1e-4f);
    EXPECT_GT(walk[1].z, 0.0f);
    for (const glm::vec3& p : walk) EXPECT_GE(p.x, -1e-3f);
    // A left turn goes towards -x.
    constexpr std::array<CourseSegment, 1> left{CourseSegment::Arc(10.0f, -90.0f)};
    // A left quarter turn of radius 10 from the origin, heading +z, ends 10 m to the left and 10 m
    // ahead.
    EXPECT_NEAR(WalkCourse(glm::vec3(0.0f), 0.0f, left, 2.0f).back().x, -10.0f, 1e-3f);

    const engine::Spline spline = ClosedCourseSpline(walk, 4.0f);
    EXPECT_TRUE(spline.closed());
    // The sides give 120 m and the four quarter turns one full circle of about 62.8 m, so 182.8 m
    // in all. The 2 % tolerance is about 3.7 m.
    const float expected = 4.0f * 30.0f + 2.0f * engine::Mathf::PI * 10.0f;
    EXPECT_NEAR(spline.GetLength(), expected, 0.02f * expected);
    const std::vector<CourseFrame> frames = SampleClosedSpline(spline, 2.0f);
    // Curvature: about 1/10 in the bends (turning right), about 0 on the straights.
    float maxCurvature = 0.0f;
    // The maximum is taken of signed values, so it also shows that right turns count as positive.
    for (const CourseFrame& f : frames) maxCurvature = std::max(maxCurvature, f.curvature);
    EXPECT_NEAR(maxCurvature, 0.1f, 0.03f);
    // 15 m is the middle of the first 30 m straight, well away from the bends at its ends.
    EXPECT_NEAR(FrameAt(frames, 15.0f).curvature, 0.0f, 0.01f);
    // Distances wrap round the loop.
    EXPECT_EQ(&FrameAt(frames, spline.GetLength() + 15.0f), &FrameAt(frames, 15.0f));
    // Just before the start is also just before the end of the loop, where the lookup must give
    // the first frame.
    EXPECT_EQ(&FrameAt(frames, -1e-3f), &frames.front());
}

TEST(CityGrid, RingLanesKeepTheirOffsetAndRunTheAskedWay) {
    const CityGrid grid;
    EXPECT_NEAR(grid.Street(0), -grid.Street(grid.blocks), 1e-4f);
    EXPECT_NEAR(grid.Street(grid.blocks) + grid.streetWidth * 0.5f, grid.HalfExtent(), 1e-4f);
    for (bool counterClockwise : {true, false}) {
        SCOPED_TRACE(counterClockwise);
        const std::vector<glm::vec3> lane = grid.RingLane(1, counterClockwise, grid.outerLaneOffset, 5.0f);
        const float s = grid.Street(grid.blocks - 1);
        // The ring is a square about the origin. With s = 60 and an offset of 4, it runs at 64
        // counter-clockwise, outside the street's centre line, and at 56 clockwise, inside it.
        const float a = counterClockwise ? s + grid.outerLaneOffset : s - grid.outerLaneOffset;
        float area = 0.0f;  // shoelace in (x, z): positive when counter-clockwise seen from above
        for (std::size_t i = 0; i < lane.size(); ++i) {
            const glm::vec3& p = lane[i];
            // The modulo joins the last point to the first, which the area sum needs to close the
            // outline.
            const glm::vec3& q = lane[(i + 1) % lane.size()];
            area += p.x * q.z - q.x * p.z;
            // The larger of |x| and |z| is constant along the sides of such a square, so it serves
            // as the distance from the centre.
            EXPECT_LE(std::max(std::abs(p.x), std::abs(p.z)), a + 1e-3f);
            EXPECT_TRUE(grid.OnStreet(p)) << p.x << ", " << p.z;
        }
        EXPECT_EQ(area > 0.0f, counterClockwise);
        // Traffic keeps right: the lane lies to the right of its direction of travel from the centre line.
        const glm::vec3 d = glm::normalize(lane[1] - lane[0]);
        const glm::vec3 right{d.z, 0.0f, -d.x};
        const glm::vec3 mid = (lane[0] + lane[1]) * 0.5f;
        // Measured outwards for one direction and inwards for the other, so a correct lane gives a
        // positive offset in both.
        const float fromLine = counterClockwise ? (std::max(std::abs(mid.x), std::abs(mid.z)) - s)
                                                : (s - std::max(std::abs(mid.x), std::abs(mid.z)));
        EXPECT_NEAR(fromLine, grid.outerLaneOffset, 0.5f);
        // The right-hand side points away from the centre when travelling counter-clockwise and
        // towards it when clockwise, hence the change of sign.
        EXPECT_GT(glm::dot(right, glm::normalize(glm::vec3(mid.x, 0.0f, mid.z))) * (counterClockwise ? 1.0f : -1.0f), 0.0f);
    }
}

TEST(SplinePath, FollowsItsObjectAndOutlivesItSafely) {
    engine::Engine engine;
    engine::GameObject* owner = engine::GameObject::Create("Path");
    auto* path = owner->AddComponent<SplinePath>();
    const std::array<glm::vec3, 3> points{glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, 10.0f), glm::vec3(10.0f, 0.0f, 10.0f)};
    path->container.SetSpline(engine::Spline(points));
    // The object has not been moved, turned or scaled yet, so the path's length equals that of its
    // local spline.
    EXPECT_NEAR(path->Length(), path->container.GetSpline(0)->GetLength(), 1e-5f);
    EXPECT_LT(glm::distance(path->container.EvaluatePosition(0.0f), glm::vec3(0.0f)), 1e-4f);

    owner->transform().SetPosition({5.0f, 1.0f, -3.0f});
    EXPECT_LT(glm::distance(path->container.EvaluatePosition(0.0f), glm::vec3(5.0f, 1.0f, -3.0f)), 1e-4f);

    // A copy kept past the object's end stands where the object last was.
    const engine::SplineContainer copy = path->container;
    engine::Destroy(owner);
    // Destruction takes effect as the frame runs, so the copy is read after a tick.
    engine.Tick(0.02);
    EXPECT_LT(glm::distance(copy.EvaluatePosition(0.0f), glm::vec3(5.0f, 1.0f, -3.0f)), 1e-4f);
}

}  // namespace
}  // namespace scenes::test
