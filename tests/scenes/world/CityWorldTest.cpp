/*
 * Builds the city world without a renderer and holds it against its own street grid. The fixture
 * builds the city and ticks one frame, so colliders are registered before a test body runs. Spawn
 * points, traffic lanes and ad boards are checked with the grid's OnStreet, while ray casts and
 * sphere checks look for ground below and free space around. Traffic is also run for 1.5 simulated
 * seconds, so the cars are judged by where they have driven and not just by the lanes they were
 * given.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/sdk/TrafficCar.h"
#include "scenes/world/CityWorld.h"
#include "WorldFixture.h"

namespace scenes::test {
namespace {

class CityWorldTest : public WorldFixture {
protected:
    void SetUp() override {
        world = BuildCityWorld(engine.activeScene());
        Settle();
    }

    // The plaza corners are two-dimensional, so their y holds world z. Height is ignored, and a
    // point exactly on an edge counts as outside.
    static bool Inside(const CityPlaza& plaza, glm::vec3 p) {
        return p.x > plaza.min.x && p.x < plaza.max.x && p.z > plaza.min.y && p.z < plaza.max.y;
    }

    CityWorld world;
};

TEST(CityWorldBuild, BuildsHeadlessWithoutWarningsOrErrors) {
    engine::LogCapture log;
    engine::Engine engine;
    engine::EnsurePhysics(engine);
    BuildCityWorld(engine.activeScene());
    // Running frames after the build lets start-up and update code log into the same capture.
    engine.RunFrames(3, 0.02);
    for (const auto& line : log.Lines()) EXPECT_LT(line.level, engine::LogLevel::Warning) << line.text;
}

TEST_F(CityWorldTest, GroundLiesBelowEveryAnchor) {
    for (std::size_t i = 0; i < world.placeholderSpots.size(); ++i) {
        ExpectGroundAt(world.placeholderSpots[i].position, 0.0f, "placeholder " + std::to_string(i));
    }
    ExpectGroundAt(world.start.position, 0.0f, "start");
    ExpectGroundAt(world.playerSpawn.position, 0.0f, "player");
    ExpectGroundAt(world.policeCarStart.position, 0.0f, "police car");
    // The object's name serves as the trace text, so a failure tells which spawn point has no
    // ground.
    for (const auto& spawn : world.policeSpawnPoints) ExpectGroundAt(spawn->position(), 0.0f, spawn->gameObject().name);
    ASSERT_TRUE(world.startPoint);
    EXPECT_EQ(world.startPoint->gameObject().name, "BikeStartPos");
    EXPECT_TRUE(world.grid.OnStreet(world.start.position));
    EXPECT_TRUE(world.grid.OnStreet(world.policeCarStart.position));
}

TEST_F(CityWorldTest, ParkedBikesStandApartAndClearNearTheStart) {
    ASSERT_GE(world.placeholderSpots.size(), 4u);
    // The player's spawn goes in first, so the smallest gap covers player to bike as well as bike
    // to bike.
    std::vector<glm::vec3> points{world.playerSpawn.position};
    for (const WorldPose& spot : world.placeholderSpots) {
        points.push_back(spot.position);
        EXPECT_TRUE(Clear(spot)) << spot.position.x << ", " << spot.position.z;
        EXPECT_LT(glm::distance(spot.position, world.start.position), 40.0f);
        EXPECT_LT(glm::distance(spot.position, world.playerSpawn.position), 20.0f);
    }
    EXPECT_GE(SmallestGap(points), 3.0f);
    EXPECT_TRUE(Clear(world.playerSpawn));
    EXPECT_TRUE(Clear(world.start));
}

TEST_F(CityWorldTest, PoliceSpawnPointsAreOnClearStreetsFarApart) {
    ASSERT_GE(world.policeSpawnPoints.size(), 4u);
    std::vector<glm::vec3> points;
    // The bounds start inside out, so the first point sets both. They hold x and z, which makes
    // their y component world z.
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (const auto& spawn : world.policeSpawnPoints) {
        ASSERT_TRUE(spawn);
        const glm::vec3 p = spawn->position();
        points.push_back(p);
        lo = glm::min(lo, glm::vec2(p.x, p.z));
        hi = glm::max(hi, glm::vec2(p.x, p.z));
        EXPECT_TRUE(world.grid.OnStreet(p)) << spawn->gameObject().name;
        // A radius of 1.5 m puts the sphere's centre 1.7 m up and its lowest point 0.2 m above the
        // spot, so the road itself does not count as an obstacle.
        EXPECT_TRUE(Clear(WorldPose{p, spawn->rotation()}, 1.5f)) << spawn->gameObject().name;
        // Facing along its street, so the car sets off down the road.
        EXPECT_TRUE(world.grid.OnStreet(p + spawn->forward() * 20.0f)) << spawn->gameObject().name;
    }
    EXPECT_GE(SmallestGap(points), 15.0f);
    // Spread over the city, not bunched in one corner.
    EXPECT_GT(hi.x - lo.x, world.grid.HalfExtent());
    // The city spans twice the half extent, so the points must cover more than half of it on both
    // axes.
    EXPECT_GT(hi.y - lo.y, world.grid.HalfExtent());
}

TEST_F(CityWorldTest, StreetsAreFreeOfObstaclesEverywhere) {
    const CityGrid& g = world.grid;
    // Half a street width in from the city's edge is the centre line of the outermost street, so
    // the samples end on the last crossing.
    const float half = g.HalfExtent() - g.streetWidth * 0.5f;
    int blocked = 0;
    // The bound is inclusive because a row of blocks has a street on both sides: four blocks have
    // five streets.
    for (int i = 0; i <= g.blocks; ++i) {
        for (float along = -half; along <= half; along += 4.0f) {
            // Probes the centre line and the outer lane on both sides of it.
            for (float lane : {-g.outerLaneOffset, 0.0f, g.outerLaneOffset}) {
                // A 1 m sphere centred at 1.2 m hangs 0.2 m above the road, low enough to meet
                // kerbside objects without touching the ground.
                const glm::vec3 onX{along, 1.2f, g.Street(i) + lane};
                const glm::vec3 onZ{g.Street(i) + lane, 1.2f, along};
                // The booleans add as 0 or 1, so blocked is a number of hits. An obstacle on a
                // crossing can be counted from both streets.
                blocked += engine::Physics::CheckSphere(onX, 1.0f) + engine::Physics::CheckSphere(onZ, 1.0f);
            }
        }
    }
    EXPECT_EQ(blocked, 0);
}

TEST_F(CityWorldTest, TrafficDrivesLoopsOnTheStreets) {
    ASSERT_TRUE(world.traffic);
    EXPECT_EQ(world.traffic->gameObject().name, "TrafficCentre");
    ASSERT_GE(world.trafficLanes.size(), 4u);
    EXPECT_EQ(world.traffic->lanes().size(), world.trafficLanes.size());
    for (std::size_t i = 0; i < world.trafficLanes.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "lane " << i);
        const TrafficLanePath& lane = world.trafficLanes[i];
        EXPECT_TRUE(lane.loop);
        // Rebuilt as a closed lane so the stretch from the last point back to the first is
        // measured too.
        const engine::TrafficLane measured(lane.points, true);
        for (float d = 0.0f; d < measured.length(); d += 3.0f) {
            // Stops at the first point off the streets, which avoids a failure for each further 3
            // m of a misplaced lane.
            ASSERT_TRUE(world.grid.OnStreet(measured.PointAt(d))) << "lane leaves the streets at " << d;
        }
    }
    engine.RunFrames(30, 0.05);
    const auto cars = world.traffic->cars();
    // Without this, a traffic system that spawned no cars would pass the loop below.
    ASSERT_FALSE(cars.empty());
    for (const engine::TrafficCar* car : cars) EXPECT_TRUE(world.grid.OnStreet(car->transform().position()));
}

TEST_F(CityWorldTest, PlazasCarryJumpsThatLiftTheRider) {
    ASSERT_EQ(world.plazas.size(), 3u);
    EXPECT_TRUE(Inside(world.plazas[0], world.placeholderSpots.front().position)) << "bikes park on the central plaza";
    for (const CityPlaza& plaza : world.plazas) {
        int jumps = 0;
        for (const JumpRampPlacement& j : world.jumpRamps) {
            const glm::vec3 end = j.foot.position + j.foot.forward() * j.shape.length();
            // A jump belongs to the plaza that holds its foot. Jumps on other plazas are passed
            // over here and counted on their own turn.
            if (!Inside(plaza, j.foot.position)) continue;
            // The landing end has to lie on the same plaza, or a rider would come down beyond its
            // edge.
            EXPECT_TRUE(Inside(plaza, end)) << plaza.name;
            ++jumps;
        }
        EXPECT_GE(jumps, 1) << plaza.name;
    }
    for (const JumpRampPlacement& j : world.jumpRamps) {
        const glm::vec3 table = j.foot.position + j.foot.forward() * (j.shape.takeoffLength + j.shape.tableLength * 0.5f);
        engine::RaycastHit hit;
        ASSERT_TRUE(GroundBelow(table, hit));
        // The ramp carries the ground tag, so code that looks for ground below a bike accepts it
        // like the road.
        EXPECT_EQ(hit.gameObject->tag, "Ground");
        EXPECT_NEAR(hit.point.y, j.shape.height, 0.05f);
    }
}

TEST_F(CityWorldTest, AdBoardsMinimapAndLooks) {
    const std::pair<const char*, engine::Ref<engine::GameObject>> boards[] = {
        {"Im_city_mod1", world.adCity1},
        {"Im_city_mod2", world.adCity2},
    };
    for (const auto& [name, board] : boards) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(board);
        EXPECT_EQ(board->name, name);
        EXPECT_FALSE(board->activeSelf());
        EXPECT_NE(board->transform().Find("Panel"), nullptr);
        // Facing a street from beside it.
        EXPECT_FALSE(world.grid.OnStreet(board->transform().position()));
        // The board stands off the street, and 8 m along its facing is on one, which rules out a
        // panel turned towards the buildings.
        EXPECT_TRUE(world.grid.OnStreet(board->transform().position() + board->transform().forward() * 8.0f));
    }
    ASSERT_TRUE(world.minimap);
    EXPECT_TRUE(world.minimap->isActiveAndEnabled());
    ASSERT_TRUE(world.sun);
    EXPECT_TRUE(world.sun->shadows);
    const std::size_t triangles = DrawnTriangles();
    EXPECT_GT(triangles, 2000u);
    EXPECT_LT(triangles, 200000u);
}

}  // namespace
}  // namespace scenes::test
