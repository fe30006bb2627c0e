#include "scenes/ArenaScene.h"

#include "game/GameManager.h"
#include "scenes/prefabs/TutorialSetup.h"
#include "scenes/world/ArenaWorld.h"

namespace scenes {

namespace {

constexpr float kTutorialBikeAhead = 6.0f;  // The first run's bike stands this far ahead of the player (m)

}  // namespace

const std::vector<BikeOffer>& ArenaBikes() {
    static const std::vector<BikeOffer> bikes = {
        {1, "Rookie", 0, true},
        {2, "Street Hawk", 50, false},
        {3, "Track Blade", 150, false},
        {4, "Night Fury", 400, false},
    };
    return bikes;
}

void BuildArena(engine::Scene& scene) { BuildArenaWith(scene, {}); }

GameSceneParts BuildArenaWith(engine::Scene& scene, const GameSceneOptions& options) {
    const ArenaWorld world = BuildArenaWorld(scene);
    GameSceneParts parts = BuildGameSceneParts(false, world.playerSpawn, world.startPoint.get(), world.sun.get(), options);
    PlaceBikes(parts, ArenaBikes(), world.placeholderSpots, options);

    GameManager& game = *parts.game;
    game.ImAD_TrackR = world.adTrackRight1;
    game.ImAD_TrackL1 = world.adTrackLeft1;
    game.ImAD_TrackL2 = world.adTrackLeft2;
    game.ImAD_TrackL3 = world.adTrackLeft3;
    WorldPose tutorialBike = world.playerSpawn;
    tutorialBike.position += world.playerSpawn.forward() * kTutorialBikeAhead;
    AddTutorial(parts, tutorialBike);
    // The AI riders come with their own driver; until then the grid stays empty.
    return parts;
}

}  // namespace scenes
