/*
 * Puts a loading text over a plain panel and adds a LoadSceneManager. No next scene is named here,
 * and nothing is kept for the process, so each visit builds these objects anew.
 */
#include "scenes/RouterScene.h"

#include "game/LoadSceneManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/UiBuilder.h"

namespace scenes {

void BuildRouterScene(engine::Scene& scene) {
    engine::GameObject* canvas = engine::UiBuilder::CreateCanvas("RouterCanvas");
    engine::UiBuilder::CreatePanel(canvas->transform(), "RouterPanel", engine::Color{0.08f, 0.08f, 0.1f, 1.0f});
    engine::UiBuilder::CreateText(canvas->transform(), "RouterLoading", "Loading...", {0.5f, 0.5f}, {0.0f, 0.0f},
                                  {600.0f, 80.0f}, 40.0f);
    scene.CreateGameObject("LoadSceneManager")->AddComponent<LoadSceneManager>();
}

}  // namespace scenes
