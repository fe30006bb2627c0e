/*
 * Hands the SceneManager an index, a name and a builder function for each scene. Only the
 * functions are passed, so no scene is built by this call itself.
 */
#include "scenes/SceneRegistry.h"

#include "platform/core/SceneManager.h"
#include "scenes/ArenaScene.h"
#include "scenes/FirstScene.h"
#include "scenes/GridDemoScene.h"
#include "scenes/MainMenuScene.h"
#include "scenes/OpenWorldScene.h"
#include "scenes/RouterScene.h"
#include "scenes/TestRideScene.h"

namespace scenes {

void RegisterAll() {
    engine::SceneManager::Register(kFirstSceneBuildIndex, kFirstSceneName, BuildFirstScene);
    engine::SceneManager::Register(kRouterBuildIndex, kRouterSceneName, BuildRouterScene);
    engine::SceneManager::Register(kMainMenuBuildIndex, kMainMenuSceneName, BuildMainMenuScene);
    engine::SceneManager::Register(kArenaBuildIndex, kArenaSceneName, BuildArena);
    engine::SceneManager::Register(kOpenWorldBuildIndex, kOpenWorldSceneName, BuildOpenWorld);
    engine::SceneManager::Register(kGridDemoBuildIndex, kGridDemoSceneName, BuildGridDemo);
    // The index comes from this file's own header and the name is written out here, unlike the
    // other scenes, which take both from constants.
    engine::SceneManager::Register(kTestRideBuildIndex, "TestRide", BuildTestRide);
}

}  // namespace scenes
