#include "scenes/FirstScene.h"

#include "ads/AdPanels.h"
#include "ads/AdsManager.h"
#include "game/AutoFrameRateManager.h"
#include "game/ModeTimeTracker.h"
#include "game/Splash.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuilder.h"
#include "scenes/ServiceObjects.h"

namespace scenes {

namespace {

// Each process-lifetime object is built only while none is alive: the components would
// destroy a second copy anyway, but the facade's panels are built beside it and kept too.
void BuildProcessObjects(engine::Scene& scene) {
    if (!AdsManager::instance) {
        auto* facade = scene.CreateGameObject("AdsManager")->AddComponent<AdsManager>();
        ads::BuildAdPanels(*facade);
    }
    if (!ModeTimeTracker::Instance) scene.CreateGameObject("ModeTimeTracker")->AddComponent<ModeTimeTracker>();
    if (!AutoFrameRateManager::instance) {
        scene.CreateGameObject("AutoFrameRateManager")->AddComponent<AutoFrameRateManager>();
    }
}

}  // namespace

void BuildFirstScene(engine::Scene& scene) {
    BuildProcessObjects(scene);
    BuildServiceObjects(scene);
    engine::GameObject* canvas = engine::UiBuilder::CreateCanvas("SplashCanvas");
    engine::UiBuilder::CreatePanel(canvas->transform(), "SplashPanel", engine::Color{0.08f, 0.08f, 0.1f, 1.0f});
    engine::UiBuilder::CreateText(canvas->transform(), "SplashTitle", "Bike Game", {0.5f, 0.5f}, {0.0f, 60.0f},
                                  {1200.0f, 160.0f}, 96.0f);
    engine::UiBuilder::CreateText(canvas->transform(), "SplashLoading", "Loading...", {0.5f, 0.5f},
                                  {0.0f, -120.0f}, {600.0f, 80.0f}, 40.0f);
    canvas->AddComponent<Splash>();
}

}  // namespace scenes
