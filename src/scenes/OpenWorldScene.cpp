#include "scenes/OpenWorldScene.h"

#include "game/GameManager.h"
#include "game/PoliceHandler.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Material.h"
#include "platform/sdk/Minimap.h"
#include "platform/sdk/MinimapIcon.h"
#include "platform/sdk/TrafficSystem.h"
#include "scenes/TestRideLook.h"
#include "scenes/world/CityWorld.h"

namespace scenes {

namespace {

constexpr glm::vec3 kPoliceCarSize{2.0f, 1.5f, 4.6f};  // (m)

// The car the chase sends; it waits out of sight, inactive, until a chase places it.
engine::GameObject* BuildPoliceCar(const WorldPose& start, bool visuals) {
    engine::GameObject* car = engine::GameObject::Create("PoliceCar");
    car->tag = "Police";
    car->transform().SetPositionAndRotation(start.position + glm::vec3(0.0f, kPoliceCarSize.y * 0.5f, 0.0f),
                                            start.rotation);
    car->AddComponent<engine::BoxCollider>()->SetSize(kPoliceCarSize);
    auto* icon = car->AddComponent<engine::MinimapIcon>();
    icon->colour = engine::Color(0.2f, 0.4f, 1.0f);
    icon->clampToEdge = true;
    if (visuals) {
        AddBoxMesh(*car, kPoliceCarSize, engine::Material::Solid(engine::Color(0.1f, 0.15f, 0.35f)));
        engine::GameObject* bar = engine::GameObject::Create("LightBar", &car->transform());
        bar->transform().SetLocalPosition({0.0f, kPoliceCarSize.y * 0.5f + 0.12f, 0.0f});
        AddBoxMesh(*bar, {1.2f, 0.2f, 0.35f}, engine::Material::Solid(engine::Color(0.9f, 0.1f, 0.1f)));
    }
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
    game.gameObject().AddComponent<PoliceHandler>();
    parts.policeCar = BuildPoliceCar(world.policeCarStart, options.visuals);

    engine::Transform& player = parts.game.player->transform();
    game.Minimap = world.minimap;
    if (world.minimap) world.minimap->SetTarget(&player);
    game.trafficComponent = world.traffic;
    if (world.traffic) world.traffic->player = &player;
    game.ImAD_City1 = world.adCity1;
    game.ImAD_City2 = world.adCity2;
    return parts;
}

}  // namespace scenes
