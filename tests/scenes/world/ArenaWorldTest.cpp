/*
 * Builds the arena world without a renderer and checks it from the outside, with ray casts, sphere
 * checks and the poses the builder returns. The fixture builds into the active scene and then
 * ticks one frame, because the probes depend on colliders that register during that frame. The
 * centre line of the AI path is the shared reference: tests walk it by a parameter from 0 to 1 and
 * measure ground, barriers, jumps and boards against it. The build test uses an engine of its own,
 * so its log capture is in place before anything is built.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/render/RenderSettings.h"
#include "scenes/world/ArenaWorld.h"
#include "WorldFixture.h"

namespace scenes::test {
namespace {

class ArenaWorldTest : public WorldFixture {
protected:
    void SetUp() override {
        world = BuildArenaWorld(engine.activeScene());
        Settle();
    }

    // Dereferences the path and its first spline unchecked, so a caller must first assert that the
    // path exists and holds a spline.
    const engine::Spline& Path() const { return *world.aiPath->container.GetSpline(0); }
    glm::vec3 PathPoint(float t) const { return world.aiPath->container.EvaluatePosition(t); }

    // Whether a centre-line point lies beside one of the jumps.
    bool NearJump(glm::vec3 p) const {
        for (const JumpRampPlacement& j : world.jumpRamps) {
            // The jump is treated as a circle about its middle. A 20 m jump gives a radius of 10 +
            // 4 = 14 m, so the zone reaches 4 m past the foot and the landing end.
            const glm::vec3 middle = j.foot.position + j.foot.forward() * (j.shape.length() * 0.5f);
            if (glm::distance(p, middle) < j.shape.length() * 0.5f + 4.0f) return true;
        }
        return false;
    }

    ArenaWorld world;
};

TEST(ArenaWorldBuild, BuildsHeadlessWithoutWarningsOrErrors) {
    engine::LogCapture log;
    engine::Engine engine;
    engine::EnsurePhysics(engine);
    BuildArenaWorld(engine.activeScene());
    engine.RunFrames(3, 0.02);
    // Levels are compared by their order, so a line at Warning or above fails and prints its own
    // text.
    for (const auto& line : log.Lines()) EXPECT_LT(line.level, engine::LogLevel::Warning) << line.text;
}

TEST_F(ArenaWorldTest, AiPathIsAClosedLoopOfSeveralHundredMetresStartingOnTheLine) {
    ASSERT_TRUE(world.aiPath);
    EXPECT_EQ(world.aiPath->gameObject().name, "AIPath");
    ASSERT_EQ(world.aiPath->container.SplineCount(), 1);
    EXPECT_TRUE(Path().closed());
    EXPECT_GT(world.trackLength, 500.0f);
    EXPECT_LT(world.trackLength, 1000.0f);
    EXPECT_NEAR(world.aiPath->Length(), world.trackLength, 0.01f);
    // The loop really closes: its end runs smoothly into its start.
    EXPECT_LT(glm::distance(PathPoint(0.999f), PathPoint(0.0f)), 1.0f);
    // It starts at the start pose and runs the way the start faces.
    EXPECT_LT(glm::distance(PathPoint(0.0f), world.start.position), 0.5f);
    // The dot product checks direction as well as alignment: a path running backwards would give a
    // negative value.
    EXPECT_GT(glm::dot(world.aiPath->container.EvaluateTangent(0.0f), world.start.forward()), 0.99f);
    ASSERT_TRUE(world.startPoint);
    EXPECT_EQ(world.startPoint->gameObject().name, "BikeStartPos");
    // The pose and the scene object record the same place separately, so they are held together
    // here.
    EXPECT_LT(glm::distance(world.startPoint->position(), world.start.position), 1e-4f);
}

TEST_F(ArenaWorldTest, GroundLiesBelowEveryAnchorAndAllAroundThePath) {
    for (std::size_t i = 0; i < world.placeholderSpots.size(); ++i) {
        ExpectGroundAt(world.placeholderSpots[i].position, 0.0f, "placeholder " + std::to_string(i));
    }
    for (std::size_t i = 0; i < world.aiGrid.size(); ++i) ExpectGroundAt(world.aiGrid[i].position, 0.0f, "grid " + std::to_string(i));
    ExpectGroundAt(world.start.position, 0.0f, "start");
    ExpectGroundAt(world.playerSpawn.position, 0.0f, "player");
    // The samples run from t = 0 to 23/24. t = 1 is left out because on a closed loop it is the
    // same point as t = 0.
    for (int k = 0; k < 24; ++k) {
        const float t = static_cast<float>(k) / 24.0f;
        // The expected height is the path's own, so this also holds the line to within a metre of
        // the ground.
        ExpectGroundAt(PathPoint(t), PathPoint(t).y, "path at t = " + std::to_string(t));
    }
}

TEST_F(ArenaWorldTest, SpotsNearTheStartAreApartAndClearOfBarriers) {
    // The minimum counts matter for the gap check below, since SmallestGap returns 1e9 for fewer
    // than two points and an empty list would pass.
    ASSERT_GE(world.placeholderSpots.size(), 4u);
    ASSERT_GE(world.aiGrid.size(), 4u);
    std::vector<glm::vec3> all;
    for (const auto* list : {&world.placeholderSpots, &world.aiGrid}) {
        for (const WorldPose& spot : *list) {
            all.push_back(spot.position);
            EXPECT_TRUE(Clear(spot)) << spot.position.x << ", " << spot.position.z;
            EXPECT_LT(glm::distance(spot.position, world.start.position), 40.0f);
            // Both are unit headings, so a value above 0.99 means they differ by less than about 8
            // degrees.
            EXPECT_GT(glm::dot(spot.forward(), world.start.forward()), 0.99f);
        }
    }
    // The start and the player join after the loop. They count towards the 3 m gap but skip the
    // distance and heading checks made for the spots.
    all.push_back(world.start.position);
    all.push_back(world.playerSpawn.position);
    EXPECT_GE(SmallestGap(all), 3.0f);
    EXPECT_TRUE(Clear(world.playerSpawn));
}

TEST_F(ArenaWorldTest, BarriersLineBothEdgesAllTheWayRound) {
    int probed = 0;
    for (int k = 0; k < 40; ++k) {
        // Half a step of offset puts the samples at 0.0125, 0.0375 and so on up to 0.9875, clear
        // of the seam of the loop.
        const float t = (static_cast<float>(k) + 0.5f) / 40.0f;
        // Raised half a metre so the level rays do not start on the ground surface.
        const glm::vec3 p = PathPoint(t) + glm::vec3(0.0f, 0.5f, 0.0f);
        // Beside a jump the sideways ray could meet the ramp before it reaches the barrier.
        if (NearJump(p)) continue;
        ++probed;
        const glm::vec3 f = world.aiPath->container.EvaluateTangent(t);
        // Turns the heading a quarter to the right in the ground plane: a heading of (0, 0, 1)
        // gives (1, 0, 0).
        const glm::vec3 right = glm::normalize(glm::vec3(f.z, 0.0f, -f.x));
        for (float side : {1.0f, -1.0f}) {
            SCOPED_TRACE(testing::Message() << "t = " << t << " side " << side);
            engine::RaycastHit hit;
            ASSERT_TRUE(engine::Physics::Raycast(p, right * side, hit, 20.0f));
            EXPECT_EQ(hit.gameObject->tag, "Barrier") << hit.gameObject->name;
            EXPECT_NEAR(hit.distance, world.barrierOffset, 0.3f);
        }
    }
    // At most ten of the 40 samples may be skipped, so the jump exclusion cannot empty the test.
    EXPECT_GE(probed, 30);
}

TEST_F(ArenaWorldTest, TwoJumpsOnStraightsInsideTheTrack) {
    ASSERT_EQ(world.jumpRamps.size(), 2u);
    for (const JumpRampPlacement& j : world.jumpRamps) {
        const glm::vec3 f = j.foot.forward();
        // The middle of the flat top. With a 6 m take-off and a 4 m table it lies 6 + 2 = 8 m from
        // the foot.
        const glm::vec3 table = j.foot.position + f * (j.shape.takeoffLength + j.shape.tableLength * 0.5f);
        ExpectGroundAt(table, j.shape.height, "table");
        engine::RaycastHit hit;
        ASSERT_TRUE(GroundBelow(table, hit));
        EXPECT_NEAR(hit.point.y, j.shape.height, 0.05f);
        // Three metres before the far end, the surface hit is compared with the height the shape's
        // own profile gives there.
        ASSERT_TRUE(GroundBelow(j.foot.position + f * (j.shape.length() - 3.0f), hit));
        EXPECT_NEAR(hit.point.y, j.shape.HeightAt(j.shape.length() - 3.0f), 0.05f) << "landing";
        // A straight: the centre line runs the same way from take-off to landing, beside the jump.
        float tFoot = 0.0f, tEnd = 0.0f;
        world.aiPath->container.GetNearestPoint(j.foot.position, &tFoot);
        const glm::vec3 end = j.foot.position + f * j.shape.length();
        const glm::vec3 nearEnd = world.aiPath->container.GetNearestPoint(end, &tEnd);
        EXPECT_GT(glm::dot(world.aiPath->container.EvaluateTangent(tFoot), f), 0.999f);
        EXPECT_GT(glm::dot(world.aiPath->container.EvaluateTangent(tEnd), f), 0.999f);
        // Sideways distance plus half the jump's width gives its outer edge. On a 12 m track, a 3
        // m wide jump set 3 m off the line reaches 4.5 m, inside the 6 m limit.
        EXPECT_LT(glm::distance(nearEnd, end) + j.shape.width * 0.5f, world.trackWidth * 0.5f);
    }
}

TEST_F(ArenaWorldTest, AdBoardsAreNamedInactiveAndLeaveTheGroundProbesAlone) {
    const std::pair<const char*, engine::Ref<engine::GameObject>> boards[] = {
        {"Im_trck_modright1", world.adTrackRight1},
        {"Im_trck_modleft1", world.adTrackLeft1},
        {"Im_trck_modleft2", world.adTrackLeft2},
        {"Im_trck_modleft3", world.adTrackLeft3},
    };
    for (const auto& [name, board] : boards) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(board);
        EXPECT_EQ(board->name, name);
        EXPECT_FALSE(board->activeSelf());
        EXPECT_NE(board->transform().Find("Post"), nullptr);
        EXPECT_NE(board->transform().Find("Panel"), nullptr);
        // Outside the barriers, facing the track.
        float t = 0.0f;
        const glm::vec3 nearest = world.aiPath->container.GetNearestPoint(board->transform().position(), &t);
        EXPECT_GT(glm::distance(nearest, board->transform().position()), world.barrierOffset + 1.0f);
        // Positive and near 1 when the panel looks at the closest point of the track; 0.9 allows
        // about 26 degrees of turn.
        EXPECT_GT(glm::dot(board->transform().forward(), glm::normalize(nearest - board->transform().position())), 0.9f);
    }
    // Shown, their trigger volumes over the track must not block the probes game code makes.
    for (const auto& entry : boards) entry.second->SetActive(true);
    // The boards were inactive until now, so a frame has to pass before the probes can meet their
    // colliders.
    Settle();
    for (int k = 0; k < 24; ++k) ExpectGroundAt(PathPoint(k / 24.0f), 0.0f, "path with boards shown");
    for (const WorldPose& spot : world.placeholderSpots) EXPECT_TRUE(Clear(spot));
}

TEST_F(ArenaWorldTest, LooksAreSetAndTheTriangleCountStaysModest) {
    ASSERT_TRUE(world.sun);
    EXPECT_TRUE(world.sun->shadows);
    EXPECT_GT(world.sun->direction().y, -1.0f);
    // Together with the line above, this keeps a unit direction at least 30 degrees below the
    // horizon but not straight down.
    EXPECT_LT(world.sun->direction().y, -0.5f) << "the sun shines down at a slant";
    EXPECT_GT(engine::RenderSettings::fogDensity, 0.0f);
    const std::size_t triangles = DrawnTriangles();
    EXPECT_GT(triangles, 2000u);
    EXPECT_LT(triangles, 200000u);
}

}  // namespace
}  // namespace scenes::test
