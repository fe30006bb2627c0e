#include "scenes/OpenWorldScene.h"

#include "ai/AIVehicleController.h"
#include "ai/PathFinding.h"
#include "ai/PathProgressTracker.h"
#include "ads/GarbageMemoryManager.h"
#include "ai/TargetPursuit.h"
#include "game/GameManager.h"
#include "game/PoliceHandler.h"
#include "game/UIManager.h"
#include "platform/core/Prefab.h"
#include "platform/core/Scene.h"
#include "platform/math/SplineContainer.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/sdk/Minimap.h"
#include "platform/sdk/MinimapIcon.h"
#include "platform/sdk/TrafficSystem.h"
#include "scenes/TestRideLook.h"
#include "scenes/prefabs/ChaseHud.h"
#include "scenes/prefabs/DemoCarPrefab.h"
#include "scenes/world/CityWorld.h"

namespace scenes {

namespace {

// Holds the police car's top speed near 100 km/h, a little under a bike's, so a rider who keeps
// the throttle open on the long streets can pull away; corners are where it closes in (1/s).
constexpr float kPoliceCarDrag = 0.3f;

// The four-wheel AI car the chase sends, with its route planning over the city's waypoints. It
// waits out of sight, inactive and frozen, until a chase places it; it sees the buildings and
// the street furniture on "Default" but not the bike ("Ignore Raycast"), which it drives at.
engine::GameObject* BuildPoliceCar(const WorldPose& start, const CityWorld& world, engine::Transform& aiTarget,
                                   bool visuals) {
    DemoCarOptions options;
    options.name = "PoliceCar";
    options.visuals = visuals;
    options.obstacleLayers = engine::LayerMask::GetMask("Default");
    options.roadWidth = world.grid.streetWidth;
    engine::GameObject* car = engine::Instantiate(MakeDemoCarPrefab(options), start.position, start.rotation);
    car->tag = "Police";
    auto* driver = car->GetComponent<OrvaneVehicleAi::AIVehicleController>();
    driver->SetTarget(&aiTarget);

    auto* tracker = car->AddComponent<OrvaneVehicleAi::PathProgressTracker>();
    tracker->aiVehicleController = driver;
    tracker->loopCircuit = false;
    tracker->splineContainer = std::make_shared<engine::SplineContainer>();
    auto* finder = car->AddComponent<OrvaneVehicleAi::PathFinding>();
    finder->waypointSystem = world.waypoints;
    finder->aiVehicleController = driver;
    finder->pathProgressTracker = tracker;
    driver->Initialize();  // picks up the tracker
    auto* pursuit = car->AddComponent<OrvaneVehicleAi::TargetPursuit>();
    pursuit->driver = driver;
    pursuit->target = &aiTarget;

    auto* icon = car->AddComponent<engine::MinimapIcon>();
    icon->colour = engine::Color(0.2f, 0.4f, 1.0f);
    icon->clampToEdge = true;
    icon->HideIcon();
    if (visuals) {
        engine::GameObject* bar = engine::GameObject::Create("LightBar", &car->transform());
        bar->transform().SetLocalPosition({0.0f, 2.08f, -0.25f});
        AddBoxMesh(*bar, {1.3f, 0.16f, 0.32f}, engine::Material::Solid(engine::Color(0.95f, 0.1f, 0.1f)));
    }
    auto* body = car->GetComponent<engine::Rigidbody>();
    body->SetDrag(kPoliceCarDrag);
    body->SetIsKinematic(true);
    car->SetActive(false);
    return car;
}

}  // namespace

const std::vector<BikeOffer>& CityBikes() {
    static const std::vector<BikeOffer> bikes = {
        {1, "Rookie", 0, true},
        {2, "Street Hawk", 50, false},
        {3, "Track Blade", 150, false},
        {4, "Night Fury", 400, false},
        {5, "Desert King", 900, false},
    };
    return bikes;
}

void BuildOpenWorld(engine::Scene& scene) { BuildOpenWorldWith(scene, {}); }

OpenWorldParts BuildOpenWorldWith(engine::Scene& scene, const GameSceneOptions& options) {
    const CityWorld world = BuildCityWorld(scene);
    OpenWorldParts parts;
    parts.game = BuildGameSceneParts(true, world.playerSpawn, world.startPoint.get(), world.sun.get(), options);
    PlaceBikes(parts.game, CityBikes(), world.placeholderSpots, options);

    GameManager& game = *parts.game.game;
    // The chase runs on the controller's own object, where the scene start looks for it.
    auto* police = game.gameObject().AddComponent<PoliceHandler>();
    engine::GameObject* aiTarget = engine::GameObject::Create("PoliceAiTarget");
    aiTarget->transform().SetPosition(world.policeCarStart.position);
    police->PoliceAiTarget = aiTarget;
    parts.policeCar = BuildPoliceCar(world.policeCarStart, world, aiTarget->transform(), options.visuals);
    police->PoliceCar = parts.policeCar;
    police->PoliceSpawnPoints = world.policeSpawnPoints;
    ConnectChaseHud(BuildChaseHud(parts.game.hud.ui->gameObject().transform()), *police);

    engine::Transform& player = parts.game.player->transform();
    game.Minimap = world.minimap;
    if (world.minimap) world.minimap->SetTarget(&player);
    game.trafficComponent = world.traffic;
    if (world.traffic) world.traffic->player = &player;
    game.ImAD_City1 = world.adCity1;
    game.ImAD_City2 = world.adCity2;
    // The city is the long-running mode: memory is collected in paced steps there.
    scene.CreateGameObject("GarbageMemoryManager")->AddComponent<GarbageMemoryManager>();
    return parts;
}

}  // namespace scenes
