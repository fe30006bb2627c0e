/*
 * Assembles what a playable scene needs around one GameManager: sound, cameras, the on-foot
 * player, both HUDs and the parked bikes. BuildGameSceneParts creates the manager first, then
 * wires each piece into it and records it in the returned GameSceneParts. Objects for riding are
 * collected in BikeContollerThings and those for walking in PlayerContollerThings, and the riding
 * controls start hidden. PlaceBikes has to follow, because the parked bikes are given the ride HUD
 * held in those parts.
 */
#include "scenes/GameSceneKit.h"

#include "game/BikePlaceholder.h"
#include "game/GameManager.h"
#include "game/OnFootController.h"
#include "game/SoundManager.h"
#include "game/UIManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/camera/CameraBrain.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/Transform.h"
#include "platform/physics/CameraClearance.h"
#include "platform/render/Light.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiBuilder.h"
#include "scenes/ServiceObjects.h"
#include "scenes/TestRideLook.h"
#include "scenes/prefabs/BikeDimensions.h"
#include "scenes/prefabs/OnFootPrefab.h"

namespace scenes {

namespace {

constexpr float kFarClip = 1500.0f;  // Far enough for the whole city (m)

// Uses two audio sources on one object so that looping music and single effects do not share
// settings. Neither plays on awake; sound starts only when something asks for it.
SoundManager* BuildSoundManager() {
    engine::GameObject* object = engine::GameObject::Create("SoundManager");
    auto* sound = object->AddComponent<SoundManager>();
    auto* effects = object->AddComponent<engine::AudioSource>();
    effects->playOnAwake = false;
    auto* music = object->AddComponent<engine::AudioSource>();
    music->playOnAwake = false;
    music->SetLoop(true);
    sound->SoundSource = effects;
    sound->MusicSource = music;
    sound->UseLibraryClips();
    return sound;
}

// Makes a ride camera without a target: nothing here sets what it follows or looks at, so that
// must be assigned before it is of use.
engine::VirtualCamera* RideCamera(const char* name, glm::vec3 offset, glm::vec3 damping) {
    engine::GameObject* object = engine::GameObject::Create(name);
    auto* vcam = object->AddComponent<engine::VirtualCamera>();
    vcam->followOffset = offset;
    vcam->damping = damping;
    vcam->lookAtOffset = {0.0f, bike::kCameraLookAtHeight, 0.0f};
    // Pulled in short of barriers, ramps and buildings between the bike and where it would stand,
    // and never into the bike or its rider, however the damped follow swings round them.
    vcam->placement = [vcam](glm::vec3 pivot, glm::vec3 wanted) {
        engine::CameraClearanceSettings clearance;
        // Read at each call rather than when the camera is built, so a target assigned later is
        // respected. The callback holds a plain pointer to the camera that stores it.
        clearance.watched = vcam->LookAt.get();
        clearance.keepOut = bike::kCameraKeepOut;
        return engine::ClearCameraPosition(pivot, wanted, clearance);
    };
    // Off from the start, so a ride camera does not take the view until it is enabled.
    vcam->SetEnabled(false);
    return vcam;
}

void BuildCameras(GameSceneParts& parts, GameManager& game) {
    engine::GameObject* camera = AddMainCamera(kFarClip);
    auto* brain = camera->AddComponent<engine::CameraBrain>();
    parts.brain = brain;
    game.cameraBrain = brain;
    // The negative z puts this camera 6.5 m behind and 2.4 m up; SideCam stands 5.5 m to the side
    // instead.
    game.ThirdPersonCam = RideCamera("ThirdPersonCam", {0.0f, 2.4f, -6.5f}, {0.25f, 0.3f, 0.25f});
    game.SideCam = RideCamera("SideCam", {5.5f, 1.6f, 0.5f}, {0.15f, 0.2f, 0.15f});
    // Live only while riding, so the on-foot camera is the one left while walking.
    game.BikeContollerThings.push_back(&game.ThirdPersonCam->gameObject());
    game.BikeContollerThings.push_back(&game.SideCam->gameObject());
}

// Sound and music switches in the HUD's settings panel, bound to the sound manager.
void AddSoundSwitches(const GameHud& hud, SoundManager& sound) {
    // Without a settings panel the sound manager gets no toggles and BindToggles is not called.
    if (!hud.settingsPanel) return;
    engine::Transform& panel = hud.settingsPanel->transform();
    engine::UiBuilder::CreateText(panel, "SoundLabel", "Sound", {0.5f, 0.5f}, {-200.0f, -120.0f}, {700.0f, 62.0f}, 44.0f);
    // Each switch is created in the state the sound manager reports, so it opens showing the
    // current setting.
    sound.SoundToggle = engine::UiBuilder::CreateToggle(panel, "SoundToggle", {0.5f, 0.5f}, {200.0f, -120.0f},
                                                        {80.0f, 80.0f}, SoundManager::IsSoundOn());
    engine::UiBuilder::CreateText(panel, "MusicLabel", "Music", {0.5f, 0.5f}, {-200.0f, -240.0f}, {700.0f, 62.0f}, 44.0f);
    sound.MusicToggle = engine::UiBuilder::CreateToggle(panel, "MusicToggle", {0.5f, 0.5f}, {200.0f, -240.0f},
                                                        {80.0f, 80.0f}, SoundManager::IsMusicOn());
    // Called last, once both toggles have been assigned.
    sound.BindToggles();
}

// Lists the controls that belong to riding and hides them, since the player begins on foot. Every
// handle is dereferenced without a test, so the HUD must have built all of them, including each
// stunt button.
void AddRideControls(GameManager& game, const GameHud& hud) {
    const RideHud& ride = hud.ride;
    std::vector<engine::GameObject*> controls = {&ride.throttle->gameObject(), &ride.brake->gameObject(),
                                                 &ride.wheelie->gameObject(), &ride.stoppie->gameObject(),
                                                 &ride.joystick->gameObject()};
    for (const auto& stunt : hud.stunts) controls.push_back(&stunt->gameObject());
    // The ride cameras' button: on foot there is one view only.
    controls.push_back(&hud.camera->gameObject());
    for (engine::GameObject* control : controls) {
        game.BikeContollerThings.push_back(control);
        control->SetActive(false);
    }
}

}  // namespace

// The order matters: the player must exist before its HUD, which needs its OnFootController, and
// the game HUD before the settings, sound switches and ride controls that are attached to it. The
// start point and sun are only pointed to, so the scene's world has to keep them alive.
GameSceneParts BuildGameSceneParts(bool openWorld, const WorldPose& playerSpawn, engine::Transform* bikeStart,
                                   engine::Light* sun, const GameSceneOptions& options) {
    GameSceneParts parts;
    engine::GameObject* object = engine::GameObject::Create("GameManager");
    auto* game = object->AddComponent<GameManager>();
    parts.game = game;
    game->OpenWorldMode = openWorld;
    game->BikeStartPos = bikeStart;
    game->EnvLight = sun;
    SoundManager* sound = BuildSoundManager();
    parts.sound = sound;

    BuildCameras(parts, *game);

    OnFootPrefabOptions walker;
    walker.visuals = options.visuals;
    engine::GameObject* player = SpawnOnFoot(walker, playerSpawn.position, playerSpawn.heading());
    parts.player = player;
    game->Player = player;
    // The walker's capsule must not make its own put-down spot look taken.
    game->obstacleLayers &= ~(1 << player->layer);

    parts.onFoot = BuildOnFootHud(*player->GetComponent<OnFootController>());
    // Beneath the game's buttons, also after it comes back at a get-off: its look area fills the screen.
    parts.onFoot.canvas->GetComponent<engine::Canvas>()->sortOrder = -1;
    parts.hud = BuildGameHud();
    ConnectSettings(parts.hud, *game);
    AddSoundSwitches(parts.hud, *sound);
    AddRideControls(*game, parts.hud);
    // Assigned as a whole, replacing any earlier content, whereas BikeContollerThings is appended
    // to by BuildCameras and AddRideControls.
    game->PlayerContollerThings = {player, parts.onFoot.canvas};
    BuildSceneServices();
    return parts;
}

void PlaceBikes(GameSceneParts& parts, const std::vector<BikeOffer>& offers, const std::vector<WorldPose>& spots,
                const GameSceneOptions& options) {
    // Pairs offers and spots by index and stops at the shorter list: four offers with three spots
    // place three bikes, and the last offer is left out.
    for (std::size_t i = 0; i < offers.size() && i < spots.size(); ++i) {
        parts.placeholders.push_back(SpawnBikePlaceholder(offers[i], spots[i], parts.hud.ride, options.visuals));
    }
}

}  // namespace scenes
