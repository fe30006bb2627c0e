/*
 * Assembles the city from one street plan. The grid gives the plazas and the plazas give the
 * jumps; these layouts are plain data, which the builders then turn into scene objects. Poses for
 * bikes, player and police are worked out from the same grid, so they stay on their lanes and
 * plazas when its measures change. The start pose has to be set before the start point and the
 * traffic centre, which both copy it. Sun, sky and fog come last.
 */
#include "scenes/world/CityWorld.h"

#include <fmt/format.h>

#include "platform/core/Scene.h"
#include "scenes/world/AdBoard.h"
#include "scenes/world/CityParts.h"
#include "scenes/world/CityWaypoints.h"
#include "scenes/world/WorldLook.h"

namespace scenes {

namespace {
constexpr float kParkingRow = -24.0f;     // Central plaza's middle to the row of parked bikes, along z (m)
constexpr float kParkingSpacing = 6.0f;   // Between parked bikes (m)
constexpr int kParkedBikes = 5;
constexpr float kOuterLaneCorner = 9.0f;  // Corner radius of the traffic loops outside a ring (m)
constexpr float kInnerLaneCorner = 3.0f;  // Inside a ring, where a wider turn would cut the block's corner (m)

// The order of the result is a contract: LayOutJumps and BuildCityWorld pick plazas by index, 0
// for the central one, 1 for the north-west and 2 for the south-east.
std::vector<CityPlaza> LayOutPlazas(const CityGrid& grid) {
    auto block = [&](const char* name, int i, int j, bool fountain) {
        const glm::vec2 min(grid.BlockStart(i), grid.BlockStart(j));
        return CityPlaza{name, min, min + glm::vec2(grid.blockSize), fountain};
    };
    // Integer division finds the middle block of an odd grid: 5 / 2 = 2, with two blocks on either
    // side.
    const int mid = grid.blocks / 2;
    return {block("CentralPlaza", mid, mid, false), block("NorthWestPlaza", 0, grid.blocks - 1, true),
            block("SouthEastPlaza", grid.blocks - 1, 0, false)};
}

// Plaza corners are ground-plane vectors, so their y is the world's z.
glm::vec3 At(glm::vec2 plazaCentre, float x, float z) { return {plazaCentre.x + x, 0.0f, plazaCentre.y + z}; }

// Needs all three plazas in the order LayOutPlazas gives them. Offsets are in metres from a
// plaza's centre to the foot of the take-off.
std::vector<JumpRampPlacement> LayOutJumps(const std::vector<CityPlaza>& plazas) {
    const glm::vec2 central = plazas[0].centre();
    const glm::vec2 west = plazas[1].centre();
    const glm::vec2 east = plazas[2].centre();
    // Fields run width, height, take-off, table, landing. This one is 7 + 6 + 10 = 23 m long, so
    // starting at x = -11.5 and facing +x it ends at +11.5, centred on the plaza. Changing a
    // length means moving the foot as well.
    const JumpRampShape table{7.0f, 1.5f, 7.0f, 6.0f, 10.0f};
    const JumpRampShape kicker{4.0f, 0.8f, 4.0f, 2.0f, 5.0f};
    const JumpRampShape pair{6.0f, 1.2f, 6.0f, 5.0f, 9.0f};
    // 12 + 10 + 16 = 38 m long, hence the start at x = -19.
    const JumpRampShape big{8.0f, 2.5f, 12.0f, 10.0f, 16.0f};
    return {
        {WorldPose::Facing(At(central, -11.5f, 12.0f), 90.0f), table},
        {WorldPose::Facing(At(central, -24.0f, -8.0f), 0.0f), kicker},
        {WorldPose::Facing(At(central, 24.0f, 3.0f), 180.0f), kicker},
        {WorldPose::Facing(At(west, -12.0f, -14.0f), 0.0f), pair},
        {WorldPose::Facing(At(west, 12.0f, 14.0f), 180.0f), pair},
        {WorldPose::Facing(At(east, -19.0f, 0.0f), 90.0f), big},
    };
}

// On street `street` (along z when `alongZ`, else along x) at `at`, in the inner lane for `heading`.
WorldPose InLane(const CityGrid& grid, int street, bool alongZ, float at, float heading) {
    const WorldPose facing = WorldPose::Facing(glm::vec3(0.0f), heading);
    const glm::vec3 f = facing.forward();
    // A quarter turn to the right of travel: heading 90 gives forward (1, 0, 0) and right (0, 0,
    // -1), so an eastbound lane lies south of the centre line. The heading must run along the
    // street, or the offset would shift the pose along it instead of across.
    const glm::vec3 right{f.z, 0.0f, -f.x};
    const float s = grid.Street(street);
    const glm::vec3 centre = alongZ ? glm::vec3(s, 0.0f, at) : glm::vec3(at, 0.0f, s);
    return WorldPose::Facing(centre + right * grid.laneOffset, heading);
}

// The first four spots circle the ring road clockwise seen from above, which puts their right-hand
// lane on the city side of the centre line. The other four use streets 2 and n - 2, so the grid
// needs enough blocks for those indices to be inner streets; with 5 blocks they are streets 2 and
// 3, on either side of the middle block.
void AddPoliceSpawns(engine::Scene& scene, engine::Transform* parent, const CityGrid& grid, CityWorld& world) {
    const int n = grid.blocks;
    // Mid-block on the ring road and on the inner streets, round every side of the city.
    const WorldPose spots[] = {
        InLane(grid, 0, true, grid.BlockMiddle(1), 0.0f),         InLane(grid, n, true, grid.BlockMiddle(n - 2), 180.0f),
        InLane(grid, n, false, grid.BlockMiddle(1), 90.0f),       InLane(grid, 0, false, grid.BlockMiddle(n - 2), 270.0f),
        InLane(grid, 2, true, grid.BlockMiddle(n - 1), 180.0f),   InLane(grid, n - 2, true, grid.BlockMiddle(0), 0.0f),
        InLane(grid, n - 2, false, grid.BlockMiddle(0), 90.0f),   InLane(grid, 2, false, grid.BlockMiddle(n - 1), 270.0f),
    };
    engine::GameObject* group = scene.CreateGameObject("PoliceSpawnPoints", parent);
    int index = 0;
    for (const WorldPose& spot : spots) {
        // Incrementing before use numbers the names from 1, while the list index starts at 0.
        engine::GameObject* point = scene.CreateGameObject(fmt::format("PoliceSpawnPoint{}", ++index), &group->transform());
        point->transform().SetPositionAndRotation(spot.position, spot.rotation);
        world.policeSpawnPoints.emplace_back(&point->transform());
    }
}

// Reads world.start for the centre's position, so it must run after the start pose is set.
void AddTraffic(engine::Scene& scene, engine::Transform* parent, CityWorld& world) {
    // Rounding up counts the middle block of an odd grid as a ring of its own: 5 blocks give 3
    // rings, and so 6 lanes.
    for (int ring = 0; ring < (world.grid.blocks + 1) / 2; ++ring) {
        // Driving on the right, counter-clockwise traffic runs outside the ring's centre line and
        // clockwise traffic inside it, which is why the corner radius depends on the direction.
        for (bool counterClockwise : {true, false}) {
            world.trafficLanes.push_back(
                {world.grid.RingLane(ring, counterClockwise, world.grid.outerLaneOffset,
                                    counterClockwise ? kOuterLaneCorner : kInnerLaneCorner), true});
        }
    }
    engine::GameObject* centre = scene.CreateGameObject("TrafficCentre", parent);
    centre->transform().SetPosition(world.start.position);
    auto* traffic = centre->AddComponent<engine::TrafficSystem>();
    traffic->settings.carCount = 10;
    traffic->settings.keepRadius = 160.0f;
    for (const TrafficLanePath& lane : world.trafficLanes) traffic->AddLane(lane.points, lane.loop);
    world.traffic = traffic;
}
}  // namespace

CityWorld BuildCityWorld(engine::Scene& scene) {
    CityWorld world;
    engine::GameObject* root = scene.CreateGameObject("CityWorld");
    world.root = root;
    engine::Transform* parent = &root->transform();
    // Refers to the world's own grid, so helpers given either `grid` or `world` work from the same
    // measures.
    const CityGrid& grid = world.grid;
    world.plazas = LayOutPlazas(grid);
    world.jumpRamps = LayOutJumps(world.plazas);

    city::BuildStreets(scene, parent, grid, world.plazas);
    city::BuildBuildings(scene, parent, grid, world.plazas);
    city::BuildPlazaFurniture(scene, parent, world.plazas);
    AddJumpRamps(scene, parent, "JumpRamps", world.jumpRamps);

    // The bikes stand in a row on the central plaza's south side, noses to the street; the first
    // ride starts on that street heading east.
    const int mid = grid.blocks / 2;
    const glm::vec2 central = world.plazas[0].centre();
    for (int k = 0; k < kParkedBikes; ++k) {
        // Centres the row on the plaza: for five bikes k - 2 runs from -2 to 2, giving x = -12,
        // -6, 0, 6 and 12.
        const float x = (static_cast<float>(k) - 0.5f * static_cast<float>(kParkedBikes - 1)) * kParkingSpacing;
        world.placeholderSpots.push_back(WorldPose::Facing(At(central, x, kParkingRow), 180.0f));
    }
    // 8 m further into the plaza than the bikes, at z = -16, and turned to -z to look at them.
    world.playerSpawn = WorldPose::Facing(At(central, 0.0f, kParkingRow + 8.0f), 180.0f);
    world.start = InLane(grid, mid, false, central.x, 90.0f);
    world.policeCarStart = InLane(grid, grid.blocks - 1, true, grid.BlockStart(1) + 8.0f, 0.0f);
    AddPoliceSpawns(scene, parent, grid, world);
    world.waypoints = BuildCityWaypoints(scene, parent, grid);

    engine::GameObject* startPoint = scene.CreateGameObject("BikeStartPos", parent);
    startPoint->transform().SetPositionAndRotation(world.start.position, world.start.rotation);
    world.startPoint = &startPoint->transform();

    // One board faces the street the first ride starts on, the other a street by the west plaza.
    const CityPlaza& west = world.plazas[1];
    // Half a block south of the centre is the plaza's edge; the 1.5 m keeps the board just inside
    // it.
    world.adCity1 = BuildAdBoard(scene, parent, "Im_city_mod1",
                                 WorldPose::Facing(At(central, -20.0f, -grid.blockSize * 0.5f + 1.5f), 180.0f));
    world.adCity2 = BuildAdBoard(scene, parent, "Im_city_mod2",
                                 WorldPose::Facing({west.max.x - 1.5f, 0.0f, west.centre().y}, 90.0f));

    AddTraffic(scene, parent, world);
    engine::GameObject* map = scene.CreateGameObject("Minimap", parent);
    auto* minimap = map->AddComponent<engine::Minimap>();
    minimap->settings.worldRadius = 140.0f;
    world.minimap = minimap;

    SunSettings sun;
    sun.pitchDegrees = 55.0f;
    sun.yawDegrees = 200.0f;  // shadows fall south, away from the street the first ride starts on
    world.sun = AddSun(scene, sun);
    Atmosphere air;
    air.skyTop = engine::Color(0.2f, 0.4f, 0.75f);
    air.skyHorizon = engine::Color(0.74f, 0.78f, 0.84f);
    air.fogDensity = 0.0024f;
    air.ambientIntensity = 0.72f;
    air.groundAmbient = engine::Color(0.28f, 0.28f, 0.3f);
    // Set on the light itself, replacing the intensity AddSun took from the settings.
    world.sun->intensity = 1.1f;
    ApplyAtmosphere(air);
    return world;
}

}  // namespace scenes
